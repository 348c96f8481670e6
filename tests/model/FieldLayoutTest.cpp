// Every accessor's offset, width and sign: setters are checked by the bytes
// they leave in the saved file (and that they leave every other byte alone),
// getters by the values they read from planted bytes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

enum class Kind { Slot, Battle };

// The head size bounds every accessor. The tests expect fields that lie beyond it to read 0 and to
// be left unwritten.
std::size_t HeadSize(Kind kind)
{
    return kind == Kind::Slot ? kSlotHeadSize : kBattleHeadSize;
}

// The file the cases start from: a head of arbitrary bytes and a short rest.
Bytes StartingFile(Kind kind)
{
    // Each kind gets 64 bytes past its head and its own pattern seed, 7 or 11, so no field starts
    // out holding the value a case writes.
    return PatternBytes(HeadSize(kind) + 64, kind == Kind::Slot ? 7 : 11);
}

// A patch is a run of bytes laid over a file at offset. Its end must stay inside the file, that
// is, within the head plus 64.
struct Patch {
    std::size_t offset;
    Bytes bytes;
};

// The helper works on a copy and applies the patches in order, so a later patch overwrites an
// earlier one where they overlap.
Bytes Patched(Bytes bytes, const std::vector<Patch>& patches)
{
    for (const Patch& p : patches)
        std::copy(p.bytes.begin(), p.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(p.offset));
    return bytes;
}

// ---- setters ------------------------------------------------------------------

struct WriteCase {
    // The name becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    Kind kind;
    std::function<void(CSaveFile&)> set;
    // These are the only bytes that may differ after saving. An empty list means the saved file
    // must equal the original exactly.
    std::vector<Patch> expected;
};

class FieldWrite : public ::testing::TestWithParam<WriteCase> {};

// The whole saved file is compared with the original plus the expected patches. A setter that
// writes a wrong offset, too many bytes or any byte outside its field therefore shows up.
TEST_P(FieldWrite, ChangesExactlyItsBytesInTheSavedFile)
{
    const WriteCase& c = GetParam();
    CTempFolder folder;
    const std::string path = folder.File(c.kind == Kind::Slot ? "SV03D.E5S" : "SV03S.E5S");
    const Bytes original = StartingFile(c.kind);
    WriteBytes(path, original);
    for (const Patch& p : c.expected)   // otherwise the case could not show a missing write
        ASSERT_NE(Bytes(original.begin() + static_cast<std::ptrdiff_t>(p.offset),
                        original.begin() + static_cast<std::ptrdiff_t>(p.offset + p.bytes.size())),
                  p.bytes);

    CSaveFile file;
    // LoadFile takes the head size explicitly, so a slot-file layout is tested here under the name
    // SV03D.E5S.
    ASSERT_EQ(file.LoadFile(path, HeadSize(c.kind)), kLoadOk);
    c.set(file);
    ASSERT_TRUE(file.Save()) << file.GetErrorText();
    EXPECT_EQ(FirstDifference(ReadBytes(path), Patched(original, c.expected)), "");
}

