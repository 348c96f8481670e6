// The battle unit dialog on slot 2's battle: its list, what it shows of a
// unit, and the bytes its stores leave in the battle file when that is
// written.
#include <QApplication>
#include <QHeaderView>

#include <array>

#include "model/NameTables.h"
#include "officers/BattleUnitDlg.h"
#include "ui/officers/OfficerUi.h"
#include "widgets/ReportList.h"

namespace {

using namespace unit_field;

const QString kBattle2 = QStringLiteral("SV02S.E5S");

// The listed records of slot 2's battle, in row order: ids -1 and 200 and
// more are skipped, and records from 120 on are never listed.
const std::vector<int> kRowRecords = [] {
    // Rows 0 to 29 are records 0 to 29, so a test that clicks row r below 30 works on record r;
    // row 30 is record 35, and rows 31 and 32 are records 60 and 119, which gives 33 rows in all.
    std::vector<int> records;
    for (int k = 0; k < 30; ++k)
        records.push_back(k);
    for (int k : {35, 60, 119})
        records.push_back(k);
    return records;
}();

// Control ids of the dialog. kOk and kClose are the buttons that accept and reject it, and kMaxHp
// and kMaxMp fill the HP and MP edits with the officer's full values.
constexpr int kName = 1129, kActed = 1130, kHpEdit = 1131, kMpEdit = 1132, kFullHp = 1155, kFullMp = 1156;
constexpr int kMaxHp = 1164, kMaxMp = 1163, kOk = 1, kClose = 2;
constexpr int kPoison = 1165, kImmobile = 1166, kSealed = 1167, kConfused = 1168;
// Column index within one level group, as used by Radio to build a radio button id.
constexpr int kReduced = 0, kNormal = 1, kRaised = 2;

class BattleUnitDlgTest : public OfficerUiTest {
protected:
    // Slot 2 and its battle file, with these bytes of the battle file
    // changed on disk first, and the dialog shown on them.
    void Open(const BytePatches& battlePatches = {})
    {
        // The previous dialog is destroyed before the fixture file is restored, so a test that
        // calls Open in a loop starts each pass from a fresh dialog.
        m_dialog.reset();
        RestoreFixture(kBattle2);
        // The patches are applied to the restored fixture, never on top of an earlier pass's
        // edits.
        PatchOnDisk(kBattle2, battlePatches);
        // The slot file is loaded first because the dialog and the tests read each unit's name,
        // level, full HP and full MP from theSlotFile through the unit's id.
        ASSERT_EQ(theSlotFile.LoadSlotFile("SV02D.E5S"), kLoadOk);
        ASSERT_TRUE(m_battle.LoadBattleFile(2));
        // m_loaded is taken after patching, so every expectation in ExpectSaved is counted from
        // the patched bytes and not from the pristine fixture.
        m_loaded = DiskBytes(kBattle2);
        m_dialog = std::make_unique<CBattleUnitDlg>(m_battle);
        ASSERT_TRUE(ShowAndActivate(m_dialog.get()));
        m_list = FindControl<CReportList>(m_dialog.get(), 1190);
        ASSERT_NE(m_list, nullptr);
    }

    void TearDown() override
    {
        // The dialog is destroyed before the base fixture's own teardown runs.
        m_dialog.reset();
        OfficerUiTest::TearDown();
    }

    template <class T = QWidget> T* Ctl(int id) { return Control<T>(m_dialog.get(), id); }
    CNumericEdit* Edit(int id) { return Ctl<CNumericEdit>(id); }
    QCheckBox* Check(int id) { return Ctl<QCheckBox>(id); }
    // Radio buttons are numbered 1500 + 10 * group + 3 * column; for example, group 3 (agility) in
    // the raised column is 1500 + 30 + 6 = 1536, and group 0 in the reduced column is 1500.
    QRadioButton* Radio(int group, int column) { return Ctl<QRadioButton>(1500 + 10 * group + 3 * column); }
    void Press(int id) { ClickButton(Ctl<QPushButton>(id)); }
    // A row of -1 clicks the list below its last row, as AClickBelowTheRowsDoesNothing uses it.
    void Click(int row) { ClickRow(m_list, row); }

