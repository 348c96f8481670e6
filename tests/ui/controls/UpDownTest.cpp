/*
 * Tests CUpDown attached to a CNumericEdit buddy. Each arrow click reads the buddy's value and
 * steps it within Lower and Upper, wrapping or clamping. It writes the result back as plain
 * decimal text, and a value outside the range first moves to the nearer end. Further tests check
 * the order of focus and text events, that typed text is never clamped, and the optional arrow
 * keys. They also cover disabling, a step that grows with the time an arrow is held,
 * press-and-hold repeat, and how alignment docks the arrows against the buddy.
 */
#include "widgets/UpDown.h"
#include "ui/UiTestSupport.h"
#include "widgets/NumericEdit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class UpDownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(200, 100);
        m_edit = new CNumericEdit(m_window.get());
        m_edit->setGeometry(10, 10, 60, 20);
        m_upDown = new CUpDown(m_window.get());
        m_upDown->setGeometry(80, 10, 14, 20);
        // The step tests read and write the text of this edit through the up-down.
        m_upDown->SetBuddy(m_edit);
        ASSERT_TRUE(ShowAndActivate(m_window.get()));
    }

    // A positive direction clicks the up arrow; zero or a negative one clicks the down arrow.
    void ClickArrow(int direction)
    {
        QTest::mouseClick(direction > 0 ? m_upDown->UpButton() : m_upDown->DownButton(), Qt::LeftButton);
    }

    std::unique_ptr<QWidget> m_window;
    CNumericEdit* m_edit = nullptr;
    CUpDown* m_upDown = nullptr;
};

// One arrow click: lower and upper bound the range, wrap chooses wrapping over clamping, and
// before and after are the buddy's text around a click in the given direction.
struct StepCase {
    const char* name;
    int lower, upper;
    bool wrap;
    const char* before;
    int direction;
    const char* after;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

class UpDownStepTest : public UpDownTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(UpDownStepTest, ArrowClickStepsTheBuddy)
{
    const StepCase& c = GetParam();
    m_upDown->SetRange(c.lower, c.upper);
    m_upDown->SetWrap(c.wrap);
    m_edit->setText(QString::fromUtf8(c.before));
    ClickArrow(c.direction);
    EXPECT_EQ(m_edit->text(), QString::fromUtf8(c.after));
}

// Examples: AboveRangeDown starts from 255 with a range of 1 to 28. The value is first brought to
// the nearer end, 28, so stepping down gives 27, while stepping up with wrap passes the top and
// gives 1. BelowRangeUp brings -3 to 1 and steps to 2. "007" reads as 7, so stepping down writes
// "6" without the zeros, and "12abc" reads as 12.
INSTANTIATE_TEST_SUITE_P(Cases, UpDownStepTest,
                         ::testing::Values(StepCase{"Up", 1, 28, false, "5", +1, "6"},
                                           StepCase{"Down", 1, 28, false, "5", -1, "4"},
                                           StepCase{"WrapAtTop", 1, 28, true, "28", +1, "1"},
                                           StepCase{"WrapAtBottom", 1, 28, true, "1", -1, "28"},
                                           StepCase{"LevelWrapsFrom50To1", 1, 50, true, "50", +1, "1"},
                                           StepCase{"DoubledStatWrapsFrom2To100", 2, 100, true, "2", -1, "100"},
                                           StepCase{"ClampAtTop", 1, 28, false, "28", +1, "28"},
                                           StepCase{"ClampAtBottom", 0, 99, false, "0", -1, "0"},
                                           // A value outside the range starts from the nearer end.
                                           StepCase{"AboveRangeUpWraps", 1, 28, true, "255", +1, "1"},
                                           StepCase{"AboveRangeDown", 1, 28, true, "255", -1, "27"},
                                           StepCase{"AboveRangeUpClamps", 1, 28, false, "255", +1, "28"},
                                           StepCase{"BelowRangeDownClamps", 1, 15, false, "0", -1, "1"},
                                           StepCase{"BelowRangeUp", 1, 15, false, "-3", +1, "2"},
                                           StepCase{"DashReadsZero", 0, 99, false, "-", +1, "1"},
                                           StepCase{"LeadingDigits", 0, 99, false, "12abc", +1, "13"},
                                           StepCase{"NormalisesTheText", 0, 99, false, "007", -1, "6"}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Records, in order, the focus arriving at or leaving the edits and their
// changes of text.
class FocusLog : public QObject {
public:
    // The object name labels each entry, and the event filter sees the focus events before the
    // edit handles them.
    void Watch(CNumericEdit* edit, const QString& name)
    {
        edit->installEventFilter(this);
        edit->setObjectName(name);
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this, name](const QString& text) { m_entries << name + QStringLiteral(" text ") + text; });
    }

    QStringList m_entries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_entries << watched->objectName() + QStringLiteral(" gains focus");
        else if (event->type() == QEvent::FocusOut)
            m_entries << watched->objectName() + QStringLiteral(" loses focus");
        // Returning false lets every event through, so watching does not change the edit's
        // behaviour.
        return false;
    }
};

