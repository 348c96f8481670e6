#include "app/RunEditor.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

#include "TalvenorResources.h"
#include "app/EditorArguments.h"
#include "app/EditorConsole.h"
#include "app/EditorUsage.h"
#include "app/GameFolder.h"
#include "app/GameFolderArgument.h"
#include "shell/MainFrame.h"
#include "widgets/QtTranslation.h"

#include <algorithm>

namespace {

// Qt ends the program with an abort when it finds no display to open a
// window on. Where a display is looked for in the environment (X11 or
// Wayland), the editor says so itself, and where to turn without one.
bool LacksDisplay()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return false;
#else
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
           && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

}   // namespace

int RunEditor(int argc, char** argv, const std::function<void(QWidget& mainWindow)>& beforeShow)
{
    // The command line is read before the window system starts, so that
    // --help and --version work without a display. Qt would also take any
    // argument that looks like one of its options (-reverse, -style,
    // -platform...) out of the command line it is given, so Qt sees the
    // program's name alone.
    const GameFolderArgument commandLine = ParseGameFolderArgument(EditorArguments(argc, argv));
    switch (commandLine.request) {
    case EditorRequest::Help:
        PrintToConsole(ConsoleStream::Output, EditorHelp());
        return 0;
    case EditorRequest::Version:
        PrintToConsole(ConsoleStream::Output, EditorVersion() + '\n');
        return 0;
    case EditorRequest::BadOption:
        PrintToConsole(ConsoleStream::Error,
                       "talvenor: unknown option '" + commandLine.badOption + "'\n" + EditorUsageLine() + '\n');
        return 2;
    case EditorRequest::Run:
        break;
    }
    if (LacksDisplay()) {
        PrintToConsole(ConsoleStream::Error, "talvenor: no display to show a window on (neither DISPLAY nor "
                                             "WAYLAND_DISPLAY is set); talvenor-cli lists, exports and sets save "
                                             "files without one\n");
        return 1;
    }

    int qtArgc = std::min(argc, 1);
    QApplication app(qtArgc, argv);
    // The remembered game folder lands in ~/.config/Talvenor/Talvenor.conf,
    // and on Windows in the registry key the editor has always had there:
    // HKEY_CURRENT_USER\Software\Local AppWizard-Generated Applications\Talvenor.
#ifdef Q_OS_WIN
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
#else
    QApplication::setOrganizationName(QStringLiteral("Talvenor"));
#endif
    QApplication::setApplicationName(QStringLiteral("Talvenor"));
    InitTalvenorResources();
    // Qt's own texts (the message boxes' buttons, the folder dialog) in
    // Korean, like the editor's; before the first box of the start.
    LoadQtKoreanTranslation(app);

    if (!EnterGameFolder(commandLine, *OpenGameFolderMemory(), QCoreApplication::applicationDirPath()))
        return 1;

    CMainFrame frame;
    if (beforeShow)
        beforeShow(frame);
    frame.show();
    // A save file named, as a double-click in the file manager names it:
    // its slot is opened once the window is up, as if chosen in File > Open.
    if (const std::optional<int> slot = SlotOfNamedFile(commandLine))
        QTimer::singleShot(0, &frame, [&frame, slot] { frame.OpenSlotAtStart(*slot); });
    return app.exec();
}
