/*
 * Tests CDropList as a fixed-order, non-editable list whose userPicked signal marks only a user's
 * choice. SetSelection changes the selection silently, while a pick from the opened list, an arrow
 * key or a wheel turn over the focused list emits the new index. Each test gets a freshly built
 * and shown window holding five entries. A QSignalSpy made just before the actions under test
 * counts the emissions.
 */
#include "widgets/DropList.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

class DropListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(200, 120);
        m_list = new CDropList(m_window.get());
        m_list->setGeometry(10, 10, 120, m_list->sizeHint().height());
        // Each entry's index is its place in this call, so Alpha is index 4 and SetSelection(3)
        // selects the fourth string.
        m_list->addItems({QStringLiteral("봄-가을"), QStringLiteral("여름"), QStringLiteral("겨울"),
                          QStringLiteral("흐린겨울"), QStringLiteral("Alpha")});
        // The focus and key tests need an active window, so a failed show ends the test here.
        ASSERT_TRUE(ShowAndActivate(m_window.get()));
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window through the Qt parent and deleted with it.
    CDropList* m_list = nullptr;
};

TEST_F(DropListTest, ProgramSelectionIsNoUserChoice)
{
    QSignalSpy picks(m_list, &CDropList::userPicked);
    m_list->SetSelection(3);
    EXPECT_EQ(m_list->Selection(), 3);
    m_list->SetSelection(-1);
    EXPECT_EQ(m_list->Selection(), -1);
    // Nine is past the five entries, so the expected result is no selection rather than the
    // previous one.
    m_list->SetSelection(9);
    EXPECT_EQ(m_list->Selection(), -1) << "no such entry: no selection";
    m_list->SetSelection(0);
    EXPECT_EQ(picks.count(), 0);
}

TEST_F(DropListTest, EntriesKeepTheirOrder)
{
    EXPECT_FALSE(m_list->isEditable());
    EXPECT_EQ(m_list->itemText(4), QStringLiteral("Alpha")) << "entry index is the code: never sorted";
}

TEST_F(DropListTest, PickFromTheOpenedListIsAUserChoice)
{
    m_list->SetSelection(0);
    QSignalSpy picks(m_list, &CDropList::userPicked);
    PickEntry(m_list, 2);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(m_list->Selection(), 2);
}

TEST_F(DropListTest, KeyboardChoiceIsAUserChoice)
{
    m_list->SetSelection(1);
    m_list->setFocus();
    QSignalSpy picks(m_list, &CDropList::userPicked);
    // From entry 1, Down gives 2, Up gives 1 and Up gives 0. Each is a change and so one emission.
    QTest::keyClick(m_list, Qt::Key_Down);
    QTest::keyClick(m_list, Qt::Key_Up);
    QTest::keyClick(m_list, Qt::Key_Up);
    ASSERT_EQ(picks.count(), 3);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(picks.at(1).at(0).toInt(), 1);
    EXPECT_EQ(picks.at(2).at(0).toInt(), 0);
    QTest::keyClick(m_list, Qt::Key_Up);
    EXPECT_EQ(picks.count(), 3) << "nothing above the first entry";
}

TEST_F(DropListTest, WheelTurnsOnlyTheListThatHasTheFocus)
{
    // A turn of the wheel meant for the page must not change a value unseen:
    // only the focused list follows the wheel, and that is the user's choice.
    auto* other = new QLineEdit(m_window.get());
    other->setGeometry(10, 60, 120, 20);
    other->show();
    const struct {
        bool focused;
        int delta;
        int selection;   // after the turn, from entry 2
    } cases[] = {{false, -120, 2}, {false, 120, 2}, {true, -120, 3}, {true, 120, 1}};
    for (const auto& c : cases) {
        m_list->SetSelection(2);
        (c.focused ? static_cast<QWidget*>(m_list) : other)->setFocus();
        ASSERT_EQ(m_list->hasFocus(), c.focused);
        QSignalSpy picks(m_list, &CDropList::userPicked);
        const QPointF at(m_list->rect().center());
        // An angle delta of 120 is one standard wheel notch, with no pixel delta and no inversion.
        QWheelEvent wheel(at, m_list->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The event goes straight to the list rather than through focus routing, so the list
        // itself must let the turn pass when it lacks the focus.
        QApplication::sendEvent(m_list, &wheel);
        EXPECT_EQ(m_list->Selection(), c.selection) << "focused " << c.focused << " delta " << c.delta;
        EXPECT_EQ(picks.count(), c.focused ? 1 : 0) << "focused " << c.focused << " delta " << c.delta;
    }
}

}   // namespace
