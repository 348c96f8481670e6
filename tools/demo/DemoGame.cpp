// talvenor-demo DIR: writes a synthetic but plausible Velmora game folder into
// DIR (created if needed; a folder that is not empty is refused). The content
// is deterministic: every byte comes from the fixed-seed generator below, so
// the folder is the same on every machine. The tests use it as their fixtures,
// run.sh starts the editor on it, and the package installs it for players to
// try the programs on.
//
// Bytes that no field covers hold pseudo-random values, so a round trip that
// reproduces the files proves those bytes survive.
//
// Slot  Files (bytes)                   What it shows
// ----  ------------------------------  ------------------------------------------------
//  0    SV00D (11740)                   no battle (phase 0); exactly the head size, no rest;
//                                       money 1234567 (above 999999); location text 1
//                                       fills all 22 bytes without a NUL
//  1    SV01D (20480)                   battle preparation (phase 2), 6 deployable units;
//                                       money -500
//  2    SV02D (24576), SV02S (6144)     battle under way (phase 3), turn 25 of 25
//                                       (TurnIndex 24), season 1, weather 4; units: see
//                                       WriteBattleUnderWay (ids -1, 200+, duplicate id 12,
//                                       ids in records 120..149, hp/mp below full, acted
//                                       and action states 8 and 1, ailments 24, 1, 31, levels
//                                       0/3/7/4/10)
//  3    SV03D (20480)                   battle over (phase 4); location text 2 fills all
//                                       23 bytes without a NUL; historical share 100
//  4    -                               no file: a free slot
//  5    SV05D (20480)                   phase 3 but its battle file SV05S is missing
//  6    SV06D (22000), SV06S (5201)     second battle: turn 3 of 30, season 6 and weather
//                                       7 (outside their tables); battle file of exactly
//                                       the head size
//  7    -                               no file: a free slot
//  8    SV08D (20480)                   phase 1 (no battle); full warehouse (200 items);
//                                       historical share 0
//  9    SV09D (30)                      shorter than a slot header: listed as free
//  SVCMN.E5S (128)                      historical ending seen; treasures 21, 22, 23, 29,
//                                       44, 55, 62, 82 found, 25 with flag byte 2; the
//                                       bytes of non-treasure codes hold arbitrary values
//
// Every slot file also has:
//  - warehouse with gaps: slot 0 단검 level 3 exp 255, slot 1 청룡언월도 5/40, slot 3
//    옥새 255/255, slot 4 empty code with level 7 exp 9, slot 6 code 120 (no item),
//    slot 7 철갑옷 2/99, slot 9 가죽방패, slot 17 적토마, slot 30 자웅일대검 9/255,
//    slot 31 "철보검 " 1/0, slot 50 백호보옥, random items in slots 60..119;
//  - consumable 3 with count 200, consumable 7 with count 120;
//  - officer 0 at level 50 with exp 255; officer 1 with no equipment (255, 255, 255);
//    officer 2 carrying codes outside their lists (weapon 38, armour 53, accessory
//    87); officer 3 of unit class 60; officer 4 with full HP 500 and MP 250.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/CommonFile.h"
#include "model/NameTables.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 64-bit linear congruential generator of our own, so the output does not
// depend on the standard library's distributions.
class CDemoRandom {
public:
    explicit CDemoRandom(std::uint64_t seed) : m_state(seed * 2862933555777941757ULL + 3037000493ULL) {}

    std::uint32_t Next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33);
    }
    int Between(int low, int high)
    {
        return low + static_cast<int>(Next() % static_cast<std::uint32_t>(high - low + 1));
    }
    bool OneIn(int n) { return Between(1, n) == 1; }
    Bytes Fill(std::size_t size)
    {
        Bytes bytes(size);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(Next() & 0xFF);
        return bytes;
    }

private:
    std::uint64_t m_state;
};

// Fields that the model only reads are written into the raw bytes.
void PutByte(Bytes& bytes, std::size_t offset, int value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
}

