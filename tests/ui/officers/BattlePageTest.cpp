// The battle status page through the real main window: its view in each
// battle phase, what it shows of a battle, and the bytes its stores write
// into the battle file and the slot file on disk.
#include <QApplication>
#include <QDialog>
#include <QToolButton>

#include "model/NameTables.h"
#include "model/SafeWriteTesting.h"
#include "officers/BattlePage.h"
#include "officers/BattleUnitDlg.h"
#include "ui/officers/OfficerUi.h"
#include "widgets/ReportList.h"

namespace {

// The tab index OpenOnTab gets for the battle page.
constexpr int kBattleTab = 4;
// The battle files of slots 2 and 6.
const QString kBattle2 = QStringLiteral("SV02S.E5S");
const QString kBattle6 = QStringLiteral("SV06S.E5S");
// The note shown for a slot that is not in battle.
const QString kNotInBattle = QStringLiteral("전투중이 아닙니다. \n\n전투중 세이브파일만 편집가능합니다.");

constexpr int kTurnLimitEdit = 1106, kTurnEdit = 1105, kTurnUpDown = 1104;
constexpr int kSeasonList = 1111, kWeatherList = 1112, kDetailButton = 1125;
constexpr int kLoadedUnitsEdit = 1205, kUnitsEdit = 1202, kUnitsUpDown = 1203;
constexpr int kNote = 1200;

// Battle header bytes.
constexpr int kCurrentTurn = 2, kTurnIndex = 37, kSeason = 44, kWeather = 45;
// An offset in the slot's D file (SV01D.E5S below), not in the battle file.
constexpr int kDeployableUnits = 65;

// Controls shown only in the battle view; the next group is shown only in the preparation view.
const int kBattleGroup[] = {1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1125};
const int kPreparationGroup[] = {1201, 1202, 1203, 1204, 1205};

QStringList Entries(const CDropList* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Season s owns six weather names at WeatherName[s * 6] to WeatherName[s * 6 + 5]; season 3 gives
// entries 18 to 23.
QStringList WeatherRow(int season)
{
    QStringList texts;
    for (int w = 0; w < 6; ++w)
        texts << QString::fromUtf8(WeatherName[static_cast<std::size_t>(season * 6 + w)]);
    return texts;
}

class BattlePageTest : public OfficerUiTest {
protected:
    // Opens the slot with the battle tab current.
    void Open(int slot) { OpenOnTab(slot, kBattleTab); }

    CBattlePage* Page() { return Tabs().m_battlePage; }
    CNumericEdit* Edit(int id) { return Control<CNumericEdit>(Page(), id); }
    CDropList* List(int id) { return Control<CDropList>(Page(), id); }

    // isVisible is true only when the control and all its parents are shown, so this reads what
    // the user sees.
    bool Shown(int id) { return Control<QWidget>(Page(), id)->isVisible(); }
};

// ---- the view by battle phase ------------------------------------------------------

TEST_F(BattlePageTest, EachPhaseShowsItsOwnView)
{
    // kUnreadable is a battle whose battle file cannot be read.
    enum View { kNone, kPreparation, kBattle, kUnreadable };
    struct Case {
        int slot;
        View view;
    };
    // Loaded one after the other, so that every view also replaces another.
    const Case cases[] = {{0, kNone},       {1, kPreparation}, {2, kBattle},      {3, kNone}, {8, kNone},
                          {5, kUnreadable}, {6, kBattle},      {1, kPreparation}, {3, kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        Open(c.slot);
        // Every phase uses the same page template, 135.
        EXPECT_EQ(Page()->property("templateId").toInt(), 135);
        for (int id : kBattleGroup)
            EXPECT_EQ(Shown(id), c.view == kBattle) << id;
        for (int id : kPreparationGroup)
            EXPECT_EQ(Shown(id), c.view == kPreparation) << id;
        EXPECT_EQ(Shown(kNote), c.view == kNone || c.view == kUnreadable);
        const QString note = Control<QLabel>(Page(), kNote)->text();
        if (c.view == kNone) {
            EXPECT_EQ(note, kNotInBattle);
        } else if (c.view == kUnreadable) {
            EXPECT_EQ(note, QStringLiteral("SV05S.E5S 파일을 읽을 수 없습니다.\n\n이 전투는 편집할 수 없습니다."));
        }
        // Only the battle view has a loaded battle file; the preparation view loads none.
        EXPECT_EQ(Page()->GetBattleFile().IsLoaded(), c.view == kBattle);
    }
    // Refreshing plays nothing: only Open's cue, once per open.
    EXPECT_EQ(m_prompts.Sounds(), std::vector<int>(std::size(cases), 162));
}

TEST_F(BattlePageTest, TheBattleViewShowsTurnSeasonAndWeather)
{
    // Opened while the battle tab is shown: a refresh moves the focus only
    // on a page that is shown.
    Open(3);
    Open(2);   // turn 25 of 25, season 1, weather 4
    EXPECT_EQ(Edit(kTurnLimitEdit)->text(), QStringLiteral("25"));
    EXPECT_TRUE(Edit(kTurnLimitEdit)->isReadOnly());
    EXPECT_EQ(Edit(kTurnEdit)->text(), QStringLiteral("25"));
    // The turn edit takes the focus on refresh.
    EXPECT_EQ(QApplication::focusWidget(), Edit(kTurnEdit));
    CUpDown* upDown = Control<CUpDown>(Page(), kTurnUpDown);
    EXPECT_EQ(upDown->Lower(), 1);
    // The upper bound is the turn limit, 25.
    EXPECT_EQ(upDown->Upper(), 25);

    EXPECT_EQ(Entries(List(kSeasonList)), (QStringList{"봄-가을", "아주맑음", "장마", "맑은겨울", "흐린겨울"}));
    EXPECT_EQ(List(kSeasonList)->Selection(), 1);
    EXPECT_EQ(Entries(List(kWeatherList)), (QStringList{"맑음", "맑음", "맑음", "맑음", "흐림", "비 "}));
    // Entry 4 is the stored weather.
    EXPECT_EQ(List(kWeatherList)->Selection(), 4);

    // Arrows wrap: up at the turn limit gives turn 1.
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Edit(kTurnEdit)->text(), QStringLiteral("1"));
}

TEST_F(BattlePageTest, OpeningAndSavingWithoutEditsChangesNoBattleByte)
{
    // Both battle slots are opened and saved without an edit.
    for (int slot : {2, 6}) {
        Open(slot);
        Save();
    }
    ExpectFile(kBattle2, {});
    ExpectFile(kBattle6, {});
}

// ---- the turn ---------------------------------------------------------------------

TEST_F(BattlePageTest, TheTurnStoreWritesBothTurnBytes)
{
    struct Case {
        const char* typed;
        int turnIndex;
        int currentTurn;
    };
    // The turn byte is the typed value's low byte and the index is that minus one, both wrapped to
    // a byte: "300" gives 300 - 256 = 44 and 43, "0" gives 0 and 255.
    const Case cases[] = {{"1", 0, 1}, {"7", 6, 7}, {"0", 255, 0}, {"300", 43, 44}, {"25", 24, 25}};
    SaveUneditedAsReference(2, kBattleTab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open(2);
        TypeInto(Edit(kTurnEdit), QString::fromUtf8(c.typed));
        // Nothing reaches the battle state before the save.
        EXPECT_EQ(Page()->GetBattleFile().GetTurnNumber(), 25);
        Save();
        // The turn limit at byte 38 is never written.
        ExpectFile(kBattle2, {{kTurnIndex, c.turnIndex}, {kCurrentTurn, c.currentTurn}});
        // The slot's D file is untouched by a turn change.
        ExpectFile(QStringLiteral("SV02D.E5S"), {});
        // Each case is compared against the fixture, so the fixture is put back.
        RestoreFixture(kBattle2);
    }
}

// ---- season and weather ----------------------------------------------------------

TEST_F(BattlePageTest, PickingASeasonRefillsTheWeatherAtTheStoredWeather)
{
    Open(2);   // stored weather 4
    for (int season : {4, 0, 2, 3, 1}) {
        SCOPED_TRACE(season);
        // Moving off the stored weather first shows that the refill selects the stored 4, not the
        // last pick.
        PickEntry(List(kWeatherList), 1);   // another entry than the stored one
        PickEntry(List(kSeasonList), season);
        EXPECT_EQ(Entries(List(kWeatherList)), WeatherRow(season));
        EXPECT_EQ(List(kWeatherList)->Selection(), 4);
    }
    PickEntry(List(kSeasonList), 4);
    // Season 4's entry 4.
    EXPECT_EQ(List(kWeatherList)->currentText(), QStringLiteral("눈 "));
    Save();
    // The weather byte keeps its stored 4, so only the season byte changes.
    ExpectFile(kBattle2, {{kSeason, 4}});
}

TEST_F(BattlePageTest, APickedWeatherIsStored)
{
    Open(2);
    PickEntry(List(kSeasonList), 2);
    PickEntry(List(kWeatherList), 5);
    Save();
    ExpectFile(kBattle2, {{kSeason, 2}, {kWeather, 5}});
}

TEST_F(BattlePageTest, ASeasonAndWeatherOutsideTheTablesStayUntilPicked)
{
    Open(6);   // season 6, weather 7
    // Season 6 has no entry, so nothing is selected and no weather list is filled.
    EXPECT_EQ(List(kSeasonList)->Selection(), -1);
    EXPECT_EQ(List(kWeatherList)->count(), 0);
    EXPECT_EQ(List(kWeatherList)->Selection(), -1);
    Save();
    // Out-of-table values that were never picked are written back unchanged.
    ExpectFile(kBattle6, {});

    PickEntry(List(kSeasonList), 3);
    EXPECT_EQ(Entries(List(kWeatherList)), WeatherRow(3));
    EXPECT_EQ(List(kWeatherList)->Selection(), -1);   // the stored weather 7 has no entry
    Save();
    // The weather byte 7 still stands, since no weather was picked.
    ExpectFile(kBattle6, {{kSeason, 3}});

    PickEntry(List(kWeatherList), 2);
    Save();
    ExpectFile(kBattle6, {{kSeason, 3}, {kWeather, 2}});
}

// ---- battle preparation ------------------------------------------------------------

TEST_F(BattlePageTest, ThePreparationStoreWritesTheDeployableUnits)
{
    struct Case {
        const char* typed;
        int stored;
    };
    // Typing is not held to the arrows' range of 1 to 15: "300" is stored as its low byte, 44.
    const Case cases[] = {{"12", 12}, {"1", 1}, {"300", 44}, {"6", 6}};
    SaveUneditedAsReference(1, kBattleTab);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Open(1);   // 6 deployable units
        // Both edits start at the file's 6.
        EXPECT_EQ(Edit(kLoadedUnitsEdit)->text(), QStringLiteral("6"));
        EXPECT_EQ(Edit(kUnitsEdit)->text(), QStringLiteral("6"));
        EXPECT_TRUE(Edit(kLoadedUnitsEdit)->isReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), Edit(kUnitsEdit));
        TypeInto(Edit(kUnitsEdit), QString::fromUtf8(c.typed));
        Save();
        // The read-only edit keeps the loaded value after Save.
        EXPECT_EQ(Edit(kLoadedUnitsEdit)->text(), QStringLiteral("6"));
        ExpectFile(QStringLiteral("SV01D.E5S"), {{kDeployableUnits, c.stored}});
        RestoreFixture(QStringLiteral("SV01D.E5S"));
    }
    // Preparation never reads or writes a battle file.
    EXPECT_FALSE(QFile::exists(PathOf("SV01S.E5S")));
    ExpectFile(kBattle2, {});
    ExpectFile(kBattle6, {});
}

