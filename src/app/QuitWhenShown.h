// For start-up timing: with TALVENOR_QUIT_WHEN_SHOWN set, a program quits
// right after its window's first expose, whose handling paints the window.
// The editor and the bare window of the start-up benchmark share it, so that
// both stop at the same point.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

class CQuitWhenShown : public QObject {
public:
    explicit CQuitWhenShown(const QWidget& window) : m_window(window)
    {
        if (qEnvironmentVariableIsSet("TALVENOR_QUIT_WHEN_SHOWN"))
            qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    const QWidget& m_window;
};
