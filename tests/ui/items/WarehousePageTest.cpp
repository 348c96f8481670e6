// The warehouse page through the real main window: the rows it lists, what
// add, modify, Delete and sorting do to them, and the warehouse bytes a save
// writes from them.
#include <QHeaderView>

#include <functional>

#include "model/NameTables.h"
#include "ui/items/ItemsTestSupport.h"
#include "widgets/NumericEdit.h"

namespace {

using namespace items_test;

using WarehousePageTest = ItemsTest;

// Works on a copy and erases rows from the last to the first, so each index still names an
// original position; rows must be listed ascending. Example: {0, 2, 6} on seven items erases 6,
// then 2, then 0, leaving the original rows 1, 3, 4 and 5.
std::vector<ItemSlot> Without(std::vector<ItemSlot> items, std::initializer_list<int> rows)
{
    for (auto it = std::rbegin(rows); it != std::rend(rows); ++it)
        items.erase(items.begin() + *it);
    return items;
}

// Picks items by original position in the given order, so {0, 6, 2, ...} puts the first item first
// and the seventh second.
std::vector<ItemSlot> InOrder(const std::vector<ItemSlot>& items, std::initializer_list<int> order)
{
    std::vector<ItemSlot> sorted;
    for (int row : order)
        sorted.push_back(items[row]);
    return sorted;
}

// The same picking over kSevenRows, for comparing the text the list shows.
QList<QStringList> RowsInOrder(std::initializer_list<int> order)
{
    QList<QStringList> rows;
    for (int row : order)
        rows.append(kSevenRows[row]);
    return rows;
}

QImage IconImage(CReportList* list, int row)
{
    // Rendering at 16 by 16 and converting to ARGB32 lets the icon be compared pixel for pixel
    // with the item picture, whatever format each was made in.
    return list->topLevelItem(row)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(WarehousePageTest, ListsTheItemsInSlotOrderWithTheRowFormat)
{
    // Slot 0 on page 1, the warehouse.
    Open(0, 1);
    CReportList* list = WarehouseList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Warehouse().property("templateId").toInt(), 132);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("아이템"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Level"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Exp"));
    // The column widths are fixed values, not fitted to content.
    EXPECT_EQ((QList<int>{list->columnWidth(0), list->columnWidth(1), list->columnWidth(2)}),
              (QList<int>{125, 55, 55}));
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(200, 200, 255));

    // The demo's slot 0 keeps its items with gaps, a code that names no item
    // (slot 6) and an empty code with leftover bytes (slot 4): neither is listed.
    const QList<QStringList> first = {
        {"단검", "3", "MAX"},       {"청룡언월도", "5", "40"}, {"옥새", "-", "-"},
        {"철갑옷", "2", "99"},      {"가죽방패", "-", "-"},    {"적토마", "-", "-"},
        {"자웅일대검", "9", "MAX"}, {"철보검 ", "1", "0"},     {"백호보옥", "-", "-"},
    };
    // ListedItems gives the entries the page is expected to list, in slot order; rows past the
    // nine spelled out above are checked by name and picture only.
    const std::vector<ItemSlot> listed = ListedItems(FixtureBytes(SlotName(0)));
    ASSERT_EQ(list->RowCount(), int(listed.size()));
    EXPECT_EQ(RowsOf(list).mid(0, first.size()), first);
    for (int row = 0; row < list->RowCount(); ++row) {
        EXPECT_EQ(list->Text(row, 0), QString::fromUtf8(GetItemName(listed[row].Code))) << row;
        EXPECT_EQ(IconImage(list, row),
                  Icons().m_imgItemSmall[listed[row].Code].toImage().convertToFormat(QImage::Format_ARGB32))
            << "row " << row << " shows the picture of code " << int(listed[row].Code);
    }
    // Opening the page selects no row.
    EXPECT_TRUE(list->SelectedRows().isEmpty());
    EXPECT_TRUE(m_prompts.Sounds() == std::vector<int>{162}) << "only the Open cue";
}