TEST_F(BattlePageTest, TheDeployableUnitArrowsStopAtOneAndFifteen)
{
    Open(1);
    CUpDown* upDown = Control<CUpDown>(Page(), kUnitsUpDown);
    EXPECT_EQ(upDown->Lower(), 1);
    EXPECT_EQ(upDown->Upper(), 15);
    TypeInto(Edit(kUnitsEdit), QStringLiteral("15"));
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    // Unlike the turn arrows, these stop at their bounds instead of wrapping.
    EXPECT_EQ(Edit(kUnitsEdit)->text(), QStringLiteral("15"));
    TypeInto(Edit(kUnitsEdit), QStringLiteral("1"));
    QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
    EXPECT_EQ(Edit(kUnitsEdit)->text(), QStringLiteral("1"));
}

// ---- a battle file that cannot be read ---------------------------------------------

TEST_F(BattlePageTest, AnUnreadableBattleFileIsNeverWrittenWithAnotherSlotsBattle)
{
    SaveUneditedAsReference(5, kBattleTab);
    Open(2);
    // An unsaved edit in slot 2, before slot 5 replaces it.
    TypeInto(Edit(kTurnEdit), QStringLiteral("1"));
    Open(5);   // its battle file SV05S.E5S is missing
    EXPECT_FALSE(Shown(kDetailButton));
    Save();
    // No battle file is created for slot 5, and slot 2's turn edit is written to neither file.
    EXPECT_FALSE(QFile::exists(PathOf("SV05S.E5S")));
    ExpectFile(kBattle2, {});
    // Slot 5's own file saves unchanged.
    ExpectFile(QStringLiteral("SV05D.E5S"), {});
}