// The worked offsets: an officer record is 32 bytes from 5344, with stat s at +s, HP at +10 (two
// bytes), MP +12, class +13, level +14, exp +15 and three 3-byte items from +16. Officer 173 stat
// 9 is 5344 + 5536 + 9 = 10889, and record 199's armour is 5344 + 6368 + 19 = 11731. A unit record
// is 26 bytes from 1301, with HP at +2, MP +4, action byte +15, levels +18 to +22 and status +24.
// Record 149's status is 1301 + 3874 + 24 = 5199.
const WriteCase kWriteCases[] = {
    // Slot header, money, preparation.
    {"HistoricalPercentLow8Bits", Kind::Slot, [](CSaveFile& f) { f.SetHistoricalPercent(0x1A5); }, {{86, {0xA5}}}},
    {"MoneyNegative", Kind::Slot, [](CSaveFile& f) { f.SetMoney(-2); }, {{50, {0xFE, 0xFF, 0xFF, 0xFF}}}},
    {"MoneyLittleEndian", Kind::Slot, [](CSaveFile& f) { f.SetMoney(0x12345678); }, {{50, {0x78, 0x56, 0x34, 0x12}}}},
    {"DeployableUnits", Kind::Slot, [](CSaveFile& f) { f.SetDeployableUnits(15); }, {{65, {15}}}},
    // Consumables: 17 bytes from 687.
    {"FirstConsumable", Kind::Slot, [](CSaveFile& f) { f.SetConsumableCount(0, 200); }, {{687, {200}}}},
    {"LastConsumableNegative", Kind::Slot, [](CSaveFile& f) { f.SetConsumableCount(16, -1); }, {{703, {0xFF}}}},
    // Officer records: 32 bytes from 5344.
    {"OfficerFirstStat", Kind::Slot, [](CSaveFile& f) { f.SetOfficerStat(0, 0, 77); }, {{5344, {77}}}},
    {"OfficerLastStatOfLastOfficer", Kind::Slot, [](CSaveFile& f) { f.SetOfficerStat(173, 9, 50); }, {{10889, {50}}}},
    {"OfficerHp500", Kind::Slot, [](CSaveFile& f) { f.SetOfficerHp(0, 500); }, {{5354, {0xF4, 0x01}}}},
    {"OfficerHpNegative", Kind::Slot, [](CSaveFile& f) { f.SetOfficerHp(5, -3); }, {{5514, {0xFD, 0xFF}}}},
    {"OfficerHpLow16Bits", Kind::Slot, [](CSaveFile& f) { f.SetOfficerHp(1, 0x12345); }, {{5386, {0x45, 0x23}}}},
    {"OfficerMp", Kind::Slot, [](CSaveFile& f) { f.SetOfficerMp(2, 250); }, {{5420, {250}}}},
    {"OfficerUnitClass", Kind::Slot, [](CSaveFile& f) { f.SetOfficerUnitClass(3, 52); }, {{5453, {52}}}},
    {"OfficerLevel", Kind::Slot, [](CSaveFile& f) { f.SetOfficerLevel(0, 51); }, {{5358, {51}}}},
    {"OfficerExp", Kind::Slot, [](CSaveFile& f) { f.SetOfficerExp(173, 255); }, {{10895, {255}}}},
    {"OfficerWeapon",
     Kind::Slot,
     [](CSaveFile& f) { f.SetOfficerEquipment(10, 0, 5 | 3 << 8 | 255 << 16); },
     {{5680, {5, 3, 255}}}},
    {"OfficerArmourOfRecord199",
     Kind::Slot,
     [](CSaveFile& f) { f.SetOfficerEquipment(199, 1, 0x0C2B2Cu); },
     {{11731, {0x2C, 0x2B, 0x0C}}}},
    {"OfficerAccessoryIgnoresTopByte",
     Kind::Slot,
     [](CSaveFile& f) { f.SetOfficerEquipment(173, 2, 0xEEFFFF56u); },
     {{10902, {0x56, 0xFF, 0xFF}}}},
    {"ClearWarehouse", Kind::Slot, [](CSaveFile& f) { f.ClearWarehouse(); }, {{87, Bytes(600, 0xFF)}}},
    // Battle header.
    {"TurnWritesBothTurnBytes", Kind::Battle, [](CSaveFile& f) { f.SetTurn(7); }, {{2, {7}}, {37, {6}}}},
    {"TurnLow8Bits", Kind::Battle, [](CSaveFile& f) { f.SetTurn(0x101); }, {{2, {0x01}}, {37, {0x00}}}},
    {"Season", Kind::Battle, [](CSaveFile& f) { f.SetSeason(4); }, {{44, {4}}}},
    {"Weather", Kind::Battle, [](CSaveFile& f) { f.SetWeather(5); }, {{45, {5}}}},
    // Unit records: 26 bytes from 1301.
    {"UnitHpOfFirstRecord", Kind::Battle, [](CSaveFile& f) { f.SetUnitHp(0, 300); }, {{1303, {0x2C, 0x01}}}},
    {"UnitHpOfLastRecordNegative", Kind::Battle, [](CSaveFile& f) { f.SetUnitHp(149, -1); }, {{5177, {0xFF, 0xFF}}}},
    {"UnitMp", Kind::Battle, [](CSaveFile& f) { f.SetUnitMp(1, 40); }, {{1331, {40, 0}}}},
    {"UnitActed", Kind::Battle, [](CSaveFile& f) { f.SetUnitActed(0, true); }, {{1316, {6}}}},
    {"UnitNotActed", Kind::Battle, [](CSaveFile& f) { f.SetUnitActed(0, false); }, {{1316, {0}}}},
    {"UnitAttackLevel", Kind::Battle, [](CSaveFile& f) { f.SetUnitAttackLevel(2, 7); }, {{1371, {7}}}},
    {"UnitDefenceLevel", Kind::Battle, [](CSaveFile& f) { f.SetUnitDefenceLevel(2, 7); }, {{1372, {7}}}},
    {"UnitSpiritLevel", Kind::Battle, [](CSaveFile& f) { f.SetUnitSpiritLevel(2, 6); }, {{1373, {6}}}},
    {"UnitAgilityLevel", Kind::Battle, [](CSaveFile& f) { f.SetUnitAgilityLevel(2, 0); }, {{1374, {0}}}},
    {"UnitMoraleLevel", Kind::Battle, [](CSaveFile& f) { f.SetUnitMoraleLevel(2, 3); }, {{1375, {3}}}},
    {"UnitStatus", Kind::Battle, [](CSaveFile& f) { f.SetUnitStatus(0, 30); }, {{1325, {30}}}},
    {"UnitStatusOfLastRecordLow8Bits",
     Kind::Battle,
     [](CSaveFile& f) { f.SetUnitStatus(149, 0x11E); },
     {{5199, {0x1E}}}},
    // Indices whose field lies outside the head change nothing at all.
    {"OfficerBeyondTheHead", Kind::Slot, [](CSaveFile& f) { f.SetOfficerStat(200, 0, 1); }, {}},
    {"OfficerHpFarOutside", Kind::Slot, [](CSaveFile& f) { f.SetOfficerHp(INT_MAX, 1); }, {}},
    {"OfficerNegativeIndexBeforeTheFile", Kind::Slot, [](CSaveFile& f) { f.SetOfficerLevel(INT_MIN, 1); }, {}},
    {"ConsumableNegativeIndex", Kind::Slot, [](CSaveFile& f) { f.SetConsumableCount(-1000, 1); }, {}},
    {"UnitRecord150", Kind::Battle, [](CSaveFile& f) { f.SetUnitHp(150, 1); }, {}},
    {"UnitNegativeRecord", Kind::Battle, [](CSaveFile& f) { f.SetUnitStatus(-100, 1); }, {}},
};

