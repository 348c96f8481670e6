/*
 * Tests CReportList, a multi-column list whose rows are addressed by index. The fixture shows it
 * in a 320 by 260 window with four rows A to D and three columns, the last of width 0. Helpers
 * find a row's centre or a point below the last row, click rows with modifiers, send button-less
 * mouse moves, and read one column as text. The tests cover row editing, and per-row data, icons
 * and check boxes staying with their row. They also cover selection by mouse and by program, the
 * user signals and header sizing.
 */
#include "widgets/ReportList.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

class ReportListTest : public ::testing::Test {
protected:
    // Column 2 is added with width 0, which leaves it hidden. InsertRow at RowCount appends, so
    // the rows read A, B, C, D. The list fills the window, leaving empty viewport space below the
    // rows, which BelowRows relies on.
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 260);
        m_list = new CReportList(m_window.get());
        m_list->setGeometry(0, 0, 320, 260);
        m_list->AddColumn(QStringLiteral("아이템"), 125);
        m_list->AddColumn(QStringLiteral("Level"), 55);
        m_list->AddColumn(QStringLiteral("id"), 0);
        for (const char* name : {"A", "B", "C", "D"})
            m_list->InsertRow(m_list->RowCount(), {QString::fromUtf8(name), QStringLiteral("1"), QStringLiteral("x")});
        ASSERT_TRUE(ShowAndActivate(m_window.get()));
    }

    // Coordinates are in viewport space, where the mouse events are sent.
    QPoint RowPoint(int row) const { return m_list->visualItemRect(m_list->topLevelItem(row)).center(); }

    // A point 30 pixels below the bottom edge of the last row, in empty space, used for clicks
    // that should report -1.
    QPoint BelowRows() const
    {
        const QRect last = m_list->visualItemRect(m_list->topLevelItem(m_list->RowCount() - 1));
        return QPoint(last.center().x(), last.bottom() + 30);
    }

    void Click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, modifiers, RowPoint(row));
    }

    // A pointer move with no button held, as the desktop sends it.
    void Hover(const QPoint& at, Qt::KeyboardModifiers modifiers = {})
    {
        // Built by hand so the move carries the keyboard modifiers and no pressed button; the
        // global position is mapped from the viewport point.
        QMouseEvent move(QEvent::MouseMove, at, m_list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         modifiers);
        QApplication::sendEvent(m_list->viewport(), &move);
    }

    // Reads one column for every row, top to bottom, so the row order can be compared as a list.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < m_list->RowCount(); ++row)
            texts.append(m_list->Text(row, column));
        return texts;
    }

    std::unique_ptr<QWidget> m_window;
    CReportList* m_list = nullptr;
};

// InsertRow returns the index the row landed at. An insert inside the list gives 1, and an index
// past the end gives 5, the old count. A row may be given fewer texts than there are columns. Text
// on a missing row gives an empty string, and DeleteAllRows removes the rows but keeps the three
// columns.
TEST_F(ReportListTest, InsertsDeletesAndChangesRows)
{
    EXPECT_EQ(m_list->InsertRow(1, {QStringLiteral("E"), QStringLiteral("2")}), 1);
    EXPECT_EQ(m_list->InsertRow(99, {QStringLiteral("F")}), 5) << "beyond the end appends";
    EXPECT_EQ(Column(0), (QStringList{"A", "E", "B", "C", "D", "F"}));
    m_list->SetText(2, 1, QStringLiteral("28"));
    EXPECT_EQ(m_list->Text(2, 1), QStringLiteral("28"));
    m_list->DeleteRow(0);
    EXPECT_EQ(Column(0), (QStringList{"E", "B", "C", "D", "F"}));
    EXPECT_EQ(m_list->Text(7, 0), QString()) << "no such row";
    m_list->DeleteAllRows();
    EXPECT_EQ(m_list->RowCount(), 0);
    EXPECT_EQ(m_list->columnCount(), 3) << "the columns stay";
}

// A width of 0 hides the column, yet its texts can still be set and read.
TEST_F(ReportListTest, HiddenColumnKeepsItsTexts)
{
    EXPECT_TRUE(m_list->isColumnHidden(2));
    EXPECT_FALSE(m_list->isColumnHidden(0));
    EXPECT_EQ(m_list->header()->sectionSize(0), 125);
    EXPECT_EQ(m_list->header()->sectionSize(1), 55);
    m_list->SetText(3, 2, QStringLiteral("117"));
    EXPECT_EQ(m_list->Text(3, 2), QStringLiteral("117"));
    EXPECT_EQ(m_list->headerItem()->text(0), QStringLiteral("아이템"));
}

// Inserting at 0 pushes the old row 2 down to 3, and its data and icon move with it. The row now
// at 2, formerly row 1, has no data.
TEST_F(ReportListTest, RowDataAndIconsStayWithTheirRow)
{
    m_list->SetRowData(2, 42);
    m_list->SetIcon(2, QIcon(QPixmap(16, 16)));
    m_list->InsertRow(0, {QStringLiteral("Z")});
    EXPECT_EQ(m_list->RowData(3).toInt(), 42);
    EXPECT_FALSE(m_list->topLevelItem(3)->icon(0).isNull());
    EXPECT_FALSE(m_list->RowData(2).isValid());
}