void PutInt16(Bytes& bytes, std::size_t offset, int value)
{
    PutByte(bytes, offset, value & 0xFF);
    PutByte(bytes, offset + 1, (value >> 8) & 0xFF);
}

// A CP949 text in a fixed-size field, NUL-terminated when it is shorter than
// the field; whatever followed the NUL stays.
void PutText(Bytes& bytes, std::size_t offset, std::size_t width, std::string_view cp949)
{
    for (std::size_t i = 0; i < cp949.size() && i < width; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(cp949[i]);
    if (cp949.size() < width)
        bytes[offset + cp949.size()] = 0;
}

struct SlotPlan {
    int slot;
    std::size_t size;
    int displayLevel;
    int battlePhase;
    std::string_view location1;   // CP949
    std::string_view location2;   // CP949
};

// CP949 place texts of the demo campaign.
constexpr std::string_view kHoroGateBattle =
    "\xC1\xA6\x31\x32\xC0\xE5\x20\xC8\xA3\xB7\xCE\xB0\xFC\x20\xC0\xFC\xC5\xF5\xC1\xD8\xBA\xF1";   // 제12장 호로관
                                                                                                  // 전투준비 (22 bytes)
constexpr std::string_view kSishuiPlain =
    "\xBB\xE7\xBC\xF6\xB0\xFC\x20\xBE\xD5\x20\xC6\xF2\xBF\xF8";   // 사수관 앞 평원
constexpr std::string_view kYellowTurbans =
    "\xC1\xA6\x35\xC0\xE5\x20\xC8\xB2\xB0\xC7\xC0\xFB\x20\xC5\xE4\xB9\xFA";           // 제5장 황건적 토벌
constexpr std::string_view kNearYingchuan = "\xBF\xB5\xC3\xB5\x20\xBA\xCE\xB1\xD9";   // 영천 부근
constexpr std::string_view kXuzhouSiege =
    "\xC1\xA6\x38\xC0\xE5\x20\xBC\xAD\xC1\xD6\x20\xB0\xF8\xB9\xE6\xC0\xFC";               // 제8장 서주 공방전
constexpr std::string_view kXiapi = "\xC7\xCF\xBA\xF1\xBC\xBA";                           // 하비성
constexpr std::string_view kRedCliffs = "\xC1\xA6\x31\x35\xC0\xE5\x20\xC0\xFB\xBA\xAE";   // 제15장 적벽
constexpr std::string_view kJingzhouCampaign =
    "\xC0\xFB\xBA\xAE\xB4\xEB\xC0\xFC\x20\xC8\xC4\x20\xC7\xFC\xC1\xD6\x20\xC6\xF2\xC1\xA4\xC0\xFC";   // 적벽대전 후
                                                                                                      // 형주 평정전 (23
                                                                                                      // bytes)
constexpr std::string_view kGuandu = "\xC1\xA6\x39\xC0\xE5\x20\xB0\xFC\xB5\xB5";   // 제9장 관도
constexpr std::string_view kBaimaFord = "\xB9\xE9\xB8\xB6\x20\xB3\xAA\xB7\xE7";    // 백마 나루
constexpr std::string_view kHanzhong =
    "\xC1\xA6\x32\x30\xC0\xE5\x20\xC7\xD1\xC1\xDF\x20\xB0\xF8\xB7\xAB";             // 제20장 한중 공략
constexpr std::string_view kMountDingjun = "\xC1\xA4\xB1\xBA\xBB\xEA";              // 정군산
constexpr std::string_view kLuoyang = "\xC1\xA6\x33\xC0\xE5\x20\xB3\xAB\xBE\xE7";   // 제3장 낙양
constexpr std::string_view kInsideCapital = "\xB5\xB5\xBC\xBA\x20\xBE\xC8";         // 도성 안

constexpr SlotPlan kSlots[] = {
    {0, kSlotHeadSize, 35, 0, kHoroGateBattle, kSishuiPlain},
    {1, 20480, 8, kPhasePreparation, kYellowTurbans, kNearYingchuan},
    {2, 24576, 17, kPhaseBattle, kXuzhouSiege, kXiapi},
    {3, 20480, 42, kPhaseOver, kRedCliffs, kJingzhouCampaign},
    {5, 20480, 21, kPhaseBattle, kGuandu, kBaimaFord},
    {6, 22000, 48, kPhaseBattle, kHanzhong, kMountDingjun},
    {8, 20480, 3, 1, kLuoyang, kInsideCapital},
};

constexpr int kShortSlot = 9;
constexpr std::size_t kShortSlotSize = 30;
constexpr std::size_t kCommonFileSize = kCommonHeadSize + 20;

// Records 0..198 and the first 28 bytes of record 199 lie in the head.
constexpr int kOfficerRecordsInHead = 200;

ItemSlot Item(int code, int level, int exp)
{
    return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(exp)};
}

