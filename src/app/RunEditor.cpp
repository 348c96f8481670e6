#include "app/RunEditor.h"

#include <QApplication>
#include <QSettings>

#include "TalvenorResources.h"
#include "app/EditorUsage.h"
#include "app/GameFolder.h"
#include "app/GameFolderArgument.h"
#include "shell/MainFrame.h"

#include <algorithm>
#include <cstdio>

int RunEditor(int argc, char** argv, const std::function<void(QWidget& mainWindow)>& beforeShow)
{
    // The command line is read before the window system starts, so that
    // --help and --version work without a display. Qt would also take any
    // argument that looks like one of its options (-reverse, -style,
    // -platform...) out of the command line it is given, so Qt sees the
    // program's name alone.
    const GameFolderArgument commandLine = ParseGameFolderArgument(
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
    switch (commandLine.request) {
    case EditorRequest::Help:
        std::fputs(EditorHelp().c_str(), stdout);
        return 0;
    case EditorRequest::Version:
        std::fputs((EditorVersion() + '\n').c_str(), stdout);
        return 0;
    case EditorRequest::BadOption:
        std::fprintf(stderr, "talvenor: unknown option '%s'\n%s\n", commandLine.badOption.c_str(),
                     EditorUsageLine().c_str());
        return 2;
    case EditorRequest::Run:
        break;
    }

    int qtArgc = std::min(argc, 1);
    QApplication app(qtArgc, argv);
    // The remembered game folder lands in ~/.config/Talvenor/Talvenor.conf.
    QApplication::setOrganizationName(QStringLiteral("Talvenor"));
    QApplication::setApplicationName(QStringLiteral("Talvenor"));
    InitTalvenorResources();

    {
        QSettings memory;
        if (!EnterGameFolder(commandLine, memory))
            return 1;
    }

    CMainFrame frame;
    if (beforeShow)
        beforeShow(frame);
    frame.show();
    return app.exec();
}