TEST_F(WarehousePageTest, EveryAuxiliaryItemShowsDashesAndALevelOf255ShowsAsANumber)
{
    QByteArray file = FixtureBytes(SlotName(0));
    // Replaces the whole warehouse region with four entries, each given as code, level and
    // experience.
    file.replace(kWarehouseOffset, kWarehouseBytes,
                 WarehouseOf({{53, 4, 20}, {86, 1, 0}, {0, 255, 255}, {37, 255, 7}}));
    WriteFile(SlotName(0), file);
    Open(0, 1);
    // Codes 53 and 86 show dashes although their bytes hold 4/20 and 1/0; code 0 with level 255
    // shows the number 255, and its experience of 255 shows as MAX.
    EXPECT_EQ(RowsOf(WarehouseList()),
              (QList<QStringList>{
                  {"가죽방패", "-", "-"}, {"백호보옥", "-", "-"}, {"단검", "255", "MAX"}, {"성자보검", "255", "7"}}));
    Save();
    // Save rewrites each auxiliary entry with level and experience 255, so {53, 4, 20} becomes
    // {53, 255, 255}; the two other entries keep their bytes.
    PutWarehouse(file, {{53, 255, 255}, {86, 255, 255}, {0, 255, 255}, {37, 255, 7}});
    EXPECT_TRUE(SameBytes(DiskBytes(SlotName(0)), SavedUnchanged(file)));
}

// Each edit through the page, then File > Save: the warehouse comes out packed
// from slot 0 in list order, everything else as a save without edits leaves it.
struct StoreCase {
    const char* what;
    // Drives the page before Save.
    std::function<void(WarehousePageTest&, CReportList*)> edit;
    // The warehouse entries expected on disk, packed from slot 0.
    std::vector<ItemSlot> stored;
};

TEST_F(WarehousePageTest, SaveWritesTheRowsPackedInListOrder)
{
    const StoreCase cases[] = {
        {"no edit: gaps closed, the code naming no item and the leftover bytes dropped",
         [](WarehousePageTest&, CReportList*) {}, kSevenItems},
        {"an item added",
         [](WarehousePageTest& t, CReportList*) {
             // Queued before the add click below, because the add dialog is modal and the click
             // returns only after it closes.
             t.m_prompts.OnNextModal([](QDialog& dialog) {
                 // Entry 25 with level 4 and experience 17 is stored by 1056 and expected after
                 // the seven rows.
                 PickEntry(FindControl<QComboBox>(&dialog, 1055), 25);
                 TypeInto(FindControl<QLineEdit>(&dialog, 1057), QStringLiteral("4"));
                 TypeInto(FindControl<QLineEdit>(&dialog, 1121), QStringLiteral("17"));
                 ClickButton(FindControl<QAbstractButton>(&dialog, 1056));
             });
             ClickButton(FindControl<QAbstractButton>(&t.Warehouse(), 1006));
         },
         [] {
             auto items = kSevenItems;
             items.push_back({25, 4, 17});
             return items;
         }()},
        {"a row modified in place",
         [](WarehousePageTest& t, CReportList* list) {
             t.m_prompts.OnNextModal([](QDialog& dialog) {
                 ClickButton(FindControl<QAbstractButton>(&dialog, 1062));   // MAX
                 // 1063 then ends the dialog; row 3 is expected to store code 20, level 28 and
                 // experience 255.
                 ClickButton(FindControl<QAbstractButton>(&dialog, 1063));
             });
             // Double-clicking the row opens its modify dialog.
             DoubleClickRow(list, 3);
         },
         [] {
             auto items = kSevenItems;
             items[3] = {20, 28, 255};
             return items;
         }()},
        {"three rows picked with Ctrl and deleted with one key press",
         [](WarehousePageTest&, CReportList* list) {
             ClickRow(list, 0);
             ClickRow(list, 2, Qt::ControlModifier);
             ClickRow(list, 6, Qt::ControlModifier);
             // The Ctrl clicks add to the selection instead of replacing it.
             ASSERT_EQ(list->SelectedRows(), (QList<int>{0, 2, 6}));
             QTest::keyClick(list, Qt::Key_Delete);
         },
         Without(kSevenItems, {0, 2, 6})},
        {"a run picked with Shift and deleted",
         [](WarehousePageTest&, CReportList* list) {
             ClickRow(list, 2);
             // Shift extends the selection from row 2 to row 4, so rows 2, 3 and 4 go.
             ClickRow(list, 4, Qt::ShiftModifier);
             QTest::keyClick(list, Qt::Key_Delete);
         },
         Without(kSevenItems, {2, 3, 4})},
        {"sorted by experience: equal values keep the order of the text pass",
         [](WarehousePageTest&, CReportList* list) {
             // A click 10 pixels into the third heading sorts by experience, descending because
             // the column is new.
             QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                               QPoint(list->header()->sectionViewportPosition(2) + 10, 5));
         },
         InOrder(kSevenItems, {0, 6, 2, 4, 3, 1, 5})},
    };
    const QByteArray start = PlantSevenItemsInSlot0();
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The sort state outlasts a main window, so it is reset for every case to list the rows in
        // slot order.
        SortColumn = -1;
        Open(0, 1);
        CReportList* list = WarehouseList();
        // Every case starts from the same seven rows in slot order.
        ASSERT_EQ(RowsOf(list), kSevenRows);
        c.edit(*this, list);
        Save();
        // The save reported success, so the bytes checked below come from it.
        ASSERT_EQ(m_prompts.MessageTexts().last(), QStringLiteral("저장되었습니다."));
        QByteArray expected = SavedUnchanged(start);
        PutWarehouse(expected, c.stored);
        EXPECT_TRUE(SameBytes(DiskBytes(SlotName(0)), expected));
        // Restores the planted file before the next case.
        WriteFile(SlotName(0), start);
    }
}

