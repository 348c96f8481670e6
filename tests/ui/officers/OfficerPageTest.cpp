// The officer page through the real main window: what a show puts into the
// controls, the rules that run on texts and picks, the slider binding, and
// the bytes a store writes into the slot file on disk.
#include <QApplication>
#include <QToolButton>

#include <utility>
#include <vector>

#include "model/NameTables.h"
#include "officers/OfficerPage.h"
#include "ui/officers/OfficerUi.h"

namespace {

using namespace officer_field;

constexpr int kOfficerTab = 3;
const QString kSlot0 = QStringLiteral("SV00D.E5S");

// The control ids below are used only as given; any that are not named here are written as literal
// numbers in the tests.
constexpr int kOfficerList = 1027, kUnitClassList = 1028, kWeaponList = 1029, kArmourList = 1030, kAccessoryList = 1031;
constexpr int kLevelEdit = 11001, kExpEdit = 11000, kHpEdit = 11002, kMpEdit = 11003;
constexpr int kAttackEdit = 11004, kDefenceEdit = 11005, kForceEdit = 11009, kCommandEdit = 11010,
              kIntelligenceEdit = 11011, kLuckEdit = 11013;
constexpr int kWeaponLv = 11014, kArmourLv = 11015, kWeaponExp = 11016, kArmourExp = 11017;
constexpr int kPrevButton = 11031, kNextButton = 1003;

class OfficerPageTest : public OfficerUiTest {
protected:
    // Slot 0 opened on the officer tab.
    void Open(int slot = 0) { OpenOnTab(slot, kOfficerTab); }

    // Every accessor reaches the page through the main window's tabs, so each call sees whatever
    // page the window holds at that moment, including after a reopen.
    COfficerPage* Page() { return Tabs().m_officerPage; }
    CNumericEdit* Edit(int id) { return Control<CNumericEdit>(Page(), id); }
    CDropList* List(int id) { return Control<CDropList>(Page(), id); }
    QPushButton* Button(int id) { return Control<QPushButton>(Page(), id); }
    CNiceSliderCtrl* Slider() { return Control<CNiceSliderCtrl>(Page(), 11030); }

    void ShowOfficer(int officer)
    {
        PickEntry(List(kOfficerList), officer);
        ASSERT_EQ(Page()->GetOfficer(), officer);
    }

    // A click into the edit, as a user gives it the focus.
    void ClickInto(int id)
    {
        QTest::mouseClick(Edit(id), Qt::LeftButton);
        QApplication::processEvents();
    }

    // A press and release on the slider at fraction f of its channel; the
    // posted notices are delivered before returning.
    void DragSliderTo(double f)
    {
        CNiceSliderCtrl* slider = Slider();
        const QRect channel = slider->ChannelRect();
        // The x coordinate runs linearly from the channel's left edge to its right edge, and int()
        // truncates it. For a channel from 10 to 210, f = 0.5 gives x = 110, f = 0.0 gives 10 and
        // f = 1.0 gives 210.
        const QPoint at(channel.left() + int(f * (channel.right() - channel.left())), channel.center().y());
        QTest::mousePress(slider, Qt::LeftButton, {}, at);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // The quint8 cast reads the fixture byte as 0..255, so a stored 200 compares as 200 and not as
    // a negative char.
    int FixtureByte(int offset) { return quint8(FixtureBytes(kSlot0)[offset]); }
};

// ---- what a show puts into the controls --------------------------------------

TEST_F(OfficerPageTest, OpeningShowsOfficerZeroAndPlaysNothing)
{
    Open();
    EXPECT_EQ(Page()->property("templateId").toInt(), 134);
    EXPECT_EQ(Page()->GetOfficer(), 0);
    EXPECT_EQ(List(kOfficerList)->Selection(), 0);
    // Only Open's own cue: a show selects by program, which is no user's pick.
    EXPECT_EQ(m_prompts.Sounds(), std::vector<int>{162});
    // The 174 entries are indices 0..173, and 173 is also the last officer used by the step-button
    // ends.
    EXPECT_EQ(List(kOfficerList)->count(), 174);
    // The last entry's text must match the name table, decoded as UTF-8.
    EXPECT_EQ(List(kOfficerList)->itemText(173), QString::fromUtf8(GetOfficerName(173)));
    EXPECT_EQ(List(kUnitClassList)->count(), 53);
    // The list sizes show one trailing "없음" entry each: weapon entries 0..37 plus 38, armour 0..14
    // plus 15, and accessory 0..33 plus 34.
    EXPECT_EQ(List(kWeaponList)->count(), 39);
    // The comparison is exact, so the trailing space in this entry's text is part of what is
    // checked.
    EXPECT_EQ(List(kWeaponList)->itemText(20), QStringLiteral("철보검 "));
    EXPECT_EQ(List(kWeaponList)->itemText(38), QStringLiteral("없음"));
    EXPECT_EQ(List(kArmourList)->count(), 16);
    EXPECT_EQ(List(kArmourList)->itemText(0), QStringLiteral("가죽갑옷"));
    EXPECT_EQ(List(kArmourList)->itemText(15), QStringLiteral("없음"));
    EXPECT_EQ(List(kAccessoryList)->count(), 35);
    EXPECT_EQ(List(kAccessoryList)->itemText(33), QStringLiteral("백호보옥"));
    EXPECT_EQ(List(kAccessoryList)->itemText(34), QStringLiteral("없음"));
}

TEST_F(OfficerPageTest, ShowPutsEveryFieldOfTheRecordIntoTheControls)
{
    Open();
    // 0: level 50; 1: no equipment; 2: codes outside their lists (weapon 38,
    // armour 53, accessory 87); 3: unit class 60; 4: full HP 500, MP 250;
    // 10: an ordinary officer.
    for (int officer : {10, 0, 1, 2, 3, 4}) {
        SCOPED_TRACE(officer);
        ShowOfficer(officer);
        // The ten characteristic edits are 11004..11013 in stat order. The first five show the
        // stored byte, and the last five show it doubled, so a stored 3 shows as "6".
        for (int k = 0; k < 10; ++k) {
            const int stat = theSlotFile.GetOfficerStat(officer, k);
            EXPECT_EQ(Edit(11004 + k)->text(), QString::number(k < 5 ? stat : 2 * stat)) << "characteristic " << k;
        }
        EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(theSlotFile.GetOfficerHp(officer)));
        EXPECT_EQ(Edit(kMpEdit)->text(), QString::number(theSlotFile.GetOfficerMp(officer)));
        EXPECT_EQ(Edit(kLevelEdit)->text(), QString::number(theSlotFile.GetOfficerLevel(officer)));
        const auto equipment = theSlotFile.GetOfficerEquipment(officer);
        EXPECT_EQ(Edit(kWeaponLv)->text(), QString::number(equipment[0].Level));
        EXPECT_EQ(Edit(kWeaponExp)->text(), QString::number(equipment[0].Exp));
        EXPECT_EQ(Edit(kArmourLv)->text(), QString::number(equipment[1].Level));
        EXPECT_EQ(Edit(kArmourExp)->text(), QString::number(equipment[1].Exp));
    }