TEST_F(BattlePageTest, AShortBattleFileIsReportedAndLeftAlone)
{
    QFile::resize(PathOf(kBattle2), 5000);   // shorter than a battle file's head
    const QByteArray shortFile = DiskBytes(kBattle2);
    Open(2);
    EXPECT_FALSE(Shown(kDetailButton));
    // The note names the file that could not be read.
    EXPECT_TRUE(Control<QLabel>(Page(), kNote)->text().startsWith(QStringLiteral("SV02S.E5S ")));
    Save();
    // Save leaves the short file's bytes as they were.
    EXPECT_EQ(DiskBytes(kBattle2), shortFile);
}

TEST_F(BattlePageTest, AFailedBattleWriteIsReportedAndLosesNothing)
{
    Open(2);
    TypeInto(Edit(kTurnEdit), QStringLiteral("1"));
    FailWritesAfterForTesting(100);
    m_frame->m_actSave->trigger();
    // Set back to -1 right after the save, before the checks.
    FailWritesAfterForTesting(-1);
    const QString report = m_prompts.MessageTexts().last();
    EXPECT_NE(report, QStringLiteral("저장되었습니다."));
    // The report names the battle file that failed.
    EXPECT_TRUE(report.contains(QStringLiteral("SV02S.E5S"))) << report.toStdString();
    // The battle file keeps its fixture bytes.
    ExpectFile(kBattle2, {});
}

