/*
 * Tests CNiceSliderCtrl, a slider that jumps its thumb to the position nearest a left-button press
 * and reports changes through scrolled(code, position) using trackbar-style codes. The fixture
 * records every notice in m_notices. Mouse notices are posted, so tests read them through
 * Delivered, which runs the event loop. Key notices are already recorded when keyClick returns.
 * Drags send a track notice per change, plus one more per move beyond an end, then a position
 * notice at release; keys send their own code, then kEndTrack. The page size follows a fifth of
 * the range until SetPageSize fixes it.
 */
#include "widgets/NiceSliderCtrl.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Notice = std::pair<int, int>;   // code, position
using Notices = std::vector<Notice>;

constexpr int kTrack = CNiceSliderCtrl::kThumbTrack;
constexpr int kPosition = CNiceSliderCtrl::kThumbPosition;

class NiceSliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(260, 60);
        m_slider = new CNiceSliderCtrl(m_window.get());
        m_slider->setGeometry(10, 10, 231, 26);
        // Lets a press take the focus, which PressTakesTheFocus checks.
        m_slider->setFocusPolicy(Qt::ClickFocus);
        // Using m_slider as context ends the connection with the slider. The lambda only appends,
        // so the vector keeps the order of emission.
        QObject::connect(m_slider, &CNiceSliderCtrl::scrolled, m_slider,
                         [this](int code, int position) { m_notices.emplace_back(code, position); });
        ASSERT_TRUE(ShowAndActivate(m_window.get()));
        m_channel = m_slider->ChannelRect();
        ASSERT_GT(m_channel.width(), 50);
    }

    // The point at fraction f of the channel, on its centre line.
    QPoint At(double f) const
    {
        // The point sits on the channel's centre line. With left 20 and right 220, At(0.25) gives
        // x 70. Fractions outside 0..1 give points beyond the ends.
        return QPoint(m_channel.left() + int(std::lround(f * (m_channel.right() - m_channel.left()))),
                      m_channel.center().y());
    }

    void Press(const QPoint& at) { QTest::mousePress(m_slider, Qt::LeftButton, {}, at); }
    void Move(const QPoint& at) { QTest::mouseMove(m_slider, at); }
    void Release(const QPoint& at) { QTest::mouseRelease(m_slider, Qt::LeftButton, {}, at); }

    // Everything posted so far, delivered.
    Notices Delivered()
    {
        QCoreApplication::processEvents();
        // exchange returns what was collected and empties the store, so each check sees only the
        // notices since the previous one.
        return std::exchange(m_notices, {});
    }

    std::unique_ptr<QWidget> m_window;
    CNiceSliderCtrl* m_slider = nullptr;
    QRect m_channel;
    Notices m_notices;
};

TEST_F(NiceSliderTest, PressPutsTheThumbUnderThePointer)
{
    // Beyond an end the pointer's position lies outside the range, so the
    // release there reports a move once more.
    struct {
        double f;
        int value;
        Notices notices;
    } cases[] = {
        {0.0, 0, {{kTrack, 0}, {kPosition, 0}}},
        {1.0, 100, {{kTrack, 100}, {kPosition, 100}}},
        {0.5, 50, {{kTrack, 50}, {kPosition, 50}}},
        {0.25, 25, {{kTrack, 25}, {kPosition, 25}}},
        {-0.3, 0, {{kTrack, 0}, {kTrack, 0}, {kPosition, 0}}},
        {1.4, 100, {{kTrack, 100}, {kTrack, 100}, {kPosition, 100}}},
    };
    for (const auto& c : cases) {
        // No case lands on 37, so every press changes the value and sends a track notice.
        m_slider->setValue(37);
        Press(At(c.f));
        EXPECT_EQ(m_slider->value(), c.value) << "pressed at " << c.f << " of the channel";
        Release(At(c.f));
        EXPECT_EQ(Delivered(), c.notices) << "pressed at " << c.f << " of the channel";
    }
}

