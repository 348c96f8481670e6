#include "ImportRanges.h"

#include <cstdint>
#include <limits>

#include "SaveListings.h"
#include "model/GameLimits.h"
#include "model/ItemSlot.h"
#include "model/NameTables.h"

namespace import_ranges {

namespace {

constexpr int kNoItem = kEmptyCode;

const CAllowedValues& NoItemOnly(int s)
{
    static const CAllowedValues emptySlot =
        CAllowedValues::OneOf({kNoItem}).Described(QStringLiteral("%1 when code is %1").arg(kNoItem));
    static const CAllowedValues accessory =
        CAllowedValues::OneOf({kNoItem}).Described(QStringLiteral("%1 for an accessory").arg(kNoItem));
    return s == 2 ? accessory : emptySlot;
}

} // namespace

const CAllowedValues& Money()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kMaxMoney);
    return allowed;
}

const CAllowedValues& HistoricalPercent()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kMaxHistoricalPercent);
    return allowed;
}

const CAllowedValues& DeployableUnits()
{
    static const CAllowedValues allowed = CAllowedValues::Range(kMinDeployableUnits, kMaxDeployableUnits);
    return allowed;
}

const CAllowedValues& ConsumableCount()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kMaxConsumableCount);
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
    static const CAllowedValues allowed = CAllowedValues::Range(kMinItemLevel, kMaxItemLevel);
    return allowed;
}

const CAllowedValues& WarehouseExp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kMaxItemExp).Or(kNoValue);
    return allowed;
}

const CAllowedValues& OfficerIndex()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kOfficerCount - 1);
    return allowed;
}

const CAllowedValues& OfficerLevel()
{
    static const CAllowedValues allowed = CAllowedValues::Range(kMinOfficerLevel, kMaxOfficerLevel);
    return allowed;
}

const CAllowedValues& OfficerExp(int level)
{
    static const CAllowedValues belowTop = CAllowedValues::Range(0, kMaxOfficerExp).Described(
        QStringLiteral("0..%1 below level %2").arg(kMaxOfficerExp).arg(kMaxOfficerLevel));
    static const CAllowedValues atTop = CAllowedValues::OneOf({kNoValue}).Described(
        QStringLiteral("%1 at level %2").arg(kNoValue).arg(kMaxOfficerLevel));
    return level >= kMaxOfficerLevel ? atTop : belowTop;
}

const CAllowedValues& OfficerHp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(kMinOfficerHp, kMaxOfficerHp);
    return allowed;
}

const CAllowedValues& OfficerMp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(kMinOfficerMp, kMaxOfficerMp);
    return allowed;
}

const CAllowedValues& UnitClass()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kUnitClassCount - 1);
    return allowed;
}

const CAllowedValues& OfficerStat(int k)
{
    // Attack to morale are stored as shown; force to luck in units of 2 points.
    static const CAllowedValues shownAsStored = CAllowedValues::Range(kMinOfficerStat, kMaxOfficerStat);
    static const CAllowedValues halved = CAllowedValues::Range(kMinOfficerStat, kMaxHalvedOfficerStat);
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
    static const CAllowedValues allowed = CAllowedValues::Range(kMinItemLevel, kMaxItemLevel);
    return s == 2 || code == kNoItem ? NoItemOnly(s) : allowed;
}

const CAllowedValues& EquipmentExp(int s, int code)
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kMaxItemExp);
    return s == 2 || code == kNoItem ? NoItemOnly(s) : allowed;
}

CAllowedValues CurrentTurn(int turnLimit)
{
    return CAllowedValues::Range(1, turnLimit);
}

const CAllowedValues& Season()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kSeasonCount - 1);
    return allowed;
}

const CAllowedValues& Weather()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kWeatherPerSeason - 1);
    return allowed;
}

const CAllowedValues& UnitRecord()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kBattleUnitRecords - 1);
    return allowed;
}

const CAllowedValues& UnitHp()
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, std::numeric_limits<std::int16_t>::max());
    return allowed;
}

const CAllowedValues& UnitMp()
{
    return UnitHp();
}

const CAllowedValues& ActionState()
{
    static const CAllowedValues allowed = CAllowedValues::OneOf({kUnitNotActed, kUnitActed});
    return allowed;
}

const CAllowedValues& UnitLevel(int k)
{
    // Reduced, normal, raised; attack and defence are raised further.
    static const CAllowedValues strong =
        CAllowedValues::OneOf({kReducedUnitLevel, kNormalUnitLevel, kRaisedStrongUnitLevel});
    static const CAllowedValues other =
        CAllowedValues::OneOf({kReducedUnitLevel, kNormalUnitLevel, kRaisedUnitLevel});
    return k < 2 ? strong : other;
}

const CAllowedValues& UnitStatus()
{
    static const CAllowedValues allowed = [] {
        // The flags are distinct bits: a sum of distinct flags is any number
        // made of their bits alone.
        constexpr int kAllFlags = kStuckFlag | kSealedFlag | kConfusedFlag | kPoisonedFlag;
        std::vector<int> sums;
        for (int sum = 0; sum <= kAllFlags; ++sum)
            if ((sum & ~kAllFlags) == 0)
                sums.push_back(sum);
        return CAllowedValues::OneOf(sums).Described(
            QStringLiteral("0..%1 as a sum of distinct values among %2, %3, %4, %5")
                .arg(kAllFlags)
                .arg(kStuckFlag)
                .arg(kSealedFlag)
                .arg(kConfusedFlag)
                .arg(kPoisonedFlag));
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