// ---- the way into the battle unit dialog --------------------------------------------

TEST_F(BattlePageTest, UnitsStoredBeforeCloseAreWrittenByTheNextSave)
{
    Open(2);
    const QByteArray fixture = FixtureBytes(kBattle2);
    m_prompts.OnNextModal([](QDialog& dialog) {
        auto* list = FindControl<CReportList>(&dialog, 1190);
        ClickRow(list, 1);   // stores the unit shown at opening (record 0)
        TypeInto(FindControl<CNumericEdit>(&dialog, 1131), QStringLiteral("1"));
        ClickRow(list, 2);   // stores record 1
        TypeInto(FindControl<CNumericEdit>(&dialog, 1131), QStringLiteral("2"));
        ClickButton(FindControl<QPushButton>(&dialog, 2));   // 닫기: record 2 is not stored
    });
    ClickButton(Control<QPushButton>(Page(), kDetailButton));
    // Open's 137 and the unit dialog's 164, and the queued answer was used up.
    ASSERT_EQ(m_prompts.Modals(), (std::vector<int>{137, 164}));
    EXPECT_EQ(m_prompts.PendingModals(), 0);
    // The page is not refreshed: its controls still show what they did.
    EXPECT_EQ(Edit(kTurnEdit)->text(), QStringLiteral("25"));

    Save();
    // Record 0 was stored untouched and record 1 with the hp of 1 typed while it was shown; the 2
    // typed for record 2 is lost with 닫기.
    BytePatches expected = PlainUnitStore(fixture, 0);
    Merge(expected, PlainUnitStore(fixture, 1));
    PatchInt16(expected, UnitOffset(1, unit_field::kHp), 1);
    ExpectFile(kBattle2, expected);
}

TEST_F(BattlePageTest, OpeningASlotAgainDropsUnitsStoredButNotSaved)
{
    Open(2);
    m_prompts.OnNextModal([](QDialog& dialog) {
        ClickRow(FindControl<CReportList>(&dialog, 1190), 3);
        TypeInto(FindControl<CNumericEdit>(&dialog, 1131), QStringLiteral("1"));
        ClickButton(FindControl<QPushButton>(&dialog, 1));   // 확인
    });
    ClickButton(Control<QPushButton>(Page(), kDetailButton));
    // 확인 stores unit 3's hp of 1 in the battle state in memory.
    EXPECT_EQ(Page()->GetBattleFile().GetUnitHp(3), 1);
    Open(2);
    // Opening the slot again rereads the file and drops that stored value.
    EXPECT_NE(Page()->GetBattleFile().GetUnitHp(3), 1);
    Save();
    // The battle file stays as the fixture.
    ExpectFile(kBattle2, {});
}

}   // namespace