TEST_F(NiceSliderTest, EveryPointPicksTheNearestPosition)
{
    m_slider->setRange(0, 10);
    const double span = m_channel.right() - m_channel.left();
    // With the range 0..10, every pixel must pick the nearest value. The test allows a tie toward
    // the lower value but not toward the higher, so a point exactly between two values is expected
    // to take the higher one.
    for (int x = m_channel.left(); x <= m_channel.right(); ++x) {
        Press(QPoint(x, m_channel.center().y()));
        Release(QPoint(x, m_channel.center().y()));
        const int value = m_slider->value();
        const auto distance = [&](int v) { return std::abs(x - (m_channel.left() + span * v / 10.0)); };
        if (value > 0) {
            EXPECT_LE(distance(value), distance(value - 1)) << "x " << x;
        }
        if (value < 10) {
            EXPECT_LT(distance(value), distance(value + 1)) << "x " << x;
        }
    }
    // Drops the notices of the sweep.
    Delivered();
}

TEST_F(NiceSliderTest, NoticesArePostedNotSent)
{
    m_slider->setValue(0);
    Press(At(0.5));
    EXPECT_TRUE(m_notices.empty()) << "nothing before the event loop runs";
    EXPECT_EQ(m_slider->value(), 50) << "the thumb itself moves at once";
    EXPECT_EQ(Delivered(), (Notices{{kTrack, 50}}));
    Release(At(0.5));
    EXPECT_TRUE(m_notices.empty());
    EXPECT_EQ(Delivered(), (Notices{{kPosition, 50}}));
}

TEST_F(NiceSliderTest, DragSendsOneTrackPerChangeAndOnePositionAtRelease)
{
    m_slider->setValue(0);
    Press(At(0.1));
    // Pressing at 0.1 sends track 10, and the move to 0.2 sends 20. The nudge and the return to
    // 0.2 change nothing and send nothing. The moves to 1.0, 1.3 and 2.0 each send track 100, and
    // the release beyond the end sends one more before the position notice.
    Move(At(0.2));
    Move(QPoint(At(0.2).x() + 1, m_channel.center().y() + 3));   // same position
    Move(At(0.2));
    Move(At(1.0));
    Move(At(1.3));   // beyond the end: still 100, yet reported each time
    Move(At(2.0));
    Release(At(2.0));
    EXPECT_EQ(
        Delivered(),
        (Notices{
            {kTrack, 10}, {kTrack, 20}, {kTrack, 100}, {kTrack, 100}, {kTrack, 100}, {kTrack, 100}, {kPosition, 100}}));
    EXPECT_EQ(m_slider->value(), 100);
}

TEST_F(NiceSliderTest, EveryMoveBeyondAnEndReportsTheEnd)
{
    // Three moves beyond the end, one of them to the same point again, and
    // the way back inside: the thumb stays at the end, but each move out
    // there is one more thumb-track notice.
    struct {
        const char* name;
        double beyond[3];
        int end;
        double back;
        int backValue;
    } cases[] = {
        {"left", {-0.2, -0.6, -0.6}, 0, 0.3, 30},
        {"right", {1.2, 1.6, 1.6}, 100, 0.7, 70},
    };
    for (const auto& c : cases) {
        m_slider->setValue(50);
        Press(At(0.5));
        for (double f : c.beyond) {
            Move(At(f));
            EXPECT_EQ(m_slider->value(), c.end) << c.name;
        }
        Move(At(c.back));
        Release(At(c.back));
        EXPECT_EQ(
            Delivered(),
            (Notices{
                {kTrack, c.end}, {kTrack, c.end}, {kTrack, c.end}, {kTrack, c.backValue}, {kPosition, c.backValue}}))
            << c.name;
    }
}

