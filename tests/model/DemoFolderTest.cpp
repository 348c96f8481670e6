// The generated demo game folder holds what its slot table (tools/demo)
// promises, and the generator is deterministic. Other suites rely on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/CommonFile.h"
#include "model/ModelTestSupport.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

// The helper uses EXPECT, not ASSERT, so a failed load is reported and the test goes on with
// whatever the object holds.
CSaveFile LoadFixture(const std::string& name, std::size_t headSize)
{
    CSaveFile file;
    EXPECT_EQ(file.LoadFile((FixtureDir() / name).string(), headSize), kLoadOk) << file.GetErrorText();
    return file;
}

// The table is in sorted name order because it is compared with the sorted directory listing. A
// new entry must keep that order.
TEST(DemoFolder, HasTheDocumentedFilesAndSizes)
{
    const struct {
        const char* name;
        std::uintmax_t size;
    } files[] = {
        {"SV00D.E5S", 11740}, {"SV01D.E5S", 20480}, {"SV02D.E5S", 24576}, {"SV02S.E5S", 6144},
        {"SV03D.E5S", 20480}, {"SV05D.E5S", 20480}, {"SV06D.E5S", 22000}, {"SV06S.E5S", 5201},
        {"SV08D.E5S", 20480}, {"SV09D.E5S", 30},    {"SVCMN.E5S", 128},
    };
    std::vector<std::string> expectedNames;
    for (const auto& f : files) {
        expectedNames.push_back(f.name);
        EXPECT_EQ(fs::file_size(FixtureDir() / f.name), f.size) << f.name;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FixtureDir()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expectedNames);   // slots 4 and 7 free, slot 5's battle file missing
}

TEST(DemoFolder, SlotsShowTheirBattlePhasesAndSpecialValues)
{
    const struct {
        int slot;
        int phase;
    } phases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {5, 3}, {6, 3}, {8, 1}};
    // The battle phase is byte 2 of each slot file.
    for (const auto& p : phases)
        EXPECT_EQ(LoadFixture(SlotFileName(p.slot), kSlotHeadSize).GetBattlePhase(), p.phase) << p.slot;

    const CSaveFile slot0 = LoadFixture("SV00D.E5S", kSlotHeadSize);
    EXPECT_EQ(slot0.GetMoney(), 1234567);
    // Location text 1 fills all 22 bytes of its field and text 2 all 23 of its own, so these two
    // checks show that the getters stop at the field's end.
    EXPECT_EQ(slot0.GetLocationText1().size(), 22u);   // fills its field, no NUL
    const CSaveFile slot1 = LoadFixture("SV01D.E5S", kSlotHeadSize);
    EXPECT_EQ(slot1.GetMoney(), -500);
    EXPECT_EQ(slot1.GetDeployableUnits(), 6);
    EXPECT_EQ(LoadFixture("SV03D.E5S", kSlotHeadSize).GetLocationText2().size(), 23u);
    const CSaveFile slot8 = LoadFixture("SV08D.E5S", kSlotHeadSize);
    // Slot 8's warehouse is full, which is why the gap and odd-code checks below skip it.
    for (int i = 0; i < kWarehouseSlots; ++i)
        ASSERT_NE(slot8.GetWarehouseSlot(i).Code, kEmptyCode) << i;
}

TEST(DemoFolder, EverySlotHasTheSpecialOfficersItemsAndCounts)
{
    for (int slot : {0, 1, 2, 3, 5, 6, 8}) {
        SCOPED_TRACE(slot);
        const CSaveFile file = LoadFixture(SlotFileName(slot), kSlotHeadSize);
        EXPECT_EQ(file.GetOfficerLevel(0), 50);
        EXPECT_EQ(file.GetOfficerExp(0), 255);
        for (const ItemSlot& item : file.GetOfficerEquipment(1))
            EXPECT_EQ(item, ItemSlot{});
        const auto odd = file.GetOfficerEquipment(2);
        EXPECT_EQ(odd[0].Code, 38);
        EXPECT_EQ(odd[1].Code, 53);
        EXPECT_EQ(odd[2].Code, 87);
        EXPECT_EQ(file.GetOfficerUnitClass(3), 60);
        // The consumable byte is read as a signed 8-bit value, so 200 comes back as 200 - 256 =
        // -56.
        EXPECT_EQ(file.GetConsumableCount(3), -56);   // 200
        EXPECT_EQ(file.GetConsumableCount(7), 120);
        if (slot == 8)
            continue;
        EXPECT_EQ(file.GetWarehouseSlot(2), ItemSlot{});                 // a gap
        EXPECT_EQ(file.GetWarehouseSlot(6).Code, 120);                   // no such item
        EXPECT_EQ(file.GetWarehouseSlot(3), (ItemSlot{82, 255, 255}));   // 옥새
        EXPECT_EQ(file.GetWarehouseSlot(0), (ItemSlot{0, 3, 255}));      // at its level cap
    }
}

