// talvenor-bare-window [GAME_DIR] [WIDTHxHEIGHT]: the floor that
// talvenor-startbench compares the editor's start-up with. A plain Qt main
// window with the editor's menu captions, a status bar and an empty centre,
// fixed to the editor's size, started like the editor (application object,
// change into the game folder, show). It quits at the same point as the
// editor's start-up probe: right after its first expose, which paints it.
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

#include <cstdio>

#include "QuitWhenShown.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvenor"));

    const QStringList args = QApplication::arguments();
    if (args.size() > 1 && !QDir::setCurrent(args.at(1))) {
        std::fprintf(stderr, "cannot change into %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QSize size(640, 480);
    if (args.size() > 2) {
        const QStringList parts = args.at(2).split(QLatin1Char('x'));
        if (parts.size() != 2 || parts.at(0).toInt() <= 0 || parts.at(1).toInt() <= 0) {
            std::fprintf(stderr, "size must be WIDTHxHEIGHT, not %s\n", qPrintable(args.at(2)));
            return 1;
        }
        size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
    }

    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("파일(&F)"));
    file->addAction(QStringLiteral("열기(&O)...\tCtrl+O"));
    file->addAction(QStringLiteral("저장(&S)...\tCtrl+S"));
    file->addSeparator();
    file->addAction(QStringLiteral("종료(&X)"));
    window.menuBar()->addMenu(QStringLiteral("도움말(&H)"))->addAction(QStringLiteral("Talvenor 정보(&A)..."));
    window.statusBar()->setSizeGripEnabled(false);
    window.setCentralWidget(new QWidget);
    window.setWindowTitle(QStringLiteral("Talvenor"));
    window.setFixedSize(size);

    new CQuitWhenShown(window);
    window.show();
    return app.exec();
}
