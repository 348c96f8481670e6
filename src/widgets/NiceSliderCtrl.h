// The slider of the first page and the officer page: a press of the left
// button anywhere on the channel moves the thumb to the pointer at once (no
// paging) and the thumb follows the pointer while the button is held.
//
// The page hears about moves through scrolled(code, position) only, with the
// codes of the system's trackbar:
// - mouse: kThumbTrack once for every change of position during a press,
//   then kThumbPosition once at the release if the position changed; a press
//   that does not move the thumb reports nothing. These are posted: they
//   arrive after the mouse event that caused them has been handled;
// - keyboard (arrows, Page Up/Down, Home, End) and wheel: kLineUp .. kBottom
//   for a key or wheel turn that moves the thumb, then kEndTrack when the
//   key is released (at once for the wheel); these are delivered at once.
//   The wheel moves the slider only while it has the focus.
// Setting the range or the value by program reports nothing; pages must not
// use valueChanged, which fires for both.
//
// Page Up and Page Down move by a fifth of the range (at least 1), worked out
// again whenever the range changes, until the page sets a page size of its
// own with SetPageSize; from then on it stays as set. (A plain setPageStep
// lasts only until the next change of the range.)
//
// A press or drag beyond either end of the channel leaves the thumb at that
// end, yet still reports a move (kThumbTrack) for the press, every mouse move
// and the release there.
#pragma once

#include <QSlider>

class CNiceSliderCtrl : public QSlider {
    Q_OBJECT

public:
    enum ScrollCode {
        kLineUp = 0,
        kLineDown = 1,
        kPageUp = 2,
        kPageDown = 3,
        kThumbPosition = 4,
        kThumbTrack = 5,
        kTop = 6,
        kBottom = 7,
        kEndTrack = 8,
    };

    explicit CNiceSliderCtrl(QWidget* parent = nullptr);

    // The channel in widget coordinates: from the thumb's centre at the
    // range's minimum to its centre at the maximum.
    QRect ChannelRect() const;

    // The page's own page size, kept whatever range follows.
    void SetPageSize(int size);

signals:
    void scrolled(int code, int position);

protected:
    void sliderChange(SliderChange change) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Puts the thumb where the pointer is; whether the position changed.
    bool MoveThumbToPoint(const QPoint& point);
    // Posts scrolled(code, current position) to be delivered later.
    void NotifyParent(int code);
    // A keyboard or wheel move to target; reported at once when it moved.
    bool MoveByKey(int code, int target);

    bool m_bTracking = false;
    bool m_bMoved = false;
    // The page step follows the range until the page sets one of its own.
    bool m_bOwnPageSize = false;
};