// An item as the game keeps it in the warehouse: levelled items below their
// cap gather experience, the others show 255.
ItemSlot RandomWarehouseItem(CDemoRandom& random)
{
    const int code = random.Between(0, kItemCount - 1);
    if (code >= kFirstAccessoryCode)
        return Item(code, 255, 255);
    const int level = random.Between(1, 12);
    return Item(code, level, level >= ItemLevelCap(code) ? 255 : random.Between(0, 99));
}

void SetWarehouseSlot(Bytes& bytes, int slot, ItemSlot item)
{
    const std::size_t at = 87 + 3 * static_cast<std::size_t>(slot);
    PutByte(bytes, at, item.Code);
    PutByte(bytes, at + 1, item.Level);
    PutByte(bytes, at + 2, item.Exp);
}

// The warehouse is laid out in the raw bytes: the model only adds to the
// first free slot, and the demo needs gaps.
void LayOutWarehouse(Bytes& bytes, CDemoRandom& random, bool full)
{
    for (int i = 0; i < kWarehouseSlots; ++i)
        SetWarehouseSlot(bytes, i, full ? RandomWarehouseItem(random) : ItemSlot{});
    if (full)
        return;
    SetWarehouseSlot(bytes, 0, Item(0, 3, 255));       // 단검 at its level cap
    SetWarehouseSlot(bytes, 1, Item(25, 5, 40));       // 청룡언월도
    SetWarehouseSlot(bytes, 3, Item(82, 255, 255));    // 옥새
    SetWarehouseSlot(bytes, 4, Item(255, 7, 9));       // empty code, leftover bytes
    SetWarehouseSlot(bytes, 6, Item(120, 1, 2));       // no such item: not listed
    SetWarehouseSlot(bytes, 7, Item(40, 2, 99));       // 철갑옷
    SetWarehouseSlot(bytes, 9, Item(53, 255, 255));    // 가죽방패
    SetWarehouseSlot(bytes, 17, Item(62, 255, 255));   // 적토마
    SetWarehouseSlot(bytes, 30, Item(21, 9, 255));     // 자웅일대검 at its cap
    SetWarehouseSlot(bytes, 31, Item(20, 1, 0));       // "철보검 "
    SetWarehouseSlot(bytes, 50, Item(86, 255, 255));   // 백호보옥
    for (int i = 60; i < 120; ++i)
        if (random.OneIn(2))
            SetWarehouseSlot(bytes, i, RandomWarehouseItem(random));
}

void FillOfficer(CSaveFile& file, int i, CDemoRandom& random)
{
    for (int k = 0; k < 5; ++k)
        file.SetOfficerStat(i, k, random.Between(30, 200));
    for (int k = 5; k < 10; ++k)
        file.SetOfficerStat(i, k, random.Between(10, 50));
    file.SetOfficerHp(i, random.Between(80, 500));
    file.SetOfficerMp(i, random.Between(10, 250));
    file.SetOfficerUnitClass(i, random.Between(0, kUnitClassCount - 1));
    file.SetOfficerLevel(i, random.Between(1, 49));
    file.SetOfficerExp(i, random.Between(0, 99));
    const int weapon = random.Between(0, kFirstArmourCode - 1);
    const int armour = random.Between(kFirstArmourCode, kFirstAccessoryCode - 1);
    file.SetOfficerEquipment(i, 0, Item(weapon, random.Between(1, 12), random.Between(0, 99)).Packed());
    file.SetOfficerEquipment(i, 1, Item(armour, random.Between(1, 12), random.Between(0, 99)).Packed());
    file.SetOfficerEquipment(
        i, 2,
        (random.OneIn(2) ? Item(random.Between(kFirstAccessoryCode, kItemCount - 1), 255, 255) : ItemSlot{}).Packed());
}

