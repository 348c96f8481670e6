// The up-down arrows beside a numeric edit (its buddy). A step reads the
// buddy's value, moves it by the step, keeps it in the range and writes it
// back with the buddy's SetText, so the buddy's listeners hear about it as
// about any change. The range limits the arrows only: what the user types
// into the buddy is never clamped.
//
// Stepping rules:
// - a value outside the range (typed, or set by the program) is first taken
//   as the nearer end of the range, then stepped: with 1..28, "255" and
//   "up" with wrap-around give 1, "down" gives 27, and "up" without wrap
//   gives 28;
// - a result beyond an end goes to the other end when wrapping, else stays
//   at the end;
// - the buddy's text is written only when it differs from the result.
//
// A press on an arrow moves the keyboard focus into the buddy first.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class CNumericEdit;
class QTimer;
class QToolButton;

// After the arrow has been held `seconds`, each step moves by `step`.
struct UdAccel {
    int seconds;
    int step;
};

enum class UdAlign { None, Left, Right };

class CUpDown : public QWidget {
    Q_OBJECT

public:
    explicit CUpDown(QWidget* parent = nullptr);

    // Attaches the buddy. With a Left or Right alignment the up-down moves
    // beside the buddy, takes its top and height, and the buddy gives up the
    // up-down's width on that side. Attaching the same buddy again changes
    // nothing.
    void SetBuddy(CNumericEdit* buddy);
    CNumericEdit* Buddy() const { return m_buddy; }
    void SetAlignment(UdAlign align) { m_align = align; }

    void SetRange(int lower, int upper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }

    void SetWrap(bool wrap) { m_bWrap = wrap; }
    bool Wrap() const { return m_bWrap; }

    // Up and Down pressed in the buddy step as the arrows do.
    void SetArrowKeys(bool arrowKeys) { m_bArrowKeys = arrowKeys; }

    // The steps while an arrow is held, by seconds held, in ascending
    // order of seconds; the first entry is the step of a single click.
    // The default is 1 at once, 5 after 2 seconds, 20 after 5 seconds.
    void SetAcceleration(const QList<UdAccel>& accel);
    // The step of an arrow held for heldMs milliseconds.
    int StepAfter(qint64 heldMs) const;

    // One step up (+1) or down (-1) by the first step of the acceleration,
    // as one click on an arrow.
    void Step(int direction);
    // Moves the buddy's value by delta under the stepping rules above.
    void StepBy(int delta);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnArrowPressed(int direction);
    void OnArrowReleased();
    void OnRepeat();
    void Dock();

    CNumericEdit* m_buddy = nullptr;
    QToolButton* m_up;
    QToolButton* m_down;
    QTimer* m_repeat;
    QElapsedTimer m_held;
    int m_nHeldDirection = 0;
    int m_nLower = 0;
    int m_nUpper = 100;
    bool m_bWrap = false;
    bool m_bArrowKeys = false;
    UdAlign m_align = UdAlign::None;
    QList<UdAccel> m_accel{{0, 1}, {2, 5}, {5, 20}};
};