// Clicking an arrow first takes the focus from the other edit and gives it to the buddy; only then
// does the text change. The arrow button itself does not keep the focus. A second click, with the
// focus already in the buddy, logs only the change.
TEST_F(UpDownTest, PressingAnArrowMovesTheFocusIntoTheBuddyBeforeTheStep)
{
    auto* other = new CNumericEdit(m_window.get());
    other->setGeometry(10, 50, 60, 20);
    other->show();
    m_upDown->SetRange(0, 10);
    m_edit->setText(QStringLiteral("5"));
    FocusLog log;
    log.Watch(m_edit, QStringLiteral("buddy"));
    log.Watch(other, QStringLiteral("other"));

    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(other->hasFocus());
    log.m_entries.clear();
    ClickArrow(+1);
    EXPECT_EQ(log.m_entries, (QStringList{"other loses focus", "buddy gains focus", "buddy text 6"}));
    EXPECT_TRUE(m_edit->hasFocus());
    EXPECT_FALSE(m_upDown->UpButton()->hasFocus());

    // With the focus already there, only the step is heard.
    log.m_entries.clear();
    ClickArrow(-1);
    EXPECT_EQ(log.m_entries, (QStringList{"buddy text 5"}));
}

// The range limits only the arrows. Typing 255 with a range of 1 to 28 keeps 255 and leaves both
// bounds as set.
TEST_F(UpDownTest, TypedTextIsNeverClamped)
{
    m_upDown->SetRange(1, 28);
    m_edit->setFocus();
    QTest::keyClicks(m_edit, QStringLiteral("255"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("255"));
    EXPECT_EQ(m_upDown->Lower(), 1);
    EXPECT_EQ(m_upDown->Upper(), 28);
}

// One step from 9 to 10 gives one textChanged and one notified. At the top of 0 to 10 without
// wrap, the next click leaves 10 and emits no change.
TEST_F(UpDownTest, StepNotifiesTheBuddysListenersOncePerChange)
{
    m_upDown->SetRange(0, 10);
    m_edit->setText(QStringLiteral("9"));
    QSignalSpy changes(m_edit, &QLineEdit::textChanged);
    QSignalSpy notices(m_edit, &CNumericEdit::notified);
    ClickArrow(+1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("10"));
    EXPECT_EQ(notices.count(), 1);
    // At the end without wrap the value stays and nobody is told.
    ClickArrow(+1);
    EXPECT_EQ(changes.count(), 1);
}

// Up and Down in the buddy step only after SetArrowKeys(true). With wrap on 1 to 50, Up goes 49,
// 50, 1 and Down goes back to 50. Backspace is left to the edit and deletes the 0 of 50.
TEST_F(UpDownTest, ArrowKeysInTheBuddyStepWhenEnabled)
{
    m_upDown->SetRange(1, 50);
    m_upDown->SetWrap(true);
    m_edit->setText(QStringLiteral("49"));
    m_edit->setFocus();

    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), QStringLiteral("49")) << "no arrow keys without the style";

    m_upDown->SetArrowKeys(true);
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), QStringLiteral("50"));
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1"));
    QTest::keyClick(m_edit, Qt::Key_Down);
    EXPECT_EQ(m_edit->text(), QStringLiteral("50"));
    // Other keys still reach the edit.
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    EXPECT_EQ(m_edit->text(), QStringLiteral("5"));
}

