#include "widgets/UpDown.h"

#include "widgets/NumericEdit.h"

#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// Holding an arrow repeats after a pause, then steadily.
constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 100;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    return button;
}

}   // namespace

CUpDown::CUpDown(QWidget* parent)
    : QWidget(parent), m_up(MakeArrow(this, Qt::UpArrow)), m_down(MakeArrow(this, Qt::DownArrow)),
      m_repeat(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::pressed, this, [this] { OnArrowPressed(+1); });
    connect(m_down, &QToolButton::pressed, this, [this] { OnArrowPressed(-1); });
    connect(m_up, &QToolButton::released, this, &CUpDown::OnArrowReleased);
    connect(m_down, &QToolButton::released, this, &CUpDown::OnArrowReleased);
    connect(m_repeat, &QTimer::timeout, this, &CUpDown::OnRepeat);
}

void CUpDown::SetBuddy(CNumericEdit* buddy)
{
    if (buddy == m_buddy)
        return;
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (!m_buddy)
        return;
    m_buddy->installEventFilter(this);
    Dock();
}

void CUpDown::Dock()
{
    if (m_align == UdAlign::None || m_buddy->parentWidget() != parentWidget())
        return;
    QRect buddy = m_buddy->geometry();
    const int width = this->width();
    QRect arrows(0, buddy.y(), width, buddy.height());
    if (m_align == UdAlign::Left) {
        arrows.moveLeft(buddy.x());
        buddy.setLeft(buddy.left() + width);
    } else {
        buddy.setWidth(buddy.width() - width);
        arrows.moveLeft(buddy.x() + buddy.width());
    }
    m_buddy->setGeometry(buddy);
    setGeometry(arrows);
}

void CUpDown::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
}

void CUpDown::SetAcceleration(const QList<UdAccel>& accel)
{
    if (!accel.isEmpty())
        m_accel = accel;
}

int CUpDown::StepAfter(qint64 heldMs) const
{
    int step = m_accel.front().step;
    for (const UdAccel& a : m_accel) {
        if (heldMs >= qint64(a.seconds) * 1000)
            step = a.step;
    }
    return step;
}

void CUpDown::Step(int direction)
{
    StepBy(direction * m_accel.front().step);
}

void CUpDown::StepBy(int delta)
{
    if (!m_buddy || delta == 0)
        return;
    const int lower = std::min(m_nLower, m_nUpper);
    const int upper = std::max(m_nLower, m_nUpper);
    const long long from = std::clamp(m_buddy->Value(), lower, upper);
    long long to = from + delta;
    if (to > upper)
        to = m_bWrap ? lower : upper;
    else if (to < lower)
        to = m_bWrap ? upper : lower;
    const QString text = QString::number(to);
    if (text != m_buddy->text())
        m_buddy->setText(text);
}

void CUpDown::OnArrowPressed(int direction)
{
    // The arrows themselves never keep the focus: a press hands it to the
    // buddy, so the buddy hears that it gained the focus (and the edit that
    // had it that it lost it) before the step changes its text.
    if (m_buddy)
        m_buddy->setFocus(Qt::OtherFocusReason);
    m_nHeldDirection = direction;
    m_held.start();
    Step(direction);
    m_repeat->start(kRepeatDelayMs);
}

void CUpDown::OnArrowReleased()
{
    m_nHeldDirection = 0;
    m_repeat->stop();
}

void CUpDown::OnRepeat()
{
    m_repeat->setInterval(kRepeatIntervalMs);
    if (m_nHeldDirection != 0 && isEnabled())
        StepBy(m_nHeldDirection * StepAfter(m_held.elapsed()));
}

void CUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    m_up->setGeometry(0, 0, width(), upper);
    m_down->setGeometry(0, upper, width(), height() - upper);
}

bool CUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && m_bArrowKeys && isEnabled() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int direction = key->key() == Qt::Key_Up ? +1 : key->key() == Qt::Key_Down ? -1 : 0;
        if (direction != 0 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // A held key keeps its own clock for the acceleration.
            if (!key->isAutoRepeat())
                m_held.start();
            StepBy(direction * StepAfter(key->isAutoRepeat() ? m_held.elapsed() : 0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