TEST_F(WarehousePageTest, TheListStaysAsItWasAfterASave)
{
    PlantSevenItemsInSlot0();
    Open(0, 1);
    ClickRow(WarehouseList(), 1);
    QTest::keyClick(WarehouseList(), Qt::Key_Delete);
    const QList<QStringList> before = RowsOf(WarehouseList());
    Save();
    // Save neither reloads nor re-sorts the list.
    EXPECT_EQ(RowsOf(WarehouseList()), before);
    // On disk the second item is gone and the rest are packed in order.
    EXPECT_EQ(ListedItems(DiskBytes(SlotName(0))), Without(kSevenItems, {1}));
}

TEST_F(WarehousePageTest, ClickingHeadingsSortsInTwoStablePasses)
{
    PlantSevenItemsInSlot0();
    Open(0, 1);
    CReportList* list = WarehouseList();
    QHeaderView* header = list->header();
    // Clicks 10 pixels into the heading, at half its height.
    const auto clickHeading = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    };

    // Each click acts on the order the click before left; a new column starts
    // descending, the same column again flips the direction.
    struct Click {
        int column;
        std::initializer_list<int> order;   // the seven rows by their first position
        bool descending;
    };
    const Click clicks[] = {
        // "MAX", "-" and "0" all count 0: they keep the descending text order.
        {2, {0, 6, 2, 4, 3, 1, 5}, true},
        {2, {1, 5, 3, 2, 4, 6, 0}, false},
        // CP949 bytes: the blank of "철 곤봉" sorts before every Hangul syllable.
        {0, {6, 3, 4, 0, 2, 1, 5}, true},
        {0, {5, 1, 2, 0, 4, 3, 6}, false},
        // "-" reads 0; the two "-" rows keep the order the name sort gave them.
        {1, {2, 4, 0, 6, 3, 5, 1}, true},
        {1, {5, 1, 3, 0, 6, 2, 4}, false},
        {2, {0, 6, 2, 4, 3, 5, 1}, true},
    };
    for (const Click& click : clicks) {
        clickHeading(click.column);
        // SortColumn and SortDescending are the shared state that each click updates.
        EXPECT_EQ(SortColumn, click.column);
        EXPECT_EQ(SortDescending, click.descending);
        EXPECT_EQ(RowsOf(list), RowsInOrder(click.order))
            << "column " << click.column << (click.descending ? " descending" : " ascending");
    }
}

