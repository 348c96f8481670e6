// Battle files: loading by slot, the unit index and FindUnitSlot, the turn,
// and PeekBattleTurn.
#include <gtest/gtest.h>

#include "model/ModelTestSupport.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

// Unit records start at byte 1301 and each takes 26 bytes, so record k begins at 1301 + 26k. For
// example, record 3 begins at 1379, and record 149 begins at 5175.
constexpr std::size_t kUnitBase = 1301;
constexpr std::size_t kUnitSize = 26;

// A battle file whose records all hold id -1 in their own slot, except the
// units given.
Bytes BattleBytes(std::initializer_list<std::pair<int, int>> recordAndId, std::size_t size = kBattleHeadSize)
{
    // Only each record's id and slot bytes are overwritten. The rest keeps PatternBytes' filler
    // for seed 5, so every other unit field holds whatever the pattern leaves there.
    Bytes bytes = PatternBytes(size, 5);
    // The id goes in as two little-endian bytes at the record's start, and the slot byte at offset
    // 6 gets the record number. An id of -1 becomes 0xFF 0xFF, and an id of 12 becomes 0x0C 0x00.
    const auto put = [&](int k, int id) {
        const std::size_t at = kUnitBase + kUnitSize * static_cast<std::size_t>(k);
        bytes[at] = static_cast<std::uint8_t>(id & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
        bytes[at + 6] = static_cast<std::uint8_t>(k);
    };
    // Every record is marked empty first, so any record the caller does not name reads as id -1 in
    // its own slot.
    for (int k = 0; k < kBattleUnitRecords; ++k)
        put(k, -1);
    // The named units go in after the empty marks and overwrite them. If the same record is named
    // twice, the later pair wins.
    for (auto [k, id] : recordAndId)
        put(k, id);
    return bytes;
}

TEST(FileNames, SlotAndBattleFilesShareTheSlotNumber)
{
    EXPECT_EQ(SlotFileName(0), "SV00D.E5S");
    EXPECT_EQ(SlotFileName(9), "SV09D.E5S");
    EXPECT_EQ(BattleFileName(0), "SV00S.E5S");
    EXPECT_EQ(BattleFileName(3), "SV03S.E5S");
    EXPECT_EQ(BattleFileName(9), "SV09S.E5S");
    EXPECT_STREQ(kCommonFileName, "SVCMN.E5S");
}

// m_here is built from m_folder's path, so m_folder must stay declared before it. The tests then
// write and load bare names such as SV02S.E5S, which resolve inside the temporary folder.
class BattleFile : public ::testing::Test {
protected:
    CTempFolder m_folder;
    CCurrentDir m_here{m_folder.Path()};
    CSaveFile m_battle;
};

TEST_F(BattleFile, LoadRebuildsTheUnitIndexAndFindsTheFirstRecordOfAnId)
{
    // Unit 12 twice (records 5 and 35); unit 45 only beyond record 120.
    WriteBytes("SV02S.E5S", BattleBytes({{0, 0}, {5, 12}, {35, 12}, {30, 200}, {135, 45}}, 6000));
    // The file is 6000 bytes long, and GetSize reports all of it, not just the head.
    ASSERT_TRUE(m_battle.LoadBattleFile(2));
    EXPECT_EQ(m_battle.GetSlotFilePath(), "SV02S.E5S");
    EXPECT_EQ(m_battle.GetSize(), 6000u);

    // Loading fills the global UnitIndex: entry k holds record k's id and slot byte. Entry 149 was
    // not named by the caller, so it keeps id -1 and its own slot.
    EXPECT_EQ(UnitIndex[5].UnitId, 12);
    EXPECT_EQ(UnitIndex[5].Slot, 5);
    EXPECT_EQ(UnitIndex[149].UnitId, -1);
    EXPECT_EQ(UnitIndex[149].Slot, 149);

    // Record 0 holds id 0, so the first record with id -1 is record 1. An id that no record holds
    // also gives 0, the same answer as record 0.
    const struct {
        int unitId;
        int slot;
    } cases[] = {
        {12, 5},                                 // the lowest record wins
        {45, 135}, {200, 30}, {0, 0}, {-1, 1},   // every empty record has id -1; record 0 does not
        {77, 0},                                 // an id no record has
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_battle.FindUnitSlot(c.unitId), c.slot) << c.unitId;
}

// The slot byte of record 3 sits at 1301 + 78 + 6 = 1385. Setting it to 42 shows that FindUnitSlot
// returns that byte rather than the record number.
TEST_F(BattleFile, FindUnitSlotReturnsTheSlotByteNotTheRecordNumber)
{
    Bytes bytes = BattleBytes({{3, 7}});
    bytes[kUnitBase + kUnitSize * 3 + 6] = 42;
    WriteBytes("SV01S.E5S", bytes);
    ASSERT_TRUE(m_battle.LoadBattleFile(1));
    EXPECT_EQ(m_battle.FindUnitSlot(7), 42);
}

// The failed load must drop slot 2's bytes and path. Otherwise the SetUnitHp and Save calls that
// follow would rewrite SV02S.E5S. The test also checks that SV05S.E5S is never created.
TEST_F(BattleFile, FailedLoadEmptiesTheObjectSoNoOtherSlotIsWritten)
{
    const Bytes slot2 = BattleBytes({{0, 1}});
    WriteBytes("SV02S.E5S", slot2);
    ASSERT_TRUE(m_battle.LoadBattleFile(2));

    EXPECT_FALSE(m_battle.LoadBattleFile(5));   // no SV05S.E5S
    EXPECT_FALSE(m_battle.IsLoaded());
    EXPECT_TRUE(m_battle.GetSlotFilePath().empty());
    EXPECT_FALSE(m_battle.GetErrorText().empty());
    EXPECT_EQ(m_battle.FindUnitSlot(1), 0);
    m_battle.SetUnitHp(0, 99);
    EXPECT_FALSE(m_battle.Save());

    EXPECT_EQ(ReadBytes("SV02S.E5S"), slot2);
    EXPECT_FALSE(fs::exists("SV05S.E5S"));
}

TEST_F(BattleFile, StoringATurnWritesBothTurnBytesAndLeavesTheLimit)
{
    // Byte 2 holds the turn, byte 37 holds the turn index (the turn minus one), and byte 38 holds
    // the limit. SetTurn(7) must store 7 and 6 and leave 25 alone.
    Bytes bytes = BattleBytes({});
    bytes[2] = 5;
    bytes[37] = 4;
    bytes[38] = 25;
    WriteBytes("SV04S.E5S", bytes);
    ASSERT_TRUE(m_battle.LoadBattleFile(4));
    EXPECT_EQ(m_battle.GetTurnNumber(), 5);
    EXPECT_EQ(m_battle.GetTurnLimit(), 25);

    m_battle.SetTurn(7);
    ASSERT_TRUE(m_battle.Save()) << m_battle.GetErrorText();
    bytes[2] = 7;
    bytes[37] = 6;
    EXPECT_EQ(FirstDifference(ReadBytes("SV04S.E5S"), bytes), "");
}

// PeekBattleTurn is static and reads from the current folder without loading anything. A missing
// file, a file one byte short of the head and a 3-byte file all give 0.
TEST_F(BattleFile, PeekBattleTurnReadsByteTwoOrGivesZero)
{
    Bytes bytes = BattleBytes({});
    bytes[2] = 12;
    WriteBytes("SV03S.E5S", bytes);
    WriteBytes("SV04S.E5S", Bytes(kBattleHeadSize - 1, 9));   // too short to be a battle file
    WriteBytes("SV06S.E5S", Bytes{1, 2, 3});

    EXPECT_EQ(CSaveFile::PeekBattleTurn(3), 12);
    EXPECT_EQ(CSaveFile::PeekBattleTurn(1), 0);   // none
    EXPECT_EQ(CSaveFile::PeekBattleTurn(4), 0);
    EXPECT_EQ(CSaveFile::PeekBattleTurn(6), 0);
}

}   // namespace