    // The column checked in each level group, -1 where none is.
    std::array<int, 5> CheckedColumns()
    {
        std::array<int, 5> columns{};
        for (int g = 0; g < 5; ++g) {
            // Starts each group at -1, so a group with no checked button (as in the disabled empty
            // view) reports -1.
            columns[static_cast<std::size_t>(g)] = -1;
            for (int c : {kReduced, kNormal, kRaised})
                if (Radio(g, c)->isChecked())
                    columns[static_cast<std::size_t>(g)] = c;
        }
        return columns;
    }

    std::array<int, 5> StoredLevels(int record)
    {
        // The order is attack, defence, spirit, agility, morale, which matches the offsets
        // kAttackLevel + g that the level tests patch, so index g here is group g of the radio
        // buttons.
        return {m_battle.GetUnitAttackLevel(record), m_battle.GetUnitDefenceLevel(record),
                m_battle.GetUnitSpiritLevel(record), m_battle.GetUnitAgilityLevel(record),
                m_battle.GetUnitMoraleLevel(record)};
    }

    // Writes the battle state and compares the file with the one loaded,
    // with exactly these bytes changed.
    void ExpectSaved(const BytePatches& patches)
    {
        // Save writes the whole in-memory battle state; it is called directly, so a unit still
        // shown in the dialog is stored only if a click or OK stored it first.
        ASSERT_TRUE(m_battle.Save()) << m_battle.GetErrorText();
        QByteArray expected = m_loaded;
        Patch(expected, patches);
        const QByteArray actual = DiskBytes(kBattle2);
        // Differences reports the bytes that do not match, so a failure shows what was written
        // besides the expected patches.
        EXPECT_TRUE(actual == expected) << Differences(expected, actual);
    }

    CSaveFile m_battle;
    QByteArray m_loaded;
    std::unique_ptr<CBattleUnitDlg> m_dialog;
    CReportList* m_list = nullptr;
};

// ---- the list -------------------------------------------------------------------

TEST_F(BattleUnitDlgTest, ListsTheUnitsOfRecords0To119InRecordOrder)
{
    Open();
    // 164 is the dialog's template id, read back as a Qt property.
    EXPECT_EQ(m_dialog->property("templateId").toInt(), 164);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("전투편집"));
    const QStringList headings{"이름", "Lv", "HP", "MP", "행동", "id"};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(m_list->headerItem()->text(c), headings[c]);
    // The id column is hidden, which is why widths are checked only for the first five columns.
    EXPECT_TRUE(m_list->isColumnHidden(5));
    const int widths[] = {73, 28, 35, 35, 40};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(m_list->columnWidth(c), widths[c]) << c;
    EXPECT_FALSE(m_list->header()->sectionsClickable());
    EXPECT_EQ(m_list->palette().color(QPalette::Text), QColor(0, 0, 255));