// SelectedRows comes in ascending order whatever the click order: 3, then 0 and 2 with Ctrl, gives
// 0, 2, 3. A plain click then resets the selection to row 1, and Shift extends it from there to 3.
TEST_F(ReportListTest, CtrlAndShiftClicksSelectSeveralRowsReportedAscending)
{
    Click(3);
    Click(0, Qt::ControlModifier);
    Click(2, Qt::ControlModifier);
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{0, 2, 3}));
    Click(1);
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{1, 2, 3}));
}

// With multi-select off, Ctrl no longer adds a row: the second click replaces the selection.
TEST_F(ReportListTest, SingleSelectionKeepsOneRow)
{
    m_list->SetMultiSelect(false);
    Click(1);
    Click(3, Qt::ControlModifier);
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{3}));
}

// Only left clicks are reported: the right click on row 1 adds nothing, and a left click below the
// rows reports -1.
TEST_F(ReportListTest, ClickReportsTheRowOrMinusOne)
{
    QSignalSpy clicks(m_list, &CReportList::rowClicked);
    Click(2);
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, BelowRows());
    QTest::mouseClick(m_list->viewport(), Qt::RightButton, {}, RowPoint(1));
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 2);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), -1);
}

// Each double click arrives as press, release, double click, release. Only the first press and
// release count as a click, so there are two clicks and two double clicks: row 1, then -1 for
// empty space.
TEST_F(ReportListTest, DoubleClickReportsTheRowOrMinusOne)
{
    QSignalSpy clicks(m_list, &CReportList::rowClicked);
    QSignalSpy doubles(m_list, &CReportList::rowDoubleClicked);
    // What the desktop sends for a double click: press, release, double click, release.
    const auto doubleClick = [this](const QPoint& at) {
        QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(m_list->viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(RowPoint(1));
    doubleClick(BelowRows());
    ASSERT_EQ(doubles.count(), 2);
    EXPECT_EQ(doubles.at(0).at(0).toInt(), 1);
    EXPECT_EQ(doubles.at(1).at(0).toInt(), -1);
    ASSERT_EQ(clicks.count(), 2) << "one click for the first half of each double click";
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), -1);
}

// keyDown carries the key code without consuming the key. Down still moves the current row from 1
// to 2, while Delete removes no row.
TEST_F(ReportListTest, KeysAreReported)
{
    QSignalSpy keys(m_list, &CReportList::keyDown);
    Click(1);
    QTest::keyClick(m_list, Qt::Key_Delete);
    QTest::keyClick(m_list, Qt::Key_Down);
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toInt(), int(Qt::Key_Delete));
    EXPECT_EQ(keys.at(1).at(0).toInt(), int(Qt::Key_Down));
    EXPECT_EQ(m_list->CurrentRow(), 2) << "the list still handles the key itself";
    EXPECT_EQ(m_list->RowCount(), 4) << "deleting is the page's business";
}

// The click is aimed at the middle of the heading's section, in header viewport space. It reports
// the column without sorting, and once clicks are turned off a heading click adds no signal.
TEST_F(ReportListTest, HeadingClicksAreReportedWhenClickable)
{
    QSignalSpy columns(m_list, &CReportList::columnClicked);
    QHeaderView* header = m_list->header();
    const auto clickHeading = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    clickHeading(1);
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns.at(0).at(0).toInt(), 1);
    EXPECT_EQ(Column(0), (QStringList{"A", "B", "C", "D"})) << "the list never sorts itself";
    m_list->SetHeaderClickable(false);
    clickHeading(0);
    EXPECT_EQ(columns.count(), 1);
}

// With hot tracking on, a plain hover selects the row under the pointer and makes it current. A
// hover with Ctrl held leaves the selection as it is, and hovering empty space keeps the last
// selection.
TEST_F(ReportListTest, HotTrackingSelectsTheRowUnderThePointer)
{
    m_list->SetHotTracking(true);
    Click(0);
    Click(1, Qt::ControlModifier);
    Hover(RowPoint(3), Qt::ControlModifier);
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{0, 1})) << "Ctrl held keeps the selection";
    Hover(RowPoint(3));
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{3}));
    EXPECT_EQ(m_list->CurrentRow(), 3);
    Hover(RowPoint(2));
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{2}));
    Hover(BelowRows());
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{2})) << "empty space selects nothing";
}

// Hot tracking is off unless turned on, and then a hover changes nothing.
TEST_F(ReportListTest, WithoutHotTrackingHoverChangesNothing)
{
    Click(0);
    Hover(RowPoint(3));
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{0}));
}