    ShowOfficer(0);
    // Officer 0 is at level 50, so its experience edit shows "-" and is disabled instead of
    // showing a number.
    EXPECT_EQ(Edit(kExpEdit)->text(), QStringLiteral("-"));
    EXPECT_FALSE(Edit(kExpEdit)->isEnabled());

    ShowOfficer(10);
    EXPECT_EQ(Edit(kExpEdit)->text(), QString::number(theSlotFile.GetOfficerExp(10)));
    EXPECT_TRUE(Edit(kExpEdit)->isEnabled());
    const auto equipment = theSlotFile.GetOfficerEquipment(10);
    EXPECT_EQ(List(kWeaponList)->Selection(), equipment[0].Code);
    // Armour entries are the code minus 38, so code 44 selects entry 6. Accessory entries are the
    // code minus 53, with code 255 mapped to the "없음" entry 34.
    EXPECT_EQ(List(kArmourList)->Selection(), equipment[1].Code - 38);
    EXPECT_EQ(List(kAccessoryList)->Selection(), equipment[2].Code == 255 ? 34 : equipment[2].Code - 53);
    EXPECT_EQ(List(kUnitClassList)->Selection(), theSlotFile.GetOfficerUnitClass(10));
    EXPECT_TRUE(Edit(kWeaponLv)->isEnabled());
    // The weapon experience edit is enabled only while the weapon level is below that item's cap.
    EXPECT_EQ(Edit(kWeaponExp)->isEnabled(), equipment[0].Level < ItemLevelCap(equipment[0].Code));

    // No equipment: "없음" everywhere, the level and experience edits off.
    ShowOfficer(1);
    EXPECT_EQ(List(kWeaponList)->Selection(), 38);
    EXPECT_EQ(List(kArmourList)->Selection(), 15);
    EXPECT_EQ(List(kAccessoryList)->Selection(), 34);
    for (int id : {kWeaponLv, kWeaponExp, kArmourLv, kArmourExp})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;

    // Codes outside their lists: no selection, and the edits off too.
    ShowOfficer(2);
    for (int id : {kWeaponList, kArmourList, kAccessoryList})
        EXPECT_EQ(List(id)->Selection(), -1) << id;
    for (int id : {kWeaponLv, kWeaponExp, kArmourLv, kArmourExp})
        EXPECT_FALSE(Edit(id)->isEnabled()) << id;

    ShowOfficer(3);
    // Unit class 60 lies past the 53 entries, so nothing is selected.
    EXPECT_EQ(List(kUnitClassList)->Selection(), -1);

