#include "app/RunEditor.h"

#include <QApplication>
#include <QSettings>

#include "TalvenorResources.h"
#include "app/EditorArguments.h"
#include "app/EditorConsole.h"
#include "app/EditorUsage.h"
#include "app/GameFolder.h"
#include "app/GameFolderArgument.h"
#include "shell/MainFrame.h"

#include <algorithm>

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

    {
        QSettings memory;
        if (!EnterGameFolder(commandLine, memory, QCoreApplication::applicationDirPath()))
            return 1;
    }

    CMainFrame frame;
    if (beforeShow)
        beforeShow(frame);
    frame.show();
    return app.exec();
}