// SelectRow replaces a multiple selection with one row and makes it current, while -1 clears the
// selection. Neither raises rowClicked or rowDoubleClicked, so handlers of those signals see only
// user actions.
TEST_F(ReportListTest, ProgramSelectionRaisesNoUserSignal)
{
    QSignalSpy clicks(m_list, &CReportList::rowClicked);
    QSignalSpy doubles(m_list, &CReportList::rowDoubleClicked);
    Click(0);
    Click(1, Qt::ControlModifier);
    clicks.clear();
    m_list->SelectRow(3);
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{3}));
    EXPECT_EQ(m_list->CurrentRow(), 3);
    m_list->SelectRow(-1);
    EXPECT_TRUE(m_list->SelectedRows().isEmpty());
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(doubles.count(), 0);
}

// SetChecked has no effect before check boxes are turned on. Once they are, inserted rows also get
// an unchecked box, and Space toggles the current row. Clicking at x 140, past column 0's width of
// 125, lands in column 1 and makes row 3 current. Space then still toggles that row's box.
TEST_F(ReportListTest, CheckBoxesByProgramAndByKeyboard)
{
    m_list->SetChecked(1, true);
    EXPECT_FALSE(m_list->IsChecked(1)) << "no check boxes yet";
    m_list->SetCheckBoxes(true);
    m_list->SetChecked(1, true);
    EXPECT_EQ((QList<bool>{m_list->IsChecked(0), m_list->IsChecked(1), m_list->IsChecked(2)}),
              (QList<bool>{false, true, false}));
    m_list->InsertRow(4, {QStringLiteral("E")});
    EXPECT_EQ(m_list->topLevelItem(4)->checkState(0), Qt::Unchecked) << "new rows get a box too";
    Click(2);
    QTest::keyClick(m_list, Qt::Key_Space);
    EXPECT_TRUE(m_list->IsChecked(2));
    QTest::keyClick(m_list, Qt::Key_Space);
    EXPECT_FALSE(m_list->IsChecked(2));

    // After a click on another column's text, Space still toggles the row.
    const QRect row3 = m_list->visualItemRect(m_list->topLevelItem(3));
    QTest::mouseClick(m_list->viewport(), Qt::LeftButton, {}, QPoint(140, row3.center().y()));
    ASSERT_EQ(m_list->CurrentRow(), 3);
    QTest::keyClick(m_list, Qt::Key_Space);
    EXPECT_TRUE(m_list->IsChecked(3));
    EXPECT_FALSE(m_list->IsChecked(2));
}

// SetRowOrder takes, for each new position, the old row index to put there: {3, 1, 0, 2} gives D,
// B, A, C. Data, check state and selection move with their row, so B stays selected at 1 and the
// checked D is now row 0. A list with a repeated index or the wrong length is not a permutation
// and changes nothing.
TEST_F(ReportListTest, RowOrderMovesWholeRows)
{
    m_list->SetRowData(1, QStringLiteral("b"));
    m_list->SetCheckBoxes(true);
    m_list->SetChecked(3, true);
    Click(1);
    m_list->SetRowOrder({3, 1, 0, 2});
    EXPECT_EQ(Column(0), (QStringList{"D", "B", "A", "C"}));
    EXPECT_EQ(m_list->RowData(1).toString(), QStringLiteral("b"));
    EXPECT_TRUE(m_list->IsChecked(0));
    EXPECT_EQ(m_list->SelectedRows(), (QList<int>{1}));
    m_list->SetRowOrder({0, 0, 1, 2});
    m_list->SetRowOrder({0, 1});
    EXPECT_EQ(Column(0), (QStringList{"D", "B", "A", "C"})) << "not a permutation: nothing moves";
}

// The first colour fills the background, read here from a grab of the empty space below the rows.
// The second becomes the palette's text colour.
TEST_F(ReportListTest, ColoursPaintTheBackground)
{
    m_list->SetColors(QColor(200, 200, 255), QColor(0, 0, 255));
    const QImage shot = m_list->viewport()->grab().toImage();
    const QPoint empty = BelowRows();
    EXPECT_EQ(QColor(shot.pixel(empty)), QColor(200, 200, 255));
    EXPECT_EQ(m_list->palette().color(QPalette::Text), QColor(0, 0, 255));
}

// The first column starts at 20 pixels, narrower than its heading. A double click on its right
// divider, one pixel inside the section, widens it to at least the heading's text width. The
// second column keeps its 40 pixels. The header must also be at least as tall as one line of the
// list's font.
TEST(ReportListHeaderTest, HeadingsFitTheHeaderAndADividerDoubleClickFitsTheColumn)
{
    QWidget window;
    window.resize(320, 200);
    auto* list = new CReportList(&window);
    list->setGeometry(0, 0, 320, 200);
    const QString heading = QStringLiteral("보유한 아이템의 이름");
    list->AddColumn(heading, 20);
    list->AddColumn(QStringLiteral("Lv"), 40);
    ASSERT_TRUE(ShowAndActivate(&window));

    QHeaderView* header = list->header();
    const QFontMetrics metrics = list->fontMetrics();
    EXPECT_GE(header->height(), metrics.height());
    const QPoint divider(header->sectionViewportPosition(0) + header->sectionSize(0) - 1, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, divider);
    EXPECT_GE(header->sectionSize(0), metrics.horizontalAdvance(heading));
    EXPECT_EQ(header->sectionSize(1), 40);
}

}   // namespace