    // The next officer with items turns the edits back on.
    ShowOfficer(10);
    EXPECT_TRUE(Edit(kWeaponLv)->isEnabled());
    EXPECT_TRUE(Edit(kArmourLv)->isEnabled());
}

// ---- the store: clamps and normalisation ---------------------------------------

TEST_F(OfficerPageTest, AnUneditedSaveKeepsEveryOfficerByte)
{
    // Only the byte range [5344, 11740) of each slot file is compared. The slots are reopened and
    // saved without edits, and the range must come back identical to the fixture.
    constexpr int kRecords = 5344, kRecordsEnd = 11740;
    for (int slot : {0, 1, 2, 3, 6, 8}) {
        Open(slot);
        Save();
        const QString name = QString::fromStdString(SlotFileName(slot));
        // On a mismatch, the message lists the differing bytes of the whole file.
        EXPECT_TRUE(DiskBytes(name).mid(kRecords, kRecordsEnd - kRecords)
                    == FixtureBytes(name).mid(kRecords, kRecordsEnd - kRecords))
            << name.toStdString() << ": " << Differences(FixtureBytes(name), DiskBytes(name));
    }
}

// One row of the store table. All record fields are relative to officer 10 and are turned into
// file offsets through OfficerOffset. Picks run before typing, and both run after the officer is
// shown.
struct StoreCase {
    const char* name;
    BytePatches before;                                    // record field -> byte on disk before the open
    std::vector<std::pair<int, int>> picks;                // list id -> entry, picked in order
    std::vector<std::pair<int, const char*>> typed;        // edit id -> text, typed after the picks
    BytePatches stored;                                    // record field -> byte expected after the save
    std::vector<std::pair<int, const char*>> textsAfter;   // edit id -> text after the store
};

// This lets googletest print a failing case as its name instead of its raw bytes.
void PrintTo(const StoreCase& c, std::ostream* os)
{
    *os << c.name;
}

// Worked values behind the expected bytes. 300 & 0xFF = 44. 256 stores as 0, and 999 stores as
// 231. HP is two little-endian bytes: 600 = 0x0258 gives 0x58 then 0x02, and 70000 keeps 0x1170,
// giving 0x70 then 0x11. Right-column texts are halved down: 7 → 3, 101 → 50, 255 → 127, 30 → 15.
// Accessory entry 2 stores code 55 (53 + 2).
const StoreCase kStoreCases[] = {
    {"LevelAbove50BecomesFiftyWithExp255",
     {},
     {},
     {{kLevelEdit, "60"}},
     {{kLevel, 50}, {kExp, 255}},
     {{kLevelEdit, "50"}, {kExpEdit, "-"}}},
    {"StoredLevelAbove50IsNormalised", {{kLevel, 70}, {kExp, 30}}, {}, {}, {{kLevel, 50}, {kExp, 255}}, {}},
    {"Experience150Becomes99", {{kLevel, 20}}, {}, {{kExpEdit, "150"}}, {{kLevel, 20}, {kExp, 99}}, {{kExpEdit, "99"}}},
    {"Attack300KeepsTheLowEightBits", {}, {}, {{kAttackEdit, "300"}}, {{kAttack, 44}}, {}},
    {"AttackZeroIsStoredUnchecked", {}, {}, {{kAttackEdit, "0"}}, {{kAttack, 0}}, {}},
    {"DefenceAndMoraleOutOfRange",
     {},
     {},
     {{kDefenceEdit, "256"}, {11008, "999"}},
     {{kDefence, 0}, {kMorale, 231}},
     {}},
    {"ForceOddIsHalvedDown", {}, {}, {{kForceEdit, "7"}}, {{kForce, 3}}, {}},
    {"Force101BecomesFifty", {}, {}, {{kForceEdit, "101"}}, {{kForce, 50}}, {}},
    {"Luck255BecomesHalf", {}, {}, {{kLuckEdit, "255"}}, {{kLuck, 127}}, {}},
    {"CommandAndIntelligenceByTheirOwnEdits",
     {},
     {},
     {{kCommandEdit, "30"}, {kIntelligenceEdit, "40"}},
     {{kCommand, 15}, {kIntelligence, 20}},
     {}},
    {"Hp600IsSixteenBits", {}, {}, {{kHpEdit, "600"}}, {{kHp, 0x58}, {kHp + 1, 0x02}}, {}},
    {"Hp70000KeepsTheLowSixteenBits", {}, {}, {{kHpEdit, "70000"}}, {{kHp, 0x70}, {kHp + 1, 0x11}}, {}},
    {"Mp300KeepsTheLowEightBits", {}, {}, {{kMpEdit, "300"}}, {{kMp, 44}}, {}},
    {"UnitClassPicked", {}, {{kUnitClassList, 52}}, {}, {{kUnitClass, 52}}, {}},
    {"WeaponNoneWritesThree255",
     {{kWeapon, 3}, {kWeapon + 1, 1}, {kWeapon + 2, 5}},
     {{kWeaponList, 38}},
     {},
     {{kWeapon, 255}, {kWeapon + 1, 255}, {kWeapon + 2, 255}},
     {{kWeaponLv, "1"}, {kWeaponExp, "5"}}},
    {"ArmourNoneWritesThree255",
     {},
     {{kArmourList, 15}},
     {},
     {{kArmour, 255}, {kArmour + 1, 255}, {kArmour + 2, 255}},
     {}},
    {"AccessoryNoneWritesThree255",
     {},
     {{kAccessoryList, 34}},
     {},
     {{kAccessory, 255}, {kAccessory + 1, 255}, {kAccessory + 2, 255}},
     {}},
    {"AccessoryLevelAndExpAlways255",
     {{kAccessory, 60}, {kAccessory + 1, 3}, {kAccessory + 2, 7}},
     {},
     {},
     {{kAccessory, 60}, {kAccessory + 1, 255}, {kAccessory + 2, 255}},
     {}},
    {"AccessoryPicked",
     {},
     {{kAccessoryList, 0}},
     {},
     {{kAccessory, 53}, {kAccessory + 1, 255}, {kAccessory + 2, 255}},
     {}},
    {"WeaponCodeAbove87ShowsNone",
     {{kWeapon, 120}, {kWeapon + 1, 4}, {kWeapon + 2, 4}},
     {},
     {},
     {{kWeapon, 255}, {kWeapon + 1, 255}, {kWeapon + 2, 255}},
     {}},
    {"WeaponExp255StoredAs99",
     {{kWeapon, 0}, {kWeapon + 1, 1}, {kWeapon + 2, 255}},
     {},
     {},
     {{kWeapon, 0}, {kWeapon + 1, 1}, {kWeapon + 2, 99}},
     {{kWeaponExp, "99"}}},
    {"ArmourExpTyped150StoredAs99",
     {{kArmour, 44}, {kArmour + 1, 2}, {kArmour + 2, 5}},
     {},
     {{kArmourExp, "150"}},
     {{kArmour, 44}, {kArmour + 1, 2}, {kArmour + 2, 99}},
     {{kArmourExp, "99"}}},
    {"WeaponLevelAtCapStoresDashAsZero",
     {{kWeapon, 0}, {kWeapon + 1, 1}, {kWeapon + 2, 5}},
     {},
     {{kWeaponLv, "300"}},
     {{kWeapon, 0}, {kWeapon + 1, 44}, {kWeapon + 2, 0}},
     {{kWeaponExp, "-"}}},
    {"WeaponPickedWithLevelAndExp",
     {},
     {{kWeaponList, 5}},
     {{kWeaponLv, "2"}, {kWeaponExp, "40"}},
     {{kWeapon, 5}, {kWeapon + 1, 2}, {kWeapon + 2, 40}},
     {}},
    {"CodesOutsideTheListsKeepTheirBytes",
     {{kWeapon, 38},
      {kWeapon + 1, 4},
      {kWeapon + 2, 10},
      {kArmour, 53},
      {kArmour + 1, 2},
      {kArmour + 2, 20},
      {kAccessory, 87},
      {kAccessory + 1, 1},
      {kAccessory + 2, 2},
      {kUnitClass, 60}},
     {},
     {},
     {{kWeapon, 38},
      {kWeapon + 1, 4},
      {kWeapon + 2, 10},
      {kArmour, 53},
      {kArmour + 1, 2},
      {kArmour + 2, 20},
      {kAccessory, 87},
      {kAccessory + 1, 1},
      {kAccessory + 2, 2},
      {kUnitClass, 60}},
     {}},
    {"CodeOutsideTheListReplacedByAPick",
     {{kWeapon, 38}, {kWeapon + 1, 4}, {kWeapon + 2, 10}, {kAccessory, 87}},
     {{kWeaponList, 21}, {kAccessoryList, 2}},
     {{kWeaponLv, "5"}, {kWeaponExp, "12"}},
     {{kWeapon, 21},
      {kWeapon + 1, 5},
      {kWeapon + 2, 12},
      {kAccessory, 55},
      {kAccessory + 1, 255},
      {kAccessory + 2, 255}},
     {}},
};

// This fixture runs the same page set-up for each row of kStoreCases.
class OfficerStoreTest : public OfficerPageTest, public ::testing::WithParamInterface<StoreCase> {};

// The test patches officer 10's record on disk, opens and saves a reference, replays the row's
// picks and typing, and saves again. It then checks that the file differs from the reference only
// at the expected offsets.
TEST_P(OfficerStoreTest, SaveWritesTheRecordClampedAndNormalised)
{
    constexpr int kOfficer = 10;
    const StoreCase& c = GetParam();
    BytePatches before;
    // Field numbers become absolute file offsets for officer 10, so the patches land inside that
    // officer's record.
    for (const auto& [field, value] : c.before)
        before[OfficerOffset(kOfficer, field)] = value;
    PatchOnDisk(kSlot0, before);

    // The reference is taken after the patch, so the patched bytes count as the starting file
    // state.
    SaveUneditedAsReference(0, kOfficerTab);
    ShowOfficer(kOfficer);
    for (const auto& [list, entry] : c.picks)
        PickEntry(List(list), entry);
    for (const auto& [edit, text] : c.typed) {
        // Typing into a disabled edit would test nothing. The assert stops the case if a rule has
        // switched the edit off, for example an experience edit at a level cap.
        ASSERT_TRUE(Edit(edit)->isEnabled()) << edit;
        TypeInto(Edit(edit), QString::fromUtf8(text));
    }
    Save();

    // The expectation starts from the before patches, because those bytes were on disk before the
    // open. The stored entries then override the offsets the store is expected to rewrite.
    BytePatches expected = before;
    for (const auto& [field, value] : c.stored)
        expected[OfficerOffset(kOfficer, field)] = value;
    ExpectFile(kSlot0, expected);
    for (const auto& [edit, text] : c.textsAfter)
        EXPECT_EQ(Edit(edit)->text(), QString::fromUtf8(text)) << edit;
}

// The lambda names each instance after its row, so failures are reported as, say,
// Cases/OfficerStoreTest.Force101BecomesFifty.
INSTANTIATE_TEST_SUITE_P(Cases, OfficerStoreTest, ::testing::ValuesIn(kStoreCases),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST_F(OfficerPageTest, ATypedLevelAbove50ShowsFiftyAndADisabledDashWhenShownAgain)
{
    Open();
    ShowOfficer(10);
    TypeInto(Edit(kLevelEdit), QStringLiteral("60"));
    // Showing officer 11 stores officer 10 first. The typed 60 is written as level 50 with
    // experience byte 255.
    ShowOfficer(11);
    EXPECT_EQ(theSlotFile.GetOfficerLevel(10), 50);
    EXPECT_EQ(theSlotFile.GetOfficerExp(10), 255);
    ShowOfficer(10);
    EXPECT_EQ(Edit(kLevelEdit)->text(), QStringLiteral("50"));
    EXPECT_EQ(Edit(kExpEdit)->text(), QStringLiteral("-"));
    EXPECT_FALSE(Edit(kExpEdit)->isEnabled());
}

TEST_F(OfficerPageTest, ARightColumnValuePassesShowAndStoreUnchanged)
{
    SaveUneditedAsReference(0, kOfficerTab);
    ShowOfficer(10);
    TypeInto(Edit(kForceEdit), QStringLiteral("7"));
    ShowOfficer(11);
    ShowOfficer(10);
    // The typed 7 was stored halved as 3 and is shown doubled as 6. The file then only needs the
    // single byte 3.
    EXPECT_EQ(Edit(kForceEdit)->text(), QStringLiteral("6"));
    Save();
    // Shown doubled and stored halved, over and over: nothing else changes.
    ExpectFile(kSlot0, {{OfficerOffset(10, kForce), 3}});
}

// ---- moving between officers stores the officer left ----------------------------

TEST_F(OfficerPageTest, PickingAnOfficerStoresIntoTheOneLeftNotTheOneChosen)
{
    Open();
    ShowOfficer(10);
    // The attack of officer 7 is read before the pick, so the test can show that the typed value
    // did not leak into the officer chosen.
    const int attackOf7 = theSlotFile.GetOfficerStat(7, 0);
    TypeInto(Edit(kAttackEdit), QStringLiteral("200"));
    const size_t soundsBefore = m_prompts.Sounds().size();
    PickEntry(List(kOfficerList), 7);

    EXPECT_EQ(theSlotFile.GetOfficerStat(10, 0), 200);
    EXPECT_EQ(theSlotFile.GetOfficerStat(7, 0), attackOf7);
    EXPECT_EQ(Page()->GetOfficer(), 7);
    EXPECT_EQ(Edit(kAttackEdit)->text(), QString::number(attackOf7));
    // Only the cues played since the pick are compared. The long cast gives iterator arithmetic a
    // signed offset.
    EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + long(soundsBefore), m_prompts.Sounds().end()),
              std::vector<int>{159});
}