    // The dialog lists 33 rows, one for each entry of kRowRecords.
    ASSERT_EQ(m_list->RowCount(), int(kRowRecords.size()));
    for (int row = 0; row < m_list->RowCount(); ++row) {
        const int k = kRowRecords[static_cast<std::size_t>(row)];
        const int id = m_battle.GetUnitId(k);
        SCOPED_TRACE(testing::Message() << "row " << row << ", record " << k);
        const int action = m_battle.GetUnitActionState(k);
        EXPECT_EQ(m_list->Text(row, 0), QString::fromUtf8(GetUnitName(id)));
        EXPECT_EQ(m_list->Text(row, 1), QString::number(theSlotFile.GetOfficerLevel(id)));
        EXPECT_EQ(m_list->Text(row, 2), QString::number(m_battle.GetUnitHp(k)));
        EXPECT_EQ(m_list->Text(row, 3), QString::number(m_battle.GetUnitMp(k)));
        // An action state of 0 or 8 is shown as ○ and any other value as X.
        EXPECT_EQ(m_list->Text(row, 4), action == 0 || action == 8 ? QStringLiteral("○") : QStringLiteral("X"));
        EXPECT_EQ(m_list->Text(row, 5), QString::number(id));
    }
    // Action state 8 counts as not acted, 1 as acted.
    EXPECT_EQ(m_list->Text(6, 4), QStringLiteral("○"));
    // Row 8 is record 8, with action state 1.
    EXPECT_EQ(m_list->Text(8, 4), QStringLiteral("X"));
    // The second record of unit 12 has its own row.
    EXPECT_EQ(m_list->Text(30, 5), QStringLiteral("12"));
    // Row 5 is record 5, the first record of the same unit.
    EXPECT_EQ(m_list->Text(5, 5), QStringLiteral("12"));
}

TEST_F(BattleUnitDlgTest, OpensOnTheUnitOfRecordZeroWithNoRowSelected)
{
    Open();
    EXPECT_TRUE(m_list->SelectedRows().isEmpty());
    // At opening the dialog shows record 0 even though no row is selected: the row is -1, while
    // the slot and the id are both 0.
    EXPECT_EQ(m_dialog->GetUnitRow(), -1);
    EXPECT_EQ(m_dialog->GetUnitSlot(), 0);
    EXPECT_EQ(m_dialog->GetUnitId(), 0);
    EXPECT_EQ(Edit(kName)->text(), QString::fromUtf8(GetUnitName(0)));
    EXPECT_FALSE(Edit(kName)->isEnabled());
    EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(m_battle.GetUnitHp(0)));
    EXPECT_EQ(Edit(kMpEdit)->text(), QString::number(m_battle.GetUnitMp(0)));
    EXPECT_EQ(Ctl<QLabel>(kFullHp)->text(), QStringLiteral("/ %1").arg(theSlotFile.GetOfficerHp(0)));
    EXPECT_EQ(Ctl<QLabel>(kFullMp)->text(), QStringLiteral("/ %1").arg(theSlotFile.GetOfficerMp(0)));
    // Record 0 has action state 6, so the acted box is ticked.
    EXPECT_TRUE(Check(kActed)->isChecked());
    // Up-down 1161 spans 0 to the officer's full HP, and 1162 has the officer's full MP as its
    // top.
    EXPECT_EQ(Ctl<CUpDown>(1161)->Upper(), theSlotFile.GetOfficerHp(0));
    EXPECT_EQ(Ctl<CUpDown>(1161)->Lower(), 0);
    EXPECT_EQ(Ctl<CUpDown>(1162)->Upper(), theSlotFile.GetOfficerMp(0));
}

TEST_F(BattleUnitDlgTest, KeyboardMovesInTheListSwitchNoUnit)
{
    Open();
    Click(1);
    // The arrow key moves the current row to 2, but the unit shown stays that of row 1: only a
    // click switches the unit.
    QTest::keyClick(m_list, Qt::Key_Down);
    EXPECT_EQ(m_list->CurrentRow(), 2);
    EXPECT_EQ(m_dialog->GetUnitRow(), 1);
    EXPECT_EQ(Edit(kName)->text(), QString::fromUtf8(GetUnitName(1)));
}

TEST_F(BattleUnitDlgTest, AClickBelowTheRowsDoesNothing)
{
    Open();
    Click(3);
    TypeInto(Edit(kHpEdit), QStringLiteral("9"));
    // A click below the rows neither stores the typed 9 nor changes the unit, so the edit keeps
    // its text and record 3 keeps its HP.
    Click(-1);
    EXPECT_EQ(m_dialog->GetUnitRow(), 3);
    EXPECT_EQ(Edit(kHpEdit)->text(), QStringLiteral("9"));
    EXPECT_NE(m_battle.GetUnitHp(3), 9);
}