void FillOfficers(CSaveFile& file, CDemoRandom& random)
{
    for (int i = 0; i < kOfficerRecordsInHead; ++i)
        FillOfficer(file, i, random);
    file.SetOfficerLevel(0, 50);
    file.SetOfficerExp(0, 255);
    for (int s = 0; s < 3; ++s)
        file.SetOfficerEquipment(1, s, ItemSlot{}.Packed());
    file.SetOfficerEquipment(2, 0, Item(38, 4, 10).Packed());
    file.SetOfficerEquipment(2, 1, Item(53, 2, 20).Packed());
    file.SetOfficerEquipment(2, 2, Item(87, 255, 255).Packed());
    file.SetOfficerUnitClass(3, 60);
    file.SetOfficerHp(4, 500);
    file.SetOfficerMp(4, 250);
}

bool Report(bool ok, const std::string& errorText)
{
    if (!ok)
        std::fprintf(stderr, "talvenor-demo: %s\n", errorText.c_str());
    return ok;
}

bool WriteSlotFile(const fs::path& dir, const SlotPlan& plan, CSaveFile& file)
{
    CDemoRandom random(static_cast<std::uint64_t>(100 + plan.slot));
    Bytes bytes = random.Fill(plan.size);
    PutByte(bytes, 1, plan.displayLevel);
    PutByte(bytes, 2, plan.battlePhase);
    PutText(bytes, 5, 22, plan.location1);
    PutText(bytes, 27, 23, plan.location2);
    LayOutWarehouse(bytes, random, plan.slot == 8);

    const fs::path path = dir / SlotFileName(plan.slot);
    if (!Report(file.LoadFromBytes(path, kSlotHeadSize, std::move(bytes)) == kLoadOk, file.GetErrorText()))
        return false;

    file.SetMoney(plan.slot == 0 ? 1234567 : plan.slot == 1 ? -500 : random.Between(0, 999999));
    file.SetHistoricalPercent(plan.slot == 3 ? 100 : plan.slot == 8 ? 0 : random.Between(0, 100));
    file.SetDeployableUnits(plan.battlePhase == kPhasePreparation ? 6 : random.Between(1, 15));
    for (int k = 0; k < kConsumableCount; ++k)
        file.SetConsumableCount(k, random.Between(0, 99));
    file.SetConsumableCount(3, 200);
    file.SetConsumableCount(7, 120);
    FillOfficers(file, random);
    return Report(file.Save(), file.GetErrorText());
}

struct UnitPlan {
    int record;
    int unitId;
    int actionState = -1;   // -1: acted or not, at random
};

struct BattlePlan {
    int slot;
    std::size_t size;
    int turnLimit;
    std::vector<UnitPlan> units;
};

// A unit on the field: current HP and MP below the officer's full values,
// mostly normal levels, now and then an ailment.
void SetUnitState(CSaveFile& battle, const CSaveFile& slot, UnitPlan unit, CDemoRandom& random)
{
    const int k = unit.record;
    const bool officer = unit.unitId >= 0 && unit.unitId < kOfficerRecordsInHead;
    const int fullHp = officer ? slot.GetOfficerHp(unit.unitId) : 300;
    const int fullMp = officer ? slot.GetOfficerMp(unit.unitId) : 60;
    battle.SetUnitHp(k, fullHp * random.Between(30, 99) / 100);
    battle.SetUnitMp(k, fullMp * random.Between(0, 99) / 100);
    constexpr int kLevels[] = {3, 3, 3, 3, 0, 7, 4, 10};
    battle.SetUnitAttackLevel(k, kLevels[random.Between(0, 7)]);
    battle.SetUnitDefenceLevel(k, kLevels[random.Between(0, 7)]);
    battle.SetUnitSpiritLevel(k, kLevels[random.Between(0, 7)]);
    battle.SetUnitAgilityLevel(k, kLevels[random.Between(0, 7)]);
    battle.SetUnitMoraleLevel(k, kLevels[random.Between(0, 7)]);
    battle.SetUnitStatus(k, random.OneIn(4) ? (2 << random.Between(0, 3)) : 0);
}