TEST_F(OfficerPageTest, StepButtonsStoreMoveAndStayAtBothEnds)
{
    struct Case {
        int from;
        int button;
        int to;
    };
    // The first two rows press at the ends, officers 0 and 173, where the selection stays put. The
    // last two rows move one step either way from officer 5.
    const Case cases[] = {{0, kPrevButton, 0}, {173, kNextButton, 173}, {5, kPrevButton, 4}, {5, kNextButton, 6}};
    SaveUneditedAsReference(0, kOfficerTab);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " with " << c.button);
        ShowOfficer(c.from);
        TypeInto(Edit(kDefenceEdit), QStringLiteral("77"));
        const size_t soundsBefore = m_prompts.Sounds().size();
        ClickButton(Button(c.button));

        // Stat index 1 is the one shown in edit 11005 (11004 + 1). The typed 77 is in the officer
        // left whether or not the selection moved.
        EXPECT_EQ(theSlotFile.GetOfficerStat(c.from, 1), 77);
        EXPECT_EQ(List(kOfficerList)->Selection(), c.to);
        EXPECT_EQ(Page()->GetOfficer(), c.to);
        EXPECT_EQ(Edit(kDefenceEdit)->text(), QString::number(theSlotFile.GetOfficerStat(c.to, 1)));
        // One cue, also where the selection stays: the list's own store and
        // cue do not run on the button's selection.
        EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + long(soundsBefore), m_prompts.Sounds().end()),
                  std::vector<int>{159});
        // After a step, the focus ends on the officer list, not on the button pressed.
        EXPECT_EQ(QApplication::focusWidget(), List(kOfficerList));
    }
    Save();
    // Only the three starting officers get a changed defence byte. The officers stepped to are
    // shown but not typed into.
    ExpectFile(
        kSlot0,
        {{OfficerOffset(0, kDefence), 77}, {OfficerOffset(173, kDefence), 77}, {OfficerOffset(5, kDefence), 77}});
}

