// talvenor [GAME_DIR]: the save-game editor, started in the game's folder.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWindow>

#include "TalvenorResources.h"
#include "shell/MainFrame.h"
#include "shell/controls/Prompts.h"

namespace {

// For start-up timing (tools/bench): quits right after the first expose, whose handling paints the window.
class CQuitWhenShown : public QObject {
public:
    explicit CQuitWhenShown(const QWidget& window) : m_window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    const QWidget& m_window;
};

} // namespace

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
    if (qEnvironmentVariableIsSet("TALVENOR_QUIT_WHEN_SHOWN"))
        app.installEventFilter(&quitWhenShown);
    frame.show();
    return app.exec();
}
