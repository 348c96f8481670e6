#include "ImportRanges.h"

#include "SaveListings.h"
#include "model/ItemSlot.h"

namespace import_ranges {

namespace {

constexpr int kMaxLevel = 50;
constexpr int kNoItem = kEmptyCode;

const CAllowedValues& NoItemOnly(int s)
{
    static const CAllowedValues emptySlot = CAllowedValues::OneOf({kNoItem}).Described(QStringLiteral("255 when code is 255"));
    static const CAllowedValues accessory = CAllowedValues::OneOf({kNoItem}).Described(QStringLiteral("255 for an accessory"));
    return s == 2 ? accessory : emptySlot;
}

} // namespace

const CAllowedValues& Money()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 999999);
    return allowed;
}

const CAllowedValues& HistoricalPercent()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 100);
    return allowed;
}

const CAllowedValues& DeployableUnits()
{
    static const CAllowedValues allowed = CAllowedValues::Range(1, 15);
    return allowed;
}

const CAllowedValues& ConsumableCount()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 99);
    return allowed;
}

const CAllowedValues& WarehouseItemCount()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kWarehouseSlots);
    return allowed;
}

const CAllowedValues& WarehouseCode()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kItemCount - 1);
    return allowed;
}

const CAllowedValues& WarehouseLevel()
{
    static const CAllowedValues allowed = CAllowedValues::Range(1, 28);
    return allowed;
}

const CAllowedValues& WarehouseExp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 99).Or(255);
    return allowed;
}

const CAllowedValues& OfficerIndex()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kOfficerCount - 1);
    return allowed;
}

const CAllowedValues& OfficerLevel()
{
    static const CAllowedValues allowed = CAllowedValues::Range(1, kMaxLevel);
    return allowed;
}

const CAllowedValues& OfficerExp(int level)
{
    static const CAllowedValues belowTop = CAllowedValues::Range(0, 99).Described(QStringLiteral("0..99 below level 50"));
    static const CAllowedValues atTop = CAllowedValues::OneOf({255}).Described(QStringLiteral("255 at level 50"));
    return level >= kMaxLevel ? atTop : belowTop;
}

const CAllowedValues& OfficerHp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(1, 500);
    return allowed;
}

const CAllowedValues& OfficerMp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(1, 250);
    return allowed;
}

const CAllowedValues& UnitClass()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 52);
    return allowed;
}

const CAllowedValues& OfficerStat(int k)
{
    // Attack to morale are stored as shown; force to luck in units of 2 points.
    static const CAllowedValues shownAsStored = CAllowedValues::Range(1, 255);
    static const CAllowedValues halved = CAllowedValues::Range(1, 50);
    return k < 5 ? shownAsStored : halved;
}

const CAllowedValues& EquipmentCode(int s)
{
    static const CAllowedValues weapon = CAllowedValues::Range(0, kFirstArmourCode - 1).Or(kNoItem);
    static const CAllowedValues armour = CAllowedValues::Range(kFirstArmourCode, kFirstAccessoryCode - 1).Or(kNoItem);
    static const CAllowedValues accessory = CAllowedValues::Range(kFirstAccessoryCode, kItemCount - 1).Or(kNoItem);
    return s == 0 ? weapon : s == 1 ? armour : accessory;
}

const CAllowedValues& EquipmentLevel(int s, int code)
{
    static const CAllowedValues allowed = CAllowedValues::Range(1, 28);
    return s == 2 || code == kNoItem ? NoItemOnly(s) : allowed;
}

const CAllowedValues& EquipmentExp(int s, int code)
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 99);
    return s == 2 || code == kNoItem ? NoItemOnly(s) : allowed;
}

CAllowedValues CurrentTurn(int turnLimit)
{
    return CAllowedValues::Range(1, turnLimit);
}

const CAllowedValues& Season()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 4);
    return allowed;
}

const CAllowedValues& Weather()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 5);
    return allowed;
}

const CAllowedValues& UnitRecord()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kBattleUnitRecords - 1);
    return allowed;
}

const CAllowedValues& UnitHp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, 32767);
    return allowed;
}

const CAllowedValues& UnitMp()
{
    return UnitHp();
}

const CAllowedValues& ActionState()
{
    static const CAllowedValues allowed = CAllowedValues::OneOf({0, 6});
    return allowed;
}

const CAllowedValues& UnitLevel(int k)
{
    // Reduced, normal, raised; attack and defence are raised further.
    static const CAllowedValues strong = CAllowedValues::OneOf({0, 3, 7});
    static const CAllowedValues other = CAllowedValues::OneOf({0, 3, 6});
    return k < 2 ? strong : other;
}

const CAllowedValues& UnitStatus()
{
    static const CAllowedValues allowed = [] {
        std::vector<int> sums;
        for (int sum = 0; sum <= 30; sum += 2)
            sums.push_back(sum);
        return CAllowedValues::OneOf(sums).Described(
            QStringLiteral("0..30 as a sum of distinct values among 2, 4, 8, 16"));
    }();
    return allowed;
}

const CAllowedValues& TreasureCode()
{
    static const CAllowedValues allowed = [] {
        const CAllowedValues codes = CAllowedValues::OneOf(TreasureCodes());
        return codes.Described(codes.Text() + QStringLiteral(" (the treasure codes)"));
    }();
    return allowed;
}

} // namespace import_ranges