TEST_F(OfficerPageTest, EnterInAnEditGoesToTheNextOfficer)
{
    Open();
    ShowOfficer(10);
    TypeInto(Edit(kAttackEdit), QStringLiteral("123"));
    // Return in an edit stores the shown officer and advances by one, from 10 to 11.
    QTest::keyClick(Edit(kAttackEdit), Qt::Key_Return);
    EXPECT_EQ(Page()->GetOfficer(), 11);
    EXPECT_EQ(theSlotFile.GetOfficerStat(10, 0), 123);
}

TEST_F(OfficerPageTest, ATabSwitchStoresNothingAndSaveStoresTheOfficerShown)
{
    SaveUneditedAsReference(0, kOfficerTab);
    ShowOfficer(10);
    TypeInto(Edit(kAttackEdit), QStringLiteral("201"));
    ShowTab(0);
    ShowTab(kOfficerTab);
    EXPECT_EQ(Edit(kAttackEdit)->text(), QStringLiteral("201"));
    // The slot file still holds the fixture's attack byte, because switching tabs keeps the typed
    // text without storing it.
    EXPECT_EQ(theSlotFile.GetOfficerStat(10, 0), FixtureByte(OfficerOffset(10, kAttack)));
    Save();
    // Save stores the officer on screen, so the 201 reaches disk without any further show.
    ExpectFile(kSlot0, {{OfficerOffset(10, kAttack), 201}});
}

TEST_F(OfficerPageTest, OpenDiscardsEditsNotYetStored)
{
    SaveUneditedAsReference(0, kOfficerTab);
    ShowOfficer(5);
    TypeInto(Edit(kAttackEdit), QStringLiteral("201"));
    // Reopening reloads the slot and shows officer 0, so officer 5's typed 201 is never stored.
    Open();
    EXPECT_EQ(Page()->GetOfficer(), 0);
    EXPECT_EQ(Edit(kAttackEdit)->text(), QString::number(theSlotFile.GetOfficerStat(0, 0)));
    Save();
    // The empty patch set means the saved file must equal the reference.
    ExpectFile(kSlot0, {});
}