// ---- showing a unit ---------------------------------------------------------------

TEST_F(BattleUnitDlgTest, ShowsAilmentsAndWhetherTheUnitActed)
{
    struct Case {
        int row;
        bool poison, confused, sealed, immobile;
    };
    // Record 1: status 24; 2: status 1, a bit no box shows; 3: status 31.
    const Case ailments[] = {
        {1, true, true, false, false}, {2, false, false, false, false}, {3, true, true, true, true}};
    Open();
    for (const Case& c : ailments) {
        Click(c.row);
        EXPECT_EQ(Check(kPoison)->isChecked(), c.poison) << c.row;
        EXPECT_EQ(Check(kConfused)->isChecked(), c.confused) << c.row;
        EXPECT_EQ(Check(kSealed)->isChecked(), c.sealed) << c.row;
        EXPECT_EQ(Check(kImmobile)->isChecked(), c.immobile) << c.row;
    }
    // Records 0 and 8 have acted (6 and 1); 1 has not (0), nor has 6 (8).
    const std::pair<int, bool> acted[] = {{0, true}, {8, true}, {1, false}, {6, false}};
    for (const auto& [row, checked] : acted) {
        Click(row);
        EXPECT_EQ(Check(kActed)->isChecked(), checked) << row;
    }
}

TEST_F(BattleUnitDlgTest, LevelsShowByTheirRangeAndAStoreKeepsUnusualOnes)
{
    struct Case {
        int record;
        std::array<int, 5> levels;    // on disk
        std::array<int, 5> columns;   // shown
        std::array<int, 5> stored;    // after a store without changes
    };
    // Record 9 shows levels 0 to 2 as reduced and stores them as 0, 3 as normal (kept at 3) and 4
    // as raised (stored as 6 for morale). Record 12 shows that a raised store writes 7 for attack
    // and defence and 6 for the other three groups. Record 10 keeps 10, 255 and 12 through a store
    // with no changes, while 9 and 5 become the raised values 7 and 6.
    const Case cases[] = {
        {9, {0, 1, 2, 3, 4}, {kReduced, kReduced, kReduced, kNormal, kRaised}, {0, 0, 0, 3, 6}},
        {10, {9, 10, 5, 255, 12}, {kRaised, kRaised, kRaised, kRaised, kRaised}, {7, 10, 6, 255, 12}},
        {11, {3, 3, 3, 3, 3}, {kNormal, kNormal, kNormal, kNormal, kNormal}, {3, 3, 3, 3, 3}},
        {12, {4, 4, 4, 4, 4}, {kRaised, kRaised, kRaised, kRaised, kRaised}, {7, 7, 6, 6, 6}},
    };
    BytePatches patches;
    for (const Case& c : cases)
        for (int g = 0; g < 5; ++g)
            patches[UnitOffset(c.record, kAttackLevel + g)] = c.levels[static_cast<std::size_t>(g)];
    Open(patches);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Click(c.record);   // rows 0..29 are records 0..29
        EXPECT_EQ(CheckedColumns(), c.columns);
        Click(c.record);   // the row shown: stored and shown again
        EXPECT_EQ(StoredLevels(c.record), c.stored);
    }
}

TEST_F(BattleUnitDlgTest, AnUnusualLevelChangesWhenTheUserChangesItsGroup)
{
    // Record 4 gets an agility of 10 and a defence of 20, both shown in the raised column.
    Open({{UnitOffset(4, kAgilityLevel), 10}, {UnitOffset(4, kDefenceLevel), 20}});
    Click(4);
    // Moving agility to normal makes the store write 3 instead of 10.
    ClickButton(Radio(3, kNormal));
    ClickButton(Radio(1, kReduced));
    ClickButton(Radio(1, kRaised));   // and back: the group shows what it showed
    Click(4);
    EXPECT_EQ(m_battle.GetUnitAgilityLevel(4), 3);
    // Defence went back to the column it showed, so its value of 20 survives the store.
    EXPECT_EQ(m_battle.GetUnitDefenceLevel(4), 20);
    ClickButton(Radio(3, kRaised));
    Click(4);
    // Moving agility to raised makes the store write 6, the raised value for that group.
    EXPECT_EQ(m_battle.GetUnitAgilityLevel(4), 6);
}