TEST_F(WarehousePageTest, SortStateLastsForTheWholeRun)
{
    PlantSevenItemsInSlot0();
    Open(0, 1);
    CReportList* list = WarehouseList();
    const auto clickHeading = [](CReportList* l, int column) {
        QTest::mouseClick(l->header()->viewport(), Qt::LeftButton, {},
                          QPoint(l->header()->sectionViewportPosition(column) + 10, l->header()->height() / 2));
    };
    clickHeading(list, 2);
    ASSERT_TRUE(SortDescending);

    // Opening a slot again, even in a new main window, keeps the state: the
    // next click on the same column sorts ascending.
    m_frame = std::make_unique<CMainFrame>();
    ASSERT_TRUE(ShowAndActivate(m_frame.get()));
    Open(0, 1);
    clickHeading(WarehouseList(), 2);
    EXPECT_FALSE(SortDescending);
    // The same order as the ascending experience sort in the previous test, although here the rows
    // start in slot order.
    EXPECT_EQ(RowsOf(WarehouseList()), RowsInOrder({1, 5, 3, 2, 4, 6, 0}));
}

TEST_F(WarehousePageTest, AddStopsAt200RowsWithItsMessage)
{
    Open(8, 1);   // slot 8: a full warehouse
    CReportList* list = WarehouseList();
    ASSERT_EQ(list->RowCount(), 200);
    QAbstractButton* add = FindControl<QAbstractButton>(&Warehouse(), 1006);
    const size_t soundsBefore = m_prompts.Sounds().size();
    const size_t messagesBefore = m_prompts.Messages().size();
    // With 200 rows, add only shows the refusal message.
    ClickButton(add);
    ASSERT_EQ(m_prompts.Messages().size(), messagesBefore + 1);
    const MessageRecord& refusal = m_prompts.Messages().back();
    EXPECT_EQ(refusal.text, QStringLiteral("그만좀 넣어."));
    EXPECT_EQ(refusal.caption, QStringLiteral("창고 입력 초과"));
    EXPECT_EQ(refusal.buttons, MsgButtons::Ok);
    EXPECT_EQ(refusal.icon, MsgIcon::None);
    EXPECT_EQ(m_prompts.Sounds().size(), soundsBefore) << "the refusal plays no sound";
    // Only the 137 recorded before this click is listed, so no add dialog opened.
    EXPECT_EQ(m_prompts.Modals(), std::vector<int>{137}) << "no add dialog";
    EXPECT_EQ(list->RowCount(), 200);

    // With 199 rows one more fits, and it is shown.
    ClickRow(list, 0);
    // Deleting row 0 leaves 199 rows, so one more is allowed.
    QTest::keyClick(list, Qt::Key_Delete);
    // OK with the dialog's defaults stores code 0 at level 1 and experience 0, shown as the last
    // row.
    m_prompts.OnNextModal([](QDialog& dialog) { ClickButton(FindControl<QAbstractButton>(&dialog, 1056)); });
    ClickButton(add);
    EXPECT_EQ(m_prompts.Modals(), (std::vector<int>{137, 139}));
    ASSERT_EQ(list->RowCount(), 200);
    EXPECT_EQ(RowOf(list, 199), (QStringList{"단검", "1", "0"}));
    const QRect last = list->visualItemRect(list->topLevelItem(199));
    EXPECT_TRUE(list->viewport()->rect().intersects(last)) << "the new row is scrolled into view";

    Save();
    // Expected on disk: the fixture's entries without the first one and with {0, 1, 0} at the end.
    std::vector<ItemSlot> stored = ListedItems(FixtureBytes(SlotName(8)));
    stored.erase(stored.begin());
    stored.push_back({0, 1, 0});
    EXPECT_EQ(ListedItems(DiskBytes(SlotName(8))), stored);
}