// ---- the level and equipment rules ------------------------------------------------

TEST_F(OfficerPageTest, TypedLevelSetsTheExperienceEdit)
{
    struct Case {
        const char* level;
        bool expEnabled;
        const char* expText;
    };
    // The table ties each typed level to the experience edit's state: levels at or above 50 switch
    // the edit off and show "-", and lower levels, 0 included, reset it to "0".
    const Case cases[] = {
        {"50", false, "-"}, {"49", true, "0"}, {"1", true, "0"}, {"60", false, "-"}, {"0", true, "0"}};
    Open();
    ShowOfficer(10);
    for (const Case& c : cases) {
        // "33" is typed first, so a reset to "0" can be told apart from text that was left alone.
        TypeInto(Edit(kExpEdit), QStringLiteral("33"));
        TypeInto(Edit(kLevelEdit), QString::fromUtf8(c.level));
        EXPECT_EQ(Edit(kExpEdit)->isEnabled(), c.expEnabled) << c.level;
        EXPECT_EQ(Edit(kExpEdit)->text(), QString::fromUtf8(c.expText)) << c.level;
        // Level 2 keeps the experience edit enabled, so the next case can type "33" into it.
        TypeInto(Edit(kLevelEdit), QStringLiteral("2"));   // back on, for the next case
    }
}

TEST_F(OfficerPageTest, PickingEquipmentRunsTheLevelRuleOfThatSlot)
{
    struct Case {
        const char* name;
        int list;
        int levelEdit;
        int expEdit;
        const char* level;   // typed before the pick
        int entry;
        bool levelEnabled;
        bool expEnabled;
        const char* expText;   // nullptr: left as it was
    };
    // Per the cases, the dagger (weapon 0) is capped at 3, and "treasure" items at 9. Picking "없음"
    // (weapon 38, armour 15) disables both edits and leaves the experience text as it was.
    const Case cases[] = {
        {"dagger below its cap", kWeaponList, kWeaponLv, kWeaponExp, "2", 0, true, true, "0"},
        {"dagger at its cap", kWeaponList, kWeaponLv, kWeaponExp, "3", 0, true, false, "-"},
        {"treasure weapon below 9", kWeaponList, kWeaponLv, kWeaponExp, "8", 21, true, true, "0"},
        {"treasure weapon at 9", kWeaponList, kWeaponLv, kWeaponExp, "9", 37, true, false, "-"},
        {"weapon none", kWeaponList, kWeaponLv, kWeaponExp, "2", 38, false, false, nullptr},
        {"armour at its cap", kArmourList, kArmourLv, kArmourExp, "5", 0, true, false, "-"},
        {"treasure armour below 9", kArmourList, kArmourLv, kArmourExp, "5", 6, true, true, "0"},
        {"armour none", kArmourList, kArmourLv, kArmourExp, "5", 15, false, false, nullptr},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowOfficer(10);
        TypeInto(Edit(c.levelEdit), QString::fromUtf8(c.level));
        // The experience edit holds a known "44" before the pick, which is what the nullptr rows
        // expect to remain.
        TypeInto(Edit(c.expEdit), QStringLiteral("44"));
        const QString expBefore = Edit(c.expEdit)->text();
        PickEntry(List(c.list), c.entry);
        EXPECT_EQ(Edit(c.levelEdit)->isEnabled(), c.levelEnabled);
        EXPECT_EQ(Edit(c.expEdit)->isEnabled(), c.expEnabled);
        EXPECT_EQ(Edit(c.expEdit)->text(), c.expText ? QString::fromUtf8(c.expText) : expBefore);
        // Back from "없음" to an item: the edits come back on.
        PickEntry(List(c.list), 1);
        EXPECT_TRUE(Edit(c.levelEdit)->isEnabled());
    }
}

TEST_F(OfficerPageTest, TypedItemLevelSetsTheExperienceEditByTheItemsCap)
{
    Open();
    ShowOfficer(10);
    PickEntry(List(kWeaponList), 0);   // 단검, cap 3
    PickEntry(List(kArmourList), 7);   // 황금갑옷, cap 9
    const struct {
        int levelEdit;
        int expEdit;
        const char* level;
        bool enabled;
        const char* text;
    } cases[] = {
        {kWeaponLv, kWeaponExp, "2", true, "0"},   {kWeaponLv, kWeaponExp, "3", false, "-"},
        {kWeaponLv, kWeaponExp, "28", false, "-"}, {kWeaponLv, kWeaponExp, "1", true, "0"},
        {kArmourLv, kArmourExp, "8", true, "0"},   {kArmourLv, kArmourExp, "9", false, "-"},
    };
    for (const auto& c : cases) {
        TypeInto(Edit(c.levelEdit), QString::fromUtf8(c.level));
        EXPECT_EQ(Edit(c.expEdit)->isEnabled(), c.enabled) << c.levelEdit << " " << c.level;
        EXPECT_EQ(Edit(c.expEdit)->text(), QString::fromUtf8(c.text)) << c.levelEdit << " " << c.level;
    }
}