TEST_F(NiceSliderTest, APageIsAFifthOfTheRangeUntilThePageSetsItsOwn)
{
    struct {
        int min;
        int max;
        int page;
    } following[] = {{0, 100, 20}, {0, 999999, 199999}, {1, 500, 99}, {2, 100, 19}, {0, 4, 1}, {5, 5, 1}};
    EXPECT_EQ(m_slider->pageStep(), 20) << "the trackbar's own range 0..100";
    for (const auto& c : following) {
        m_slider->setRange(c.min, c.max);
        EXPECT_EQ(m_slider->pageStep(), c.page) << c.min << ".." << c.max;
    }
    m_slider->setMaximum(250);
    // The range is 5..5 before this call, so the page becomes 245 / 5 = 49.
    EXPECT_EQ(m_slider->pageStep(), 49) << "a new maximum alone";
    m_slider->setSingleStep(3);
    m_slider->setRange(0, 50);
    EXPECT_EQ(m_slider->pageStep(), 10) << "the line size is no page size";

    // A page size the page sets stays, whatever range follows, even one equal
    // to the page step of the moment.
    m_slider->SetPageSize(10);
    for (const auto& c : following) {
        m_slider->setRange(c.min, c.max);
        EXPECT_EQ(m_slider->pageStep(), 10) << c.min << ".." << c.max;
    }
    // Neither range nor page changes send any notice.
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(NiceSliderTest, PageKeysMoveByAFifthOfTheRange)
{
    struct {
        int max;
        int from;
        Qt::Key key;
        int to;
        int code;
    } cases[] = {
        {100, 10, Qt::Key_PageDown, 30, CNiceSliderCtrl::kPageDown},
        {100, 30, Qt::Key_PageUp, 10, CNiceSliderCtrl::kPageUp},
        {100, 90, Qt::Key_PageDown, 100, CNiceSliderCtrl::kPageDown},
        {999999, 0, Qt::Key_PageDown, 199999, CNiceSliderCtrl::kPageDown},
        {999999, 500000, Qt::Key_PageUp, 300001, CNiceSliderCtrl::kPageUp},
    };
    m_slider->setFocus();
    for (const auto& c : cases) {
        m_slider->setMaximum(c.max);
        m_slider->setValue(c.from);
        QTest::keyClick(m_slider, c.key);
        EXPECT_EQ(m_slider->value(), c.to) << c.from << " of " << c.max;
        // These notices are checked without running the event loop, so they arrive during keyClick
        // itself.
        EXPECT_EQ(m_notices, (Notices{{c.code, c.to}, {CNiceSliderCtrl::kEndTrack, c.to}})) << c.from;
        m_notices.clear();
    }
}

TEST_F(NiceSliderTest, ReleaseElsewhereMovesOnceMore)
{
    m_slider->setValue(0);
    Press(At(0.1));
    Release(At(0.3));
    // The press sends track 10, the release at another point sends track 30, and then the position
    // follows.
    EXPECT_EQ(Delivered(), (Notices{{kTrack, 10}, {kTrack, 30}, {kPosition, 30}}));
}

TEST_F(NiceSliderTest, PressWithoutChangeSendsNothing)
{
    m_slider->setValue(50);
    Press(At(0.5));
    // A press where the thumb already is sends nothing, not even a position notice at release.
    Release(At(0.5));
    EXPECT_TRUE(Delivered().empty());
    // A move away and back within one press still counts as a move.
    Press(At(0.5));
    Move(At(0.6));
    Release(At(0.5));
    // The value ends where it began, yet the move to 60 made it a change. So the release reports
    // track 50 and then the position.
    EXPECT_EQ(Delivered(), (Notices{{kTrack, 60}, {kTrack, 50}, {kPosition, 50}}));
}

TEST_F(NiceSliderTest, PressTakesTheFocus)
{
    // The window takes the focus first, so the check shows that the press moved it.
    m_window->setFocus();
    Press(At(0.2));
    Release(At(0.2));
    EXPECT_TRUE(m_slider->hasFocus());
    Delivered();
}

TEST_F(NiceSliderTest, OtherButtonsAndProgramChangesSendNothing)
{
    m_slider->setValue(10);
    QTest::mouseClick(m_slider, Qt::RightButton, {}, At(0.9));
    QTest::mouseClick(m_slider, Qt::MiddleButton, {}, At(0.9));
    EXPECT_EQ(m_slider->value(), 10);
    m_slider->setRange(0, 999999);
    m_slider->setValue(123456);
    // Clamping here, and by the narrower range below, happens without any notice.
    m_slider->setValue(999999999);
    EXPECT_EQ(m_slider->value(), 999999) << "the slider limits a value to its range";
    m_slider->setRange(1, 500);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(NiceSliderTest, MoveWithoutPressIsIgnored)
{
    m_slider->setValue(40);
    Move(At(0.9));
    EXPECT_EQ(m_slider->value(), 40);
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(NiceSliderTest, KeysMoveAndReportWithTheTrackbarCodes)
{
    // A fixed page of 20 makes PageDown from 50 land on 70.
    m_slider->SetPageSize(20);
    m_slider->setValue(50);
    m_slider->setFocus();
    struct {
        Qt::Key key;
        Notices notices;
    } cases[] = {
        {Qt::Key_Right, {{CNiceSliderCtrl::kLineDown, 51}, {CNiceSliderCtrl::kEndTrack, 51}}},
        {Qt::Key_Left, {{CNiceSliderCtrl::kLineUp, 50}, {CNiceSliderCtrl::kEndTrack, 50}}},
        {Qt::Key_Down, {{CNiceSliderCtrl::kLineDown, 51}, {CNiceSliderCtrl::kEndTrack, 51}}},
        {Qt::Key_Up, {{CNiceSliderCtrl::kLineUp, 50}, {CNiceSliderCtrl::kEndTrack, 50}}},
        {Qt::Key_PageDown, {{CNiceSliderCtrl::kPageDown, 70}, {CNiceSliderCtrl::kEndTrack, 70}}},
        {Qt::Key_PageUp, {{CNiceSliderCtrl::kPageUp, 50}, {CNiceSliderCtrl::kEndTrack, 50}}},
        {Qt::Key_End, {{CNiceSliderCtrl::kBottom, 100}, {CNiceSliderCtrl::kEndTrack, 100}}},
        {Qt::Key_PageDown, {{CNiceSliderCtrl::kEndTrack, 100}}},
        {Qt::Key_Home, {{CNiceSliderCtrl::kTop, 0}, {CNiceSliderCtrl::kEndTrack, 0}}},
        {Qt::Key_Left, {{CNiceSliderCtrl::kEndTrack, 0}}},
    };
    for (const auto& c : cases) {
        QTest::keyClick(m_slider, c.key);
        EXPECT_EQ(m_notices, c.notices) << "key " << c.key << ": reported at once";
        m_notices.clear();
    }
}

TEST_F(NiceSliderTest, WheelMovesOnlyAFocusedSlider)
{
    // Turning the wheel away from the user moves toward the minimum, as Up
    // does; a slider without the focus lets the turn pass by untouched.
    struct {
        bool focused;
        int delta;
        int value;   // after the turn, from 50
        Notices notices;
    } cases[] = {
        {false, 120, 50, {}},
        {false, -120, 50, {}},
        {true, 120, 49, {{CNiceSliderCtrl::kLineUp, 49}, {CNiceSliderCtrl::kEndTrack, 49}}},
        {true, -120, 51, {{CNiceSliderCtrl::kLineDown, 51}, {CNiceSliderCtrl::kEndTrack, 51}}},
    };
    for (const auto& c : cases) {
        m_slider->setValue(50);
        if (c.focused)
            m_slider->setFocus();
        else
            m_window->setFocus();
        // setFocus needs the active window, so the assert confirms the case really has the focus
        // state it names.
        ASSERT_EQ(m_slider->hasFocus(), c.focused);
        const QPointF at(At(0.5));
        QWheelEvent wheel(at, m_slider->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Sent straight to the slider, so the slider must ignore the turn itself when unfocused.
        QCoreApplication::sendEvent(m_slider, &wheel);
        EXPECT_EQ(m_slider->value(), c.value) << "focused " << c.focused << " delta " << c.delta;
        EXPECT_EQ(Delivered(), c.notices) << "focused " << c.focused << " delta " << c.delta;
    }
}

}   // namespace