// The name generator reuses each case's name, so gtest rejects duplicate names in the table.
INSTANTIATE_TEST_SUITE_P(Accessors, FieldWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return info.param.name; });

// ---- getters ------------------------------------------------------------------

struct ReadCase {
    std::string name;
    Kind kind;
    std::vector<Patch> planted;
    // The getter's result is widened to long long so one field type fits every width and sign
    // being checked.
    std::function<long long(const CSaveFile&)> get;
    long long expected;
};

class FieldRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FieldRead, ReadsItsBytesWithTheFieldsSign)
{
    const ReadCase& c = GetParam();
    CSaveFile file;
    // LoadFromBytes parses the patched bytes from memory under the given name, so no file is
    // written.
    ASSERT_EQ(file.LoadFromBytes("SV00D.E5S", HeadSize(c.kind), Patched(StartingFile(c.kind), c.planted)), kLoadOk);
    EXPECT_EQ(c.get(file), c.expected);
}

// The read offsets match the write table. Consumable 3 is 687 + 3 = 690, and warehouse slot 199 is
// 87 + 3 × 199 = 684. Packed gives code | b1 << 8 | b2 << 16. In TurnNumberFromTurnIndex, byte 2
// holds 9 but the number comes out as 5, the index 4 plus one, so the number follows byte 37. The
// bytes 0x00 0x80 give -32768, and 0xFF 0x7F give 32767.
const ReadCase kReadCases[] = {
    {"DisplayLevel", Kind::Slot, {{1, {200}}}, [](const CSaveFile& f) { return f.GetDisplayLevel(); }, 200},
    {"BattlePhase", Kind::Slot, {{2, {3}}}, [](const CSaveFile& f) { return f.GetBattlePhase(); }, 3},
    {"HistoricalPercentUnsigned",
     Kind::Slot,
     {{86, {0xFF}}},
     [](const CSaveFile& f) { return f.GetHistoricalPercent(); },
     255},
    {"MoneyNegative",
     Kind::Slot,
     {{50, {0xFF, 0xFF, 0xFF, 0xFF}}},
     [](const CSaveFile& f) { return f.GetMoney(); },
     -1},
    {"MoneyLarge",
     Kind::Slot,
     {{50, {0x40, 0x42, 0x0F, 0x00}}},
     [](const CSaveFile& f) { return f.GetMoney(); },
     1000000},
    {"DeployableUnits", Kind::Slot, {{65, {15}}}, [](const CSaveFile& f) { return f.GetDeployableUnits(); }, 15},
    {"Consumable200ReadsNegative",
     Kind::Slot,
     {{690, {200}}},
     [](const CSaveFile& f) { return f.GetConsumableCount(3); },
     -56},
    {"LastConsumable", Kind::Slot, {{703, {127}}}, [](const CSaveFile& f) { return f.GetConsumableCount(16); }, 127},
    {"WarehouseLastSlot",
     Kind::Slot,
     {{684, {86, 255, 255}}},
     [](const CSaveFile& f) { return f.GetWarehouseSlot(199).Packed(); },
     0xFFFF56},
    {"WarehouseFirstSlot",
     Kind::Slot,
     {{87, {5, 3, 40}}},
     [](const CSaveFile& f) { return f.GetWarehouseSlot(0).Packed(); },
     5 | 3 << 8 | 40 << 16},
    {"OfficerStatUnsigned",
     Kind::Slot,
     {{10889, {0xFE}}},
     [](const CSaveFile& f) { return f.GetOfficerStat(173, 9); },
     254},
    {"OfficerHp", Kind::Slot, {{5354, {0xF4, 0x01}}}, [](const CSaveFile& f) { return f.GetOfficerHp(0); }, 500},
    {"OfficerHpSignExtended",
     Kind::Slot,
     {{5354, {0xFF, 0xFF}}},
     [](const CSaveFile& f) { return f.GetOfficerHp(0); },
     -1},
    {"OfficerMpUnsigned", Kind::Slot, {{5356, {0xFA}}}, [](const CSaveFile& f) { return f.GetOfficerMp(0); }, 250},
    {"OfficerUnitClass", Kind::Slot, {{5357, {60}}}, [](const CSaveFile& f) { return f.GetOfficerUnitClass(0); }, 60},
    {"OfficerLevel", Kind::Slot, {{5358, {50}}}, [](const CSaveFile& f) { return f.GetOfficerLevel(0); }, 50},
    {"OfficerExp", Kind::Slot, {{5359, {255}}}, [](const CSaveFile& f) { return f.GetOfficerExp(0); }, 255},
    {"OfficerAccessory",
     Kind::Slot,
     {{10902, {87, 1, 2}}},
     [](const CSaveFile& f) { return f.GetOfficerEquipment(173)[2].Packed(); },
     87 | 1 << 8 | 2 << 16},
    {"Record199HpInsideTheHead",
     Kind::Slot,
     {{11722, {0x2C, 0x01}}},
     [](const CSaveFile& f) { return f.GetOfficerHp(199); },
     300},
    {"CurrentTurn", Kind::Battle, {{2, {12}}}, [](const CSaveFile& f) { return f.GetCurrentTurn(); }, 12},
    {"TurnNumberFromTurnIndex",
     Kind::Battle,
     {{2, {9}}, {37, {4}}},
     [](const CSaveFile& f) { return f.GetTurnNumber(); },
     5},
    {"TurnIndex", Kind::Battle, {{37, {4}}}, [](const CSaveFile& f) { return f.GetTurnIndex(); }, 4},
    {"TurnLimit", Kind::Battle, {{38, {25}}}, [](const CSaveFile& f) { return f.GetTurnLimit(); }, 25},
    {"Season", Kind::Battle, {{44, {6}}}, [](const CSaveFile& f) { return f.GetSeason(); }, 6},
    {"Weather", Kind::Battle, {{45, {7}}}, [](const CSaveFile& f) { return f.GetWeather(); }, 7},
    {"UnitIdNegative", Kind::Battle, {{1301, {0xFF, 0xFF}}}, [](const CSaveFile& f) { return f.GetUnitId(0); }, -1},
    {"UnitIdOfLastRecord", Kind::Battle, {{5175, {200, 0}}}, [](const CSaveFile& f) { return f.GetUnitId(149); }, 200},
    {"UnitHpSignExtended",
     Kind::Battle,
     {{1329, {0x00, 0x80}}},
     [](const CSaveFile& f) { return f.GetUnitHp(1); },
     -32768},
    {"UnitMp", Kind::Battle, {{1331, {0xFF, 0x7F}}}, [](const CSaveFile& f) { return f.GetUnitMp(1); }, 32767},
    {"UnitSlot", Kind::Battle, {{1333, {130}}}, [](const CSaveFile& f) { return f.GetUnitSlot(1); }, 130},
    {"UnitActionState", Kind::Battle, {{1316, {8}}}, [](const CSaveFile& f) { return f.GetUnitActionState(0); }, 8},
    {"UnitAttackLevel", Kind::Battle, {{1319, {2}}}, [](const CSaveFile& f) { return f.GetUnitAttackLevel(0); }, 2},
    {"UnitDefenceLevel", Kind::Battle, {{1320, {4}}}, [](const CSaveFile& f) { return f.GetUnitDefenceLevel(0); }, 4},
    {"UnitSpiritLevel", Kind::Battle, {{1321, {5}}}, [](const CSaveFile& f) { return f.GetUnitSpiritLevel(0); }, 5},
    {"UnitAgilityLevel", Kind::Battle, {{1322, {6}}}, [](const CSaveFile& f) { return f.GetUnitAgilityLevel(0); }, 6},
    {"UnitMoraleLevel", Kind::Battle, {{1323, {10}}}, [](const CSaveFile& f) { return f.GetUnitMoraleLevel(0); }, 10},
    {"UnitStatus", Kind::Battle, {{5199, {31}}}, [](const CSaveFile& f) { return f.GetUnitStatus(149); }, 31},
    // Outside the head everything reads 0, even where the rest holds bytes.
    {"OfficerInTheRest", Kind::Slot, {{11744, {9}}}, [](const CSaveFile& f) { return f.GetOfficerStat(200, 0); }, 0},
    {"OfficerFarOutside", Kind::Slot, {}, [](const CSaveFile& f) { return f.GetOfficerHp(INT_MAX); }, 0},
    {"WarehouseNegativeSlot",
     Kind::Slot,
     {},
     [](const CSaveFile& f) { return f.GetWarehouseSlot(INT_MIN).Packed(); },
     0},
    {"UnitRecord150InTheRest", Kind::Battle, {{5201, {5, 0}}}, [](const CSaveFile& f) { return f.GetUnitId(150); }, 0},
};