TEST_F(WarehousePageTest, ClicksAndKeysThatHitNoRowDoNothing)
{
    PlantSevenItemsInSlot0();
    Open(0, 1);
    CReportList* list = WarehouseList();
    const size_t sounds = m_prompts.Sounds().size();

    QTest::keyClick(list, Qt::Key_Delete);   // nothing selected
    const QRect last = list->visualItemRect(list->topLevelItem(6));
    const QPoint below(last.center().x(), last.bottom() + 20);
    // The point below the last row must lie inside the viewport, so the double click reaches the
    // list but hits no row.
    ASSERT_TRUE(list->viewport()->rect().contains(below));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    ClickRow(list, 1);
    QTest::keyClick(list, Qt::Key_Backspace);   // only Delete deletes

    // No row changed, no sound played and no dialog beyond 137 opened.
    EXPECT_EQ(RowsOf(list), kSevenRows);
    EXPECT_EQ(m_prompts.Sounds().size(), sounds);
    EXPECT_EQ(m_prompts.Modals(), std::vector<int>{137});
}

TEST_F(WarehousePageTest, ClosingTheDialogsChangesNoRow)
{
    PlantSevenItemsInSlot0();
    Open(0, 1);
    CReportList* list = WarehouseList();
    m_prompts.OnNextModal([](QDialog& dialog) {
        PickEntry(FindControl<QComboBox>(&dialog, 1055), 30);
        // 1066 leaves the add dialog after an entry was picked.
        ClickButton(FindControl<QAbstractButton>(&dialog, 1066));
    });
    ClickButton(FindControl<QAbstractButton>(&Warehouse(), 1006));
    m_prompts.OnNextModal([](QDialog& dialog) {
        PickEntry(FindControl<QComboBox>(&dialog, 1060), 30);
        // Escape leaves the modify dialog after an entry was picked.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    DoubleClickRow(list, 2);
    EXPECT_EQ(RowsOf(list), kSevenRows);
    // Both dialogs did open (139 for add, 140 for modify), yet no row changed.
    EXPECT_EQ(m_prompts.Modals(), (std::vector<int>{137, 139, 140}));
}

}   // namespace

namespace {

// A full warehouse of random items, sorted by level and by experience: the
// rows must come out ordered by number, rows of equal number by text
// ("MAX" > "0" > "-" for experience), and rows of equal text in the order
// they had, whatever the sort's internals.
TEST_F(WarehousePageTest, SortingTwoHundredRowsIsStableWithinEqualValues)
{
    // Slot 8 holds a full warehouse of 200 rows.
    Open(8, 1);
    CReportList* list = WarehouseList();
    ASSERT_EQ(list->RowCount(), 200);
    QHeaderView* header = list->header();
    // Level first, then Exp, on the order the level sort left.
    for (int column : {1, 2}) {
        SCOPED_TRACE(column == 1 ? "Level" : "Exp");
        const QList<QStringList> before = RowsOf(list);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        // A column not sorted before starts descending.
        ASSERT_TRUE(SortDescending);

        QList<QStringList> expected = before;
        // toInt gives 0 for "-" and "MAX", so those tie with "0" on number.
        const auto number = [column](const QStringList& row) { return row[column].toInt(); };
        // Lower-cased Latin-1 bytes break such ties: 'm' (0x6d) > '0' (0x30) > '-' (0x2d), giving
        // MAX, then 0, then - in descending order.
        const auto text = [column](const QStringList& row) { return row[column].toLatin1().toLower(); };
        // stable_sort keeps rows of equal number and text in their order before the click, which
        // the page must reproduce.
        std::stable_sort(expected.begin(), expected.end(), [&](const QStringList& a, const QStringList& b) {
            if (number(a) != number(b))
                return number(a) > number(b);
            return text(a) > text(b);
        });
        EXPECT_EQ(RowsOf(list), expected);
    }
}

}   // namespace
