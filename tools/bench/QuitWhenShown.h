// For start-up timing: a program quits right after its window's first expose,
// whose handling paints the window. The editor's start-up probe and the bare
// window of the start-up benchmark share it, so that both stop at the same
// point.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

class CQuitWhenShown : public QObject {
public:
    // Owned by the window it watches.
    explicit CQuitWhenShown(QWidget& window) : QObject(&window), m_window(window) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && watched == m_window.windowHandle())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }

private:
    const QWidget& m_window;
};