TEST_F(BattleUnitDlgTest, RaiseButtonsCheckOneColumnInEveryGroup)
{
    struct Case {
        int button;
        int column;
        std::array<int, 5> stored;
    };
    const Case cases[] = {
        {1170, kReduced, {0, 0, 0, 0, 0}}, {1171, kNormal, {3, 3, 3, 3, 3}}, {1172, kRaised, {7, 7, 6, 6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Open();   // record 4: levels 0, 7, 4, 10, 3
        Click(4);
        Press(c.button);
        EXPECT_EQ(CheckedColumns(), (std::array<int, 5>{c.column, c.column, c.column, c.column, c.column}));
        Press(kOk);
        EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
        // The first click stored record 0 as it stood, and OK stored record 4, so the expected
        // file is both plain stores with record 4's five level bytes replaced.
        BytePatches expected = PlainUnitStore(m_loaded, 0);
        Merge(expected, PlainUnitStore(m_loaded, 4));
        for (int g = 0; g < 5; ++g)
            expected[UnitOffset(4, kAttackLevel + g)] = c.stored[static_cast<std::size_t>(g)];
        ExpectSaved(expected);
    }
}

// ---- storing a unit ---------------------------------------------------------------

TEST_F(BattleUnitDlgTest, SwitchingUnitsStoresTheUnitShownAndRebuildsItsRow)
{
    Open();
    Click(1);   // record 1: not acted
    TypeInto(Edit(kHpEdit), QStringLiteral("10"));
    TypeInto(Edit(kMpEdit), QStringLiteral("5"));
    // Ticks the acted box, which the store writes as action state 6.
    ClickButton(Check(kActed));
    Click(4);

    EXPECT_EQ(m_list->Text(1, 2), QStringLiteral("10"));
    EXPECT_EQ(m_list->Text(1, 3), QStringLiteral("5"));
    EXPECT_EQ(m_list->Text(1, 4), QStringLiteral("X"));
    EXPECT_EQ(m_list->Text(1, 0), QString::fromUtf8(GetUnitName(1)));
    EXPECT_EQ(m_list->SelectedRows(), QList<int>{4});
    EXPECT_EQ(m_dialog->GetUnitRow(), 4);
    EXPECT_EQ(m_dialog->GetUnitSlot(), 4);
    EXPECT_EQ(Edit(kName)->text(), QString::fromUtf8(GetUnitName(4)));

    // Record 0 was stored by the first click and record 1 by the click on row 4. Record 4 is still
    // only shown, so it adds nothing to the file.
    BytePatches expected = PlainUnitStore(m_loaded, 0);
    Merge(expected, PlainUnitStore(m_loaded, 1));
    PatchInt16(expected, UnitOffset(1, kHp), 10);
    PatchInt16(expected, UnitOffset(1, kMp), 5);
    expected[UnitOffset(1, kAction)] = 6;
    ExpectSaved(expected);
}

TEST_F(BattleUnitDlgTest, ClickingTheRowShownStoresItAndLeavesNoRowSelected)
{
    Open();
    Click(1);
    TypeInto(Edit(kHpEdit), QStringLiteral("11"));
    // Clicking the row that is already shown stores it and shows it again, and clears the
    // selection.
    Click(1);
    EXPECT_TRUE(m_list->SelectedRows().isEmpty());
    EXPECT_EQ(m_list->Text(1, 2), QStringLiteral("11"));
    EXPECT_EQ(m_dialog->GetUnitRow(), 1);
    EXPECT_EQ(Edit(kHpEdit)->text(), QStringLiteral("11"));
    EXPECT_EQ(m_battle.GetUnitHp(1), 11);
}

TEST_F(BattleUnitDlgTest, TheFirstClickStoresTheUnitShownAtOpening)
{
    Open();
    // Before any click, the edits belong to record 0, so this HP goes to record 0 when another row
    // is clicked.
    TypeInto(Edit(kHpEdit), QStringLiteral("3"));
    Click(5);
    EXPECT_EQ(m_battle.GetUnitHp(0), 3);
    EXPECT_EQ(m_list->Text(0, 2), QStringLiteral("3"));
    EXPECT_EQ(m_list->SelectedRows(), QList<int>{5});
    BytePatches expected = PlainUnitStore(m_loaded, 0);
    PatchInt16(expected, UnitOffset(0, kHp), 3);
    ExpectSaved(expected);
}

TEST_F(BattleUnitDlgTest, HpAndMpAreCappedAtTheOfficersFullValuesOnly)
{
    Open();
    const int fullHp = theSlotFile.GetOfficerHp(1);
    const int fullMp = theSlotFile.GetOfficerMp(1);
    struct Case {
        int edit;
        QString typed;
        int stored;
    };
    // Only values above the full value are capped: 9999 becomes the full value, -5 is kept, text
    // without leading digits stores 0, and 12abc stores its leading 12.
    const Case cases[] = {
        {kHpEdit, "9999", fullHp},
        {kHpEdit, QString::number(fullHp), fullHp},
        {kHpEdit, QString::number(fullHp - 1), fullHp - 1},
        {kHpEdit, "-5", -5},
        {kHpEdit, "abc", 0},
        {kHpEdit, "", 0},
        {kHpEdit, "12abc", 12},
        {kMpEdit, "9999", fullMp},
        {kMpEdit, QString::number(fullMp), fullMp},
        {kMpEdit, "0", 0},
    };
    Click(1);
    // Each case is stored by clicking row 1 again, which keeps record 1 shown for the next case.
    for (const Case& c : cases) {
        TypeInto(Edit(c.edit), c.typed);
        Click(1);
        EXPECT_EQ(c.edit == kHpEdit ? m_battle.GetUnitHp(1) : m_battle.GetUnitMp(1), c.stored)
            << c.edit << " " << c.typed.toStdString();
    }

    Press(kMaxHp);
    EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(fullHp));
    Press(kMaxMp);
    EXPECT_EQ(Edit(kMpEdit)->text(), QString::number(fullMp));
    // 9999 typed after the Max button is capped again when OK stores record 1.
    TypeInto(Edit(kHpEdit), QStringLiteral("9999"));
    Press(kOk);
    // Record 0 comes from the first click and record 1 from OK, holding the capped full HP and the
    // full MP set by the Max button.
    BytePatches expected = PlainUnitStore(m_loaded, 0);
    Merge(expected, PlainUnitStore(m_loaded, 1));
    PatchInt16(expected, UnitOffset(1, kHp), fullHp);
    PatchInt16(expected, UnitOffset(1, kMp), fullMp);
    ExpectSaved(expected);
}

TEST_F(BattleUnitDlgTest, AilmentsAreStoredAsTheSumOfTheTicks)
{
    struct Case {
        std::vector<int> ticked;
        int stored;
    };
    // The stored status is the sum of the ticked boxes, so all four give 30; bit 1, which no box
    // shows, is never written.
    const Case cases[] = {{{}, 0},          {{kPoison}, 16}, {{kConfused, kPoison}, 24},
                          {{kImmobile}, 2}, {{kSealed}, 4},  {{kPoison, kConfused, kSealed, kImmobile}, 30}};
    Open();
    Click(2);   // status 1: a bit the store clears
    for (const Case& c : cases) {
        for (int box : {kPoison, kConfused, kSealed, kImmobile}) {
            const bool want = std::find(c.ticked.begin(), c.ticked.end(), box) != c.ticked.end();
            // A box is clicked only when its state differs, so each case starts from the ticks the
            // previous case left.
            if (Check(box)->isChecked() != want)
                ClickButton(Check(box));
        }
        Click(2);
        EXPECT_EQ(m_battle.GetUnitStatus(2), c.stored);
    }
}

TEST_F(BattleUnitDlgTest, AStoreWritesTheActionStateAsSixOrZero)
{
    Open();
    Click(6);   // action state 8
    Click(8);   // stores record 6; record 8 has action state 1
    Click(6);   // stores record 8
    // The store writes 0 for a unit that has not acted and 6 for one that has, whatever value (8
    // or 1) was read.
    EXPECT_EQ(m_battle.GetUnitActionState(6), 0);
    EXPECT_EQ(m_battle.GetUnitActionState(8), 6);
    Press(kOk);
    // Records 0, 6 and 8 were each stored: 0 by the first click, 8 by the last click, and 6 both
    // by the second click and again by OK.
    BytePatches expected = PlainUnitStore(m_loaded, 0);
    Merge(expected, PlainUnitStore(m_loaded, 6));
    Merge(expected, PlainUnitStore(m_loaded, 8));
    // These check that PlainUnitStore's bytes agree with the action states read back above.
    EXPECT_EQ(expected[UnitOffset(6, kAction)], 0);
    EXPECT_EQ(expected[UnitOffset(8, kAction)], 6);
    // A plain store of record 3 (status 31) writes 30.
    EXPECT_EQ(PlainUnitStore(m_loaded, 3)[UnitOffset(3, kStatus)], 30);
    ExpectSaved(expected);
}

TEST_F(BattleUnitDlgTest, ClosingDropsOnlyTheUnitShown)
{
    enum How { kCloseButton, kEscape, kEnter, kOkButton };
    for (How how : {kCloseButton, kEscape, kEnter, kOkButton}) {
        SCOPED_TRACE(how);
        Open();
        Click(1);
        TypeInto(Edit(kHpEdit), QStringLiteral("1"));
        // Clicking row 2 stores record 1 with HP 1 before the second value is typed.
        Click(2);
        TypeInto(Edit(kHpEdit), QStringLiteral("2"));
        switch (how) {
        case kCloseButton:
            Press(kClose);
            break;
        case kEscape:
            QTest::keyClick(Edit(kHpEdit), Qt::Key_Escape);
            break;
        case kEnter:
            QTest::keyClick(Edit(kHpEdit), Qt::Key_Return);
            break;
        case kOkButton:
            Press(kOk);
            break;
        }
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->result(), how == kOkButton ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(m_battle.GetUnitHp(1), 1);
        // Only OK stores the shown record 2; the close button, Escape and Enter all reject the
        // dialog and drop its HP of 2.
        EXPECT_EQ(m_battle.GetUnitHp(2) == 2, how == kOkButton);
    }
}

// ---- records that are not what they should be ---------------------------------------

TEST_F(BattleUnitDlgTest, EachOfTwoRowsWithTheSameIdKeepsItsOwnRecord)
{
    Open();
    // The test needs the two records to differ, or a write to the wrong record would go unseen.
    ASSERT_NE(m_battle.GetUnitHp(35), m_battle.GetUnitHp(5));
    Click(30);   // record 35, the second record of unit 12
    EXPECT_EQ(m_dialog->GetUnitSlot(), 35);
    EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(m_battle.GetUnitHp(35)));
    TypeInto(Edit(kHpEdit), QStringLiteral("2"));
    const int hpOf5 = m_battle.GetUnitHp(5);
    Click(5);   // record 5, the first
    // Only record 35 takes the typed HP, even though record 5 carries the same unit id.
    EXPECT_EQ(m_battle.GetUnitHp(35), 2);
    EXPECT_EQ(m_battle.GetUnitHp(5), hpOf5);
    EXPECT_EQ(m_list->Text(30, 2), QStringLiteral("2"));
    EXPECT_EQ(m_dialog->GetUnitSlot(), 5);
    EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(hpOf5));
}

