// talvenor [GAME_DIR]: the save-game editor, started in the game's folder.
#include <QApplication>
#include <QDir>

#include "TalvenorResources.h"
#include "app/QuitWhenShown.h"
#include "shell/MainFrame.h"
#include "shell/controls/Prompts.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvenor"));
    InitTalvenorResources();

    // The save files are found by bare name in the current directory.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1 && !QDir::setCurrent(args.at(1))) {
        ShowMessage(nullptr, QStringLiteral("게임 폴더를 열 수 없습니다: %1").arg(args.at(1)),
                    MsgButtons::Ok, MsgIcon::Warning);
        return 1;
    }

    CMainFrame frame;
    CQuitWhenShown quitWhenShown(frame);
    frame.show();
    return app.exec();
}