// Both suites are named Accessors. They are told apart by their fixture classes, FieldWrite and
// FieldRead.
INSTANTIATE_TEST_SUITE_P(Accessors, FieldRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return info.param.name; });

// ---- location texts -----------------------------------------------------------

struct TextCase {
    std::string name;
    std::vector<Patch> planted;
    std::string text1;
    std::string text2;
};

TEST(LocationTexts, StopAtTheirNulOrTheEndOfTheirField)
{
    // Text 1 occupies bytes 5 to 26 and text 2 bytes 27 to 49, so these strings fill each field
    // with no NUL.
    const std::string full1(22, 'A');
    const std::string full2(23, 'B');
    // The bytes are compared as they are, with no conversion between encodings.
    const std::string korean = "\xBC\xAD\xBF\xEF";   // CP949, kept as bytes
    const TextCase cases[] = {
        {"both short", {{5, {'a', 'b', 0}}, {27, {'c', 0}}}, "ab", "c"},
        {"empty", {{5, {0}}, {27, {0}}}, "", ""},
        {"CP949 bytes", {{5, {0xBC, 0xAD, 0xBF, 0xEF, 0}}, {27, {0}}}, korean, ""},
        // Whole fields without a NUL must not run on into the next field.
        {"both full", {{5, Bytes(full1.begin(), full1.end())}, {27, Bytes(full2.begin(), full2.end())}}, full1, full2},
    };
    // Each case loads its own fresh object, so a text left over from one case cannot carry into
    // the next.
    for (const TextCase& c : cases) {
        CSaveFile file;
        ASSERT_EQ(file.LoadFromBytes("SV00D.E5S", kSlotHeadSize, Patched(StartingFile(Kind::Slot), c.planted)),
                  kLoadOk);
        EXPECT_EQ(file.GetLocationText1(), c.text1) << c.name;
        EXPECT_EQ(file.GetLocationText2(), c.text2) << c.name;
    }
}

// Before any load, every getter gives 0 or empty and every setter does nothing. AddWarehouseItem
// returns 0, and the object stays unloaded even after the attempted writes.
TEST(EmptyObject, ReadsZeroAndStaysEmpty)
{
    CSaveFile file;
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_EQ(file.GetMoney(), 0);
    EXPECT_EQ(file.GetOfficerLevel(0), 0);
    EXPECT_EQ(file.GetUnitId(0), 0);
    EXPECT_TRUE(file.GetLocationText1().empty());
    EXPECT_TRUE(file.GetSlotFilePath().empty());
    file.SetMoney(5);
    file.ClearWarehouse();
    EXPECT_EQ(file.AddWarehouseItem({1, 1, 1}), 0);
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(file.GetMoney(), 0);
}

}   // namespace