TEST_F(BattleUnitDlgTest, AUnitIsAddressedByItsSlotOnlyWhereThatRecordExists)
{
    struct Case {
        int slotByte;   // the Slot byte of record 3
        int record;     // the record the dialog reads and writes
    };
    // A slot byte below 150 makes the dialog read and write that record, while 150, 200 and 255
    // fall back to record 3, the row's own record.
    const Case cases[] = {{3, 3}, {7, 7}, {149, 149}, {150, 3}, {200, 3}, {255, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slotByte);
        Open({{UnitOffset(3, kSlot), c.slotByte}});
        Click(3);
        EXPECT_EQ(m_dialog->GetUnitSlot(), c.record);
        EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(m_battle.GetUnitHp(c.record)));
        TypeInto(Edit(kHpEdit), QStringLiteral("4"));
        Press(kOk);
        EXPECT_EQ(m_battle.GetUnitHp(c.record), 4);
        // The file is compared only when record 3 was written, since the other cases put HP 4 into
        // a different record.
        if (c.record == 3) {
            BytePatches expected = PlainUnitStore(m_loaded, 0);
            Merge(expected, PlainUnitStore(m_loaded, 3));
            PatchInt16(expected, UnitOffset(3, kHp), 4);
            ExpectSaved(expected);
        }
    }
}