TEST_F(OfficerPageTest, MaxButtonsSetTextsOnlyUntilTheNextStore)
{
    struct Case {
        int button;
        std::vector<int> edits;
        const char* text;
    };
    // Button 1117 appears twice, once checked against HP and once against MP. The other two
    // buttons fill the left five stats with "255" and the right five with "100".
    const Case cases[] = {
        {1117, {kHpEdit}, "500"},
        {1117, {kMpEdit}, "250"},
        {1118, {11004, 11005, 11006, 11007, 11008}, "255"},
        {1119, {11009, 11010, 11011, 11012, 11013}, "100"},
    };
    SaveUneditedAsReference(0, kOfficerTab);
    ShowOfficer(10);
    // The HP is read before the clicks. The buttons only set texts, and the slot file keeps the
    // old HP until a store.
    const int hpBefore = theSlotFile.GetOfficerHp(10);
    for (const Case& c : cases) {
        ClickButton(Button(c.button));
        for (int edit : c.edits)
            EXPECT_EQ(Edit(edit)->text(), QString::fromUtf8(c.text)) << c.button << " " << edit;
    }
    EXPECT_EQ(theSlotFile.GetOfficerHp(10), hpBefore);
    Save();
    BytePatches expected;
    PatchInt16(expected, OfficerOffset(10, kHp), 500);
    expected[OfficerOffset(10, kMp)] = 250;
    for (int k = 0; k < 5; ++k)
        expected[OfficerOffset(10, k)] = 255;
    // The right column's "100" is stored halved as 50.
    for (int k = 5; k < 10; ++k)
        expected[OfficerOffset(10, k)] = 50;
    ExpectFile(kSlot0, expected);
}

// ---- up-downs and the slider ------------------------------------------------------

TEST_F(OfficerPageTest, UpDownsWrapAtBothEnds)
{
    struct Case {
        int upDown;
        int edit;
        const char* before;
        int direction;
        const char* after;
    };
    // Each row starts at one end of its edit's range and steps past it, wrapping to the other end.
    // For example, force at 2 going down becomes 100, and weapon level 28 going up becomes 1.
    const Case cases[] = {
        {12000, kLevelEdit, "50", +1, "1"}, {12008, kForceEdit, "2", -1, "100"},  {12001, kHpEdit, "500", +1, "1"},
        {12002, kMpEdit, "1", -1, "250"},   {12003, kAttackEdit, "255", +1, "1"}, {12013, kWeaponLv, "28", +1, "1"},
        {1120, kExpEdit, "99", +1, "1"},
    };
    Open();
    ShowOfficer(10);
    // Weapon 0 is picked, so the weapon level edit is enabled for the 12013 row.
    PickEntry(List(kWeaponList), 0);
    for (const Case& c : cases) {
        TypeInto(Edit(c.edit), QString::fromUtf8(c.before));
        CUpDown* upDown = Control<CUpDown>(Page(), c.upDown);
        QTest::mouseClick(c.direction > 0 ? upDown->UpButton() : upDown->DownButton(), Qt::LeftButton);
        EXPECT_EQ(Edit(c.edit)->text(), QString::fromUtf8(c.after)) << c.upDown;
    }
}

TEST_F(OfficerPageTest, AfterAShowTheSliderCarriesHp)
{
    Open();
    ShowOfficer(4);   // full HP 500
    // A show binds the slider to the HP edit, with the range 1..HP maximum and the current HP as
    // its value.
    EXPECT_EQ(Page()->GetSliderEdit(), kHpEdit);
    EXPECT_EQ(Slider()->minimum(), 1);
    EXPECT_EQ(Slider()->maximum(), 500);
    EXPECT_EQ(Slider()->value(), 500);

    DragSliderTo(0.0);
    EXPECT_EQ(Edit(kHpEdit)->text(), QStringLiteral("1"));
    DragSliderTo(0.5);
    EXPECT_EQ(Edit(kHpEdit)->text(), QString::number(Slider()->value()));
    // A press at the channel's middle maps pixels to values, so the test allows a few units either
    // side of 250.
    EXPECT_NEAR(Slider()->value(), 250, 5);
}

TEST_F(OfficerPageTest, TheSliderFollowsTheEditTouchedLast)
{
    struct Case {
        int edit;
        int lower;
        int upper;
    };
    // The ranges follow the edits: the right column runs 2..100 in doubled units, and equipment
    // levels run 1..28.
    const Case cases[] = {
        {kLevelEdit, 1, 50},  {kHpEdit, 1, 500}, {kMpEdit, 1, 250},   {kAttackEdit, 1, 255}, {11008, 1, 255},
        {kForceEdit, 2, 100}, {11011, 2, 100},   {kLuckEdit, 2, 100}, {kWeaponLv, 1, 28},    {kArmourLv, 1, 28},
    };
    Open();
    ShowOfficer(10);
    PickEntry(List(kWeaponList), 0);
    // Both equipment lists get item 0, so the two level edits are enabled before they are clicked.
    PickEntry(List(kArmourList), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        ClickInto(c.edit);
        EXPECT_EQ(Page()->GetSliderEdit(), c.edit);
        EXPECT_EQ(Slider()->minimum(), c.lower);
        EXPECT_EQ(Slider()->maximum(), c.upper);
        EXPECT_EQ(Slider()->value(), Edit(c.edit)->Value());
        // Dragging to the channel's right end sets the edit to the top of its range.
        DragSliderTo(1.0);
        EXPECT_EQ(Edit(c.edit)->text(), QString::number(c.upper));
    }

    // 경험치 and the equipment experience edits do not bind.
    ClickInto(kAttackEdit);
    // Each round resets the levels below every cap, so the experience edit under test is enabled.
    // The round then clicks attack and then the experience edit, and the binding must stay on
    // attack.
    for (int id : {kExpEdit, kWeaponExp, kArmourExp}) {
        TypeInto(Edit(kLevelEdit), QStringLiteral("2"));
        TypeInto(Edit(kWeaponLv), QStringLiteral("1"));
        TypeInto(Edit(kArmourLv), QStringLiteral("1"));
        ASSERT_TRUE(Edit(id)->isEnabled()) << id;
        ClickInto(kAttackEdit);
        ClickInto(id);
        EXPECT_EQ(Page()->GetSliderEdit(), kAttackEdit) << id;
        EXPECT_EQ(Slider()->maximum(), 255) << id;
    }
}