// Builds a battle file in memory: the fields the model only reads (turn
// limit, unit ids, record slots) and action states other than the model's 0
// and 6 in the raw bytes, the others through the model. Records without a
// planned unit hold id -1 and no HP or MP.
bool BuildBattleFile(const fs::path& dir, const BattlePlan& plan, const CSaveFile& slot, CDemoRandom& random,
                     CSaveFile& battle)
{
    Bytes bytes = random.Fill(plan.size);
    PutByte(bytes, 38, plan.turnLimit);
    for (int k = 0; k < kBattleUnitRecords; ++k) {
        const std::size_t at = 1301 + 26 * static_cast<std::size_t>(k);
        PutInt16(bytes, at, -1);
        PutByte(bytes, at + 6, k);
    }
    for (const UnitPlan& unit : plan.units) {
        const std::size_t at = 1301 + 26 * static_cast<std::size_t>(unit.record);
        PutInt16(bytes, at, unit.unitId);
        PutByte(bytes, at + 15, unit.actionState >= 0 ? unit.actionState : random.OneIn(3) ? 6 : 0);
    }

    const fs::path path = dir / BattleFileName(plan.slot);
    if (!Report(battle.LoadFromBytes(path, kBattleHeadSize, std::move(bytes)) == kLoadOk, battle.GetErrorText()))
        return false;
    for (int k = 0; k < kBattleUnitRecords; ++k) {
        battle.SetUnitHp(k, 0);
        battle.SetUnitMp(k, 0);
    }
    for (const UnitPlan& unit : plan.units)
        SetUnitState(battle, slot, unit, random);
    return true;
}

// Slot 2: the battle under way that shows every kind of unit record.
bool WriteBattleUnderWay(const fs::path& dir, const CSaveFile& slot)
{
    BattlePlan plan{2, 6144, 25, {}};
    const int players[] = {0, 1, 2, 3, 4, 12, 20, 33, 47, 58, 71, 88, 102, 140, 173};
    const int enemies[] = {174, 177, 181, 182, 183, 187, 188, 199, 150, 151, 152, 153, 154, 155, 156};
    const int unlisted[] = {200, 205, 208, 216, 300};
    int k = 0;
    for (int id : players)
        plan.units.push_back({k++, id});   // records 0..14
    plan.units[6].actionState = 8;         // counts as not acted
    plan.units[8].actionState = 1;         // counts as acted
    for (int id : enemies)
        plan.units.push_back({k++, id});   // records 15..29
    for (int id : unlisted)
        plan.units.push_back({k++, id});   // records 30..34: ids of 200 and above are not listed
    plan.units.push_back({35, 12});        // a second record of unit 12 (the first is record 5)
    plan.units.push_back({60, 30});
    plan.units.push_back({119, 31});   // the last record the unit dialog lists
    plan.units.push_back({120, 32});   // records 120..149 only enter the unit index
    plan.units.push_back({135, 45});
    plan.units.push_back({149, 0});

    CDemoRandom random(202);
    CSaveFile battle;
    if (!BuildBattleFile(dir, plan, slot, random, battle))
        return false;
    battle.SetTurn(25);
    battle.SetSeason(1);
    battle.SetWeather(4);
    // Hand-picked states, so that every case is there whatever the generator gave.
    battle.SetUnitActed(0, true);
    battle.SetUnitActed(1, false);
    battle.SetUnitStatus(1, 24);   // confused and poisoned
    battle.SetUnitStatus(2, 1);    // a bit the editor never writes
    battle.SetUnitStatus(3, 31);
    battle.SetUnitAttackLevel(4, 0);
    battle.SetUnitDefenceLevel(4, 7);
    battle.SetUnitSpiritLevel(4, 4);
    battle.SetUnitAgilityLevel(4, 10);
    battle.SetUnitMoraleLevel(4, 3);
    battle.SetUnitHp(5, slot.GetOfficerHp(12));   // unhurt
    battle.SetUnitHp(7, 0);
    return Report(battle.Save(), battle.GetErrorText());
}