TEST_F(BattleUnitDlgTest, ARecordZeroWithoutAUnitOpensAnEmptyDisabledView)
{
    // Ids of -1, 200 and above, and -300 all keep record 0 out of the list.
    for (int id : {-1, 200, 250, -300}) {
        SCOPED_TRACE(id);
        BytePatches patches;
        PatchInt16(patches, UnitOffset(0, kId), id);
        Open(patches);
        // Without record 0 there are 32 rows, and row 0 is record 1.
        EXPECT_EQ(m_list->RowCount(), int(kRowRecords.size()) - 1);
        EXPECT_EQ(m_dialog->GetUnitSlot(), -1);
        for (int edit : {kName, kHpEdit, kMpEdit}) {
            EXPECT_TRUE(Edit(edit)->text().isEmpty()) << edit;
            EXPECT_FALSE(Edit(edit)->isEnabled()) << edit;
        }
        EXPECT_TRUE(Ctl<QLabel>(kFullHp)->text().isEmpty());
        // Every editing control is disabled in the empty view, but OK stays enabled.
        for (int control : {kMaxHp, kMaxMp, 1170, 1171, 1172, kActed, kPoison, 1161, 1162})
            EXPECT_FALSE(Ctl(control)->isEnabled()) << control;
        EXPECT_EQ(CheckedColumns(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
        EXPECT_TRUE(Ctl(kOk)->isEnabled());

        // The first click stores nothing and brings the view to life.
        Click(0);   // record 1
        EXPECT_TRUE(Edit(kHpEdit)->isEnabled());
        EXPECT_EQ(Edit(kName)->text(), QString::fromUtf8(GetUnitName(1)));
        Press(kOk);
        // The empty view stores nothing for record 0, so only record 1 (stored by OK) changes in
        // the file.
        ExpectSaved(PlainUnitStore(m_loaded, 1));
    }
}

TEST_F(BattleUnitDlgTest, OkWithoutAUnitStoresNothing)
{
    BytePatches patches;
    PatchInt16(patches, UnitOffset(0, kId), -1);
    Open(patches);
    Press(kOk);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // OK still accepts the dialog, and the saved file matches the loaded one byte for byte.
    ExpectSaved({});
}

}   // namespace