TEST(DemoFolder, BattleUnderWayHasEveryKindOfUnitRecord)
{
    const CSaveFile slot = LoadFixture("SV02D.E5S", kSlotHeadSize);
    CSaveFile battle;
    {
        CCurrentDir here(FixtureDir());
        ASSERT_TRUE(battle.LoadBattleFile(2));
        EXPECT_EQ(CSaveFile::PeekBattleTurn(2), 25);
        EXPECT_EQ(CSaveFile::PeekBattleTurn(5), 0);   // its battle file is missing
    }
    EXPECT_EQ(battle.GetTurnLimit(), 25);
    // This battle file holds 25 at byte 2 and 24 at byte 37, so the turn number and the limit are
    // both 25.
    EXPECT_EQ(battle.GetTurnNumber(), 25);
    EXPECT_EQ(battle.FindUnitSlot(12), 5);   // unit 12 is in records 5 and 35
    EXPECT_EQ(battle.GetUnitId(35), 12);
    EXPECT_EQ(battle.GetUnitStatus(1), 24);
    EXPECT_EQ(battle.GetUnitStatus(2), 1);
    EXPECT_EQ(battle.GetUnitActionState(6), 8);

    // The counts show three things: some records are empty (id -1), some hold ids of 200 or more,
    // and some records past kListedUnitRecords are in use.
    int empty = 0, unlisted = 0, beyond120 = 0;
    for (int k = 0; k < kBattleUnitRecords; ++k) {
        const int id = battle.GetUnitId(k);
        empty += id == -1;
        unlisted += id >= 200;
        beyond120 += k >= kListedUnitRecords && id != -1;
        // Only ids below kOfficerCount are officers. For each of them, the unit's HP must not
        // exceed that officer's HP in the slot file.
        if (id >= 0 && id < kOfficerCount) {
            EXPECT_LE(battle.GetUnitHp(k), slot.GetOfficerHp(id)) << k;
        }
    }
    EXPECT_GT(empty, 0);
    EXPECT_GT(unlisted, 0);
    EXPECT_GT(beyond120, 0);

    // SV06S.E5S is loaded directly by path with the battle head size, without LoadBattleFile.
    const CSaveFile second = LoadFixture("SV06S.E5S", kBattleHeadSize);
    EXPECT_EQ(second.GetSeason(), 6);
    EXPECT_EQ(second.GetWeather(), 7);
}

TEST(DemoFolder, CommonFileHasOneEndingAndAFlagByteOfTwo)
{
    CCommonFile common;
    ASSERT_EQ(common.Load((FixtureDir() / kCommonFileName).string()), 0);
    EXPECT_EQ(common.GetEndingSeen(0), 1);
    EXPECT_EQ(common.GetEndingSeen(1), 0);
    EXPECT_EQ(common.GetEndingSeen(2), 0);
    // Treasure 25 holds a 2, the byte the common file suite uses to check that non-zero reads as
    // set.
    EXPECT_EQ(common.GetTreasureFound(25), 2);
    EXPECT_EQ(common.GetTreasureFound(21), 1);
}

#ifndef _WIN32   // runs the generator through a POSIX shell; tools/windows-tests.sh compares the folders
// The generator runs through std::system with the output path in single quotes and must exit with
// 0. Each file of the fixture folder must then match its copy byte for byte.
TEST(DemoFolder, GeneratorIsDeterministicAndRefusesAFolderThatIsNotEmpty)
{
    CTempFolder folder;
    const fs::path out = folder.Path() / "game";
    const std::string demo = std::string(TALVENOR_BIN_DIR) + "/talvenor-demo";
    ASSERT_EQ(std::system((demo + " '" + out.string() + "'").c_str()), 0);
    for (const auto& entry : fs::directory_iterator(FixtureDir())) {
        const auto name = entry.path().filename();
        EXPECT_EQ(FirstDifference(ReadBytes(out / name), ReadBytes(entry.path())), "") << name;
    }

    // A second run into the now non-empty folder must fail, with stderr discarded. It must also
    // leave the three planted bytes of SVCMN.E5S in place.
    const fs::path marker = out / "SVCMN.E5S";
    WriteBytes(marker, {1, 2, 3});
    EXPECT_NE(std::system((demo + " '" + out.string() + "' 2>/dev/null").c_str()), 0);
    EXPECT_EQ(ReadBytes(marker), (Bytes{1, 2, 3}));
}
#endif

}   // namespace
