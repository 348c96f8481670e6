#include "widgets/NiceSliderCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

CNiceSliderCtrl::CNiceSliderCtrl(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::NoTicks);
    setRange(0, 100);
}

void CNiceSliderCtrl::SetPageSize(int size)
{
    m_bOwnPageSize = true;
    setPageStep(size);
}

void CNiceSliderCtrl::sliderChange(SliderChange change)
{
    if (change == SliderRangeChange && !m_bOwnPageSize) {
        const long long fifth = (static_cast<long long>(maximum()) - minimum()) / 5;
        setPageStep(int(std::clamp<long long>(fifth, 1, INT_MAX)));
    }
    QSlider::sliderChange(change);
}

QRect CNiceSliderCtrl::ChannelRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    option.sliderPosition = minimum();
    const QRect atMin = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    option.sliderPosition = maximum();
    const QRect atMax = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (orientation() == Qt::Horizontal)
        return QRect(QPoint(atMin.center().x(), groove.top()), QPoint(atMax.center().x(), groove.bottom()));
    return QRect(QPoint(groove.left(), atMin.center().y()), QPoint(groove.right(), atMax.center().y()));
}

bool CNiceSliderCtrl::MoveThumbToPoint(const QPoint& point)
{
    const int min = minimum();
    const int max = maximum();
    const QRect channel = ChannelRect();
    const bool horizontal = orientation() == Qt::Horizontal;
    const int from = horizontal ? channel.left() : channel.top();
    const int to = horizontal ? channel.right() : channel.bottom();
    const int at = horizontal ? point.x() : point.y();
    const double f = to != from ? double(at - from) / double(to - from) : 0.0;
    // The nearest position to the pointer; truncated toward zero, as the
    // integer conversion always did.
    const double exact = min + (double(max) - min + 1) * f + 0.5 * (1 - f) - 0.5 * f;
    const long long wanted = static_cast<long long>(std::trunc(exact));
    // Compared before the range limits it: beyond either end the pointer's
    // position always differs from the thumb's, so every move there sets the
    // position (to the end) again and counts as a move.
    if (wanted == value())
        return false;
    setValue(int(std::clamp<long long>(wanted, min, max)));
    return true;
}

void CNiceSliderCtrl::NotifyParent(int code)
{
    if (!parentWidget())
        return;
    const int position = value();
    QMetaObject::invokeMethod(
        this, [this, code, position] { emit scrolled(code, position); }, Qt::QueuedConnection);
}

void CNiceSliderCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    m_bTracking = true;
    m_bMoved = false;
    setFocus(Qt::MouseFocusReason);
    if (MoveThumbToPoint(event->position().toPoint())) {
        m_bMoved = true;
        NotifyParent(kThumbTrack);
    }
}

void CNiceSliderCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bTracking) {
        QSlider::mouseMoveEvent(event);
        return;
    }
    event->accept();
    if (MoveThumbToPoint(event->position().toPoint())) {
        m_bMoved = true;
        NotifyParent(kThumbTrack);
    }
}

void CNiceSliderCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bTracking || event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    event->accept();
    m_bTracking = false;
    if (MoveThumbToPoint(event->position().toPoint())) {
        NotifyParent(kThumbTrack);
        m_bMoved = true;
    }
    if (m_bMoved) {
        NotifyParent(kThumbPosition);
        m_bMoved = false;
    }
}

bool CNiceSliderCtrl::MoveByKey(int code, int target)
{
    target = std::clamp(target, minimum(), maximum());
    if (target == value())
        return false;
    setValue(target);
    emit scrolled(code, value());
    return true;
}

void CNiceSliderCtrl::keyPressEvent(QKeyEvent* event)
{
    const int position = value();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        MoveByKey(kLineUp, position - singleStep());
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        MoveByKey(kLineDown, position + singleStep());
        break;
    case Qt::Key_PageUp:
        MoveByKey(kPageUp, position - pageStep());
        break;
    case Qt::Key_PageDown:
        MoveByKey(kPageDown, position + pageStep());
        break;
    case Qt::Key_Home:
        MoveByKey(kTop, minimum());
        break;
    case Qt::Key_End:
        MoveByKey(kBottom, maximum());
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CNiceSliderCtrl::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->accept();
        if (!event->isAutoRepeat())
            emit scrolled(kEndTrack, value());
        return;
    default:
        QSlider::keyReleaseEvent(event);
    }
}

void CNiceSliderCtrl::wheelEvent(QWheelEvent* event)
{
    // Only the slider that has the focus follows the wheel, so a turn meant
    // for the page never moves the value the slider drives.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    event->accept();
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0 || m_bTracking)
        return;
    // Turning the wheel away from the user moves toward the minimum, as the
    // Up key does.
    const bool moved =
        delta > 0 ? MoveByKey(kLineUp, value() - singleStep()) : MoveByKey(kLineDown, value() + singleStep());
    if (moved)
        emit scrolled(kEndTrack, value());
}