TEST_F(OfficerPageTest, TheSliderRaisesTheRulesOfTheEditItMoves)
{
    Open();
    ShowOfficer(10);
    ClickInto(kLevelEdit);
    // A slider move runs the level rule like typing does: 50 disables experience, and 1 re-enables
    // it at "0".
    DragSliderTo(1.0);
    EXPECT_EQ(Edit(kLevelEdit)->text(), QStringLiteral("50"));
    EXPECT_FALSE(Edit(kExpEdit)->isEnabled());
    DragSliderTo(0.0);
    EXPECT_EQ(Edit(kLevelEdit)->text(), QStringLiteral("1"));
    EXPECT_TRUE(Edit(kExpEdit)->isEnabled());
    EXPECT_EQ(Edit(kExpEdit)->text(), QStringLiteral("0"));
}

TEST_F(OfficerPageTest, TheSliderDrivesTheEditWhoseArrowWasPressedLast)
{
    // A click into one edit, then into another, then the first one's up
    // arrow: the arrow takes the focus back into its edit, so the slider,
    // pressed next, moves that edit and not the one clicked last.
    struct Case {
        const char* name;
        int first;
        int second;
        int upDown;
        int field;
    };
    const Case cases[] = {
        {"defence's arrow after attack", kDefenceEdit, kAttackEdit, 12004, kDefence},
        {"attack's arrow after defence", kAttackEdit, kDefenceEdit, 12003, kAttack},
        {"force's arrow after luck", kForceEdit, kLuckEdit, 12008, kForce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is restored each round, so the previous round's saved byte does not enter
        // the new reference.
        RestoreFixture(kSlot0);
        SaveUneditedAsReference(0, kOfficerTab);
        ShowOfficer(10);
        ClickInto(c.first);
        ClickInto(c.second);
        ASSERT_EQ(Page()->GetSliderEdit(), c.second);
        const QString secondText = Edit(c.second)->text();
        // The up arrow of the first edit's up-down takes the focus and the slider binding back to
        // that edit.
        QTest::mouseClick(Control<CUpDown>(Page(), c.upDown)->UpButton(), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), Edit(c.first));
        EXPECT_EQ(Page()->GetSliderEdit(), c.first);

        DragSliderTo(0.5);
        const int middle = Slider()->value();
        EXPECT_EQ(Edit(c.first)->text(), QString::number(middle));
        // The second edit, clicked last, keeps its text, so only the first edit's field differs on
        // disk.
        EXPECT_EQ(Edit(c.second)->text(), secondText);

        Save();
        // The right column shows its values doubled and stores them halved.
        const int stored = c.field >= kForce ? middle / 2 : middle;
        ExpectFile(kSlot0, {{OfficerOffset(10, c.field), stored}});
    }
}

TEST_F(OfficerPageTest, PageKeysOnTheSliderMoveOneStepWhateverTheRange)
{
    SaveUneditedAsReference(0, kOfficerTab);
    ShowOfficer(10);
    struct Case {
        int edit;
        std::vector<Qt::Key> keys;
        // PageUp lowers and PageDown raises by exactly one. From a pressed value of 128, attack
        // ends at 127, and HP two PageDowns up.
        int moved;   // from where the press put the thumb
    };
    const Case cases[] = {
        {kAttackEdit, {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_PageUp}, -1},
        {kHpEdit, {Qt::Key_PageDown, Qt::Key_PageDown}, +2},
    };
    BytePatches expected;
    for (const Case& c : cases) {
        ClickInto(c.edit);
        DragSliderTo(0.5);
        // The press on the slider gives it the focus, so the key clicks go to the slider and not
        // to the edit.
        ASSERT_TRUE(Slider()->hasFocus());
        const int pressed = Slider()->value();
        for (Qt::Key key : c.keys)
            QTest::keyClick(Slider(), key);
        EXPECT_EQ(Edit(c.edit)->text(), QString::number(pressed + c.moved)) << c.edit;
        // HP needs both bytes patched, and attack one.
        if (c.edit == kHpEdit)
            PatchInt16(expected, OfficerOffset(10, kHp), pressed + c.moved);
        else
            expected[OfficerOffset(10, kAttack)] = pressed + c.moved;
    }
    Save();
    ExpectFile(kSlot0, expected);
}

TEST_F(OfficerPageTest, TheArrowsOfAnUpDownBindTheSliderToTheirEdit)
{
    Open();
    ShowOfficer(10);
    // The up arrow alone, with no click into the edit, binds the slider to the attack edit.
    QTest::mouseClick(Control<CUpDown>(Page(), 12003)->UpButton(), Qt::LeftButton);
    EXPECT_EQ(Page()->GetSliderEdit(), kAttackEdit);
    EXPECT_EQ(Slider()->maximum(), 255);
    EXPECT_EQ(Slider()->value(), Edit(kAttackEdit)->Value());
}

}   // namespace
