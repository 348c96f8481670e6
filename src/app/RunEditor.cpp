#include "app/RunEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "TalvenorResources.h"
#include "app/GameFolderArgument.h"
#include "shell/MainFrame.h"
#include "widgets/Prompts.h"

#include <algorithm>

int RunEditor(int argc, char** argv, const std::function<void(QWidget& mainWindow)>& beforeShow)
{
    // Qt takes any argument that looks like one of its options (-reverse,
    // -style, -platform...) out of the command line it is given, which would
    // make a folder of that name silently mean the current one. So the folder
    // is read here and Qt sees the program's name alone.
    const GameFolderArgument gameFolder = ParseGameFolderArgument(
        argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>());
    int qtArgc = std::min(argc, 1);
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvenor"));
    InitTalvenorResources();

    if (!gameFolder.tooMany.empty()) {
        QStringList names;
        for (const std::string& name : gameFolder.tooMany)
            names.append(QFile::decodeName(name.c_str()));
        ShowMessage(nullptr,
                    QStringLiteral("게임 폴더는 하나만 지정할 수 있습니다:\n%1").arg(names.join(u'\n')),
                    MsgButtons::Ok, MsgIcon::Warning);
        return 1;
    }

    // The save files are found by bare name in the current directory.
    if (gameFolder.folder) {
        const QString folder = QFile::decodeName(gameFolder.folder->c_str());
        if (!QDir::setCurrent(folder)) {
            ShowMessage(nullptr, QStringLiteral("게임 폴더를 열 수 없습니다: %1").arg(folder), MsgButtons::Ok,
                        MsgIcon::Warning);
            return 1;
        }
    }

    CMainFrame frame;
    if (beforeShow)
        beforeShow(frame);
    frame.show();
    return app.exec();
}