// A disabled up-down steps neither on an arrow click nor on the arrow keys in its buddy, even with
// arrow keys turned on.
TEST_F(UpDownTest, DisabledUpDownDoesNotStep)
{
    m_upDown->SetRange(0, 10);
    m_upDown->SetArrowKeys(true);
    m_edit->setText(QStringLiteral("3"));
    m_upDown->setEnabled(false);
    ClickArrow(+1);
    m_edit->setFocus();
    QTest::keyClick(m_edit, Qt::Key_Up);
    EXPECT_EQ(m_edit->text(), QStringLiteral("3"));
}

// StepAfter maps how long an arrow has been held, in milliseconds, to a step. SetAcceleration
// takes pairs of seconds held and step, each applying from its time on. So {2, 1000} takes over at
// exactly 2000 ms, and the last step holds for any longer time. The default table steps by 1, then
// by 5 from 2 seconds and by 20 from 5 seconds.
TEST_F(UpDownTest, AccelerationPicksTheStepByTimeHeld)
{
    struct {
        qint64 heldMs;
        int step;
    } money[] = {{0, 100}, {1999, 100}, {2000, 1000}, {3999, 1000}, {4000, 5000}, {60000, 5000}},
      standard[] = {{0, 1}, {1999, 1}, {2000, 5}, {4999, 5}, {5000, 20}};
    for (const auto& c : standard)
        EXPECT_EQ(m_upDown->StepAfter(c.heldMs), c.step) << "default, held " << c.heldMs << " ms";
    m_upDown->SetAcceleration({{0, 100}, {2, 1000}, {4, 5000}});
    for (const auto& c : money)
        EXPECT_EQ(m_upDown->StepAfter(c.heldMs), c.step) << "money, held " << c.heldMs << " ms";
}

// A single click steps by the first entry of the table, 100: up from 999950 clamps at 999999, and
// down then gives 999899. StepBy applies an amount directly within the range, here -5000.
TEST_F(UpDownTest, ClickStepsByTheFirstAccelerationStep)
{
    m_upDown->SetRange(0, 999999);
    m_upDown->SetAcceleration({{0, 100}, {2, 1000}, {4, 5000}});
    m_edit->setText(QStringLiteral("999950"));
    ClickArrow(+1);
    EXPECT_EQ(m_edit->text(), QStringLiteral("999999"));
    ClickArrow(-1);
    EXPECT_EQ(m_edit->text(), QStringLiteral("999899"));
    m_upDown->StepBy(-5000);
    EXPECT_EQ(m_edit->text(), QStringLiteral("994899"));
}

// The press steps once at once, holding for 750 ms repeats at least once more, and after the
// release the value no longer changes.
TEST_F(UpDownTest, HoldingAnArrowRepeats)
{
    m_upDown->SetRange(0, 1000);
    m_edit->setText(QStringLiteral("0"));
    QTest::mousePress(m_upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(m_edit->text(), QStringLiteral("1")) << "the press itself steps";
    QTest::qWait(750);
    QTest::mouseRelease(m_upDown->UpButton(), Qt::LeftButton);
    const int held = m_edit->Value();
    EXPECT_GE(held, 2);
    QTest::qWait(250);
    EXPECT_EQ(m_edit->Value(), held) << "no steps after the release";
}

// Example for Right: the 60 pixel edit gives up the 14 pixel width of the arrows and shrinks to
// 46. The arrows take x 56 to 70 at the edit's top and height. Left moves the edit to x 24 and
// puts the arrows at 10. None leaves both widgets where they were placed.
TEST_F(UpDownTest, AlignedUpDownDocksAtItsBuddy)
{
    struct {
        UdAlign align;
        QRect buddy;
        QRect arrows;
    } cases[] = {{UdAlign::Right, QRect(10, 10, 46, 20), QRect(56, 10, 14, 20)},
                 {UdAlign::Left, QRect(24, 10, 46, 20), QRect(10, 10, 14, 20)},
                 {UdAlign::None, QRect(10, 10, 60, 20), QRect(80, 40, 14, 30)}};
    for (const auto& c : cases) {
        auto* edit = new CNumericEdit(m_window.get());
        edit->setGeometry(10, 10, 60, 20);
        auto* upDown = new CUpDown(m_window.get());
        upDown->setGeometry(80, 40, 14, 30);
        upDown->SetAlignment(c.align);
        upDown->SetBuddy(edit);
        upDown->SetBuddy(edit);   // attaching again must not shrink the edit twice
        EXPECT_EQ(edit->geometry(), c.buddy);
        EXPECT_EQ(upDown->geometry(), c.arrows);
    }
}

}   // namespace