// Slot 6: a small battle, its file exactly the head size, with a season and a
// weather outside their tables.
bool WriteSecondBattle(const fs::path& dir, const CSaveFile& slot)
{
    BattlePlan plan{6, kBattleHeadSize, 30, {}};
    for (int k = 0; k < 10; ++k)
        plan.units.push_back({k, k});
    for (int k = 10; k < 20; ++k)
        plan.units.push_back({k, 140 + k});

    CDemoRandom random(206);
    CSaveFile battle;
    if (!BuildBattleFile(dir, plan, slot, random, battle))
        return false;
    battle.SetTurn(3);
    battle.SetSeason(6);
    battle.SetWeather(7);
    battle.SetUnitActed(2, true);
    return Report(battle.Save(), battle.GetErrorText());
}

bool WriteCommonFile(const fs::path& dir)
{
    CDemoRandom random(300);
    CCommonFile common;
    const fs::path path = dir / kCommonFileName;
    if (!Report(common.LoadFromBytes(path, random.Fill(kCommonFileSize)) == 0, common.GetErrorText()))
        return false;
    common.SetEndingSeen(0, 1);
    common.SetEndingSeen(1, 0);
    common.SetEndingSeen(2, 0);
    for (int code = 0; code < kItemCount; ++code)
        if (IsTreasure(code))
            common.SetTreasureFound(code, 0);
    for (int code : {21, 22, 23, 29, 44, 55, 62, 82})
        common.SetTreasureFound(code, 1);
    common.SetTreasureFound(25, 2);
    return Report(common.Save(), common.GetErrorText());
}

bool WriteShortSlotFile(const fs::path& dir)
{
    CDemoRandom random(109);
    const Bytes bytes = random.Fill(kShortSlotSize);
    std::string errorText;
    return Report(WriteFileSafely(dir / SlotFileName(kShortSlot), bytes, {}, errorText), errorText);
}

bool WriteGameFolder(const fs::path& dir)
{
    for (const SlotPlan& plan : kSlots) {
        CSaveFile slot;
        if (!WriteSlotFile(dir, plan, slot))
            return false;
        if (plan.slot == 2 && !WriteBattleUnderWay(dir, slot))
            return false;
        if (plan.slot == 6 && !WriteSecondBattle(dir, slot))
            return false;
    }
    return WriteShortSlotFile(dir) && WriteCommonFile(dir);
}

// Installed with the package, so that a player can try the programs on a
// folder of saves that holds nothing of theirs.
const char* const kUsage = "Usage: talvenor-demo DIR\n"
                           "Writes the demo game folder of Talvenor into DIR (created if needed; a folder that is\n"
                           "not empty is refused): ten save slots, two battles and the common file, made up and the\n"
                           "same on every machine, to try talvenor and talvenor-cli on.\n"
                           "\n"
                           "Options:\n"
                           "  -h, --help  Shows this help.\n"
                           "  --version   Shows the version.\n";

}   // namespace

int main(int argc, char* argv[])
{
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "-h" || first == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::printf("talvenor-demo %s\n", TALVENOR_VERSION);
        return 0;
    }
    if (argc != 2 || first.starts_with('-')) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const fs::path dir = argv[1];
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "talvenor-demo: cannot create the folder %s\n", dir.string().c_str());
        return 1;
    }
    if (!fs::is_empty(dir, ec) || ec) {
        std::fprintf(stderr, "talvenor-demo: the folder %s is not empty; nothing was written\n", dir.string().c_str());
        return 1;
    }
    return WriteGameFolder(dir) ? 0 : 1;
}
