/*
 * Builds the allowed-value sets that the field table gives each field, from the game's limit
 * constants. Most sets are function-local statics: each is built on its first call and returned by
 * reference, so every caller shares one object. Sets that depend on an argument (an item code, a
 * turn limit, an officer's full value) are built anew and returned by value. Tied members come in
 * pairs: the allowed set of the dependent member and a Suggested function for the value a new
 * cause leaves it. Both halves of a pair decide by the same test (Valueless, or the top officer
 * level).
 */
#include "model/FieldRules.h"

#include <cstdint>
#include <limits>
#include <string>

#include "model/FieldTable.h"
#include "model/GameLimits.h"
#include "model/ItemSlot.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"

namespace field_rules {

namespace {

// The code of an empty equipment slot. NoItemOnly also makes it the only level and experience such
// a slot may hold.
constexpr int kNoItem = kEmptyCode;

// Shortens the Described texts below.
std::string Number(std::int64_t value)
{
    return std::to_string(value);
}

// Both sets allow the same single value and differ only in their text, so a finding can say why
// the value is forced. Any s other than 2 gets the empty-slot text.
const CAllowedValues& NoItemOnly(int s)
{
    static const CAllowedValues emptySlot =
        CAllowedValues::OneOf({kNoItem}).Described(Number(kNoItem) + " when code is " + Number(kNoItem));
    static const CAllowedValues accessory =
        CAllowedValues::OneOf({kNoItem}).Described(Number(kNoItem) + " for an accessory");
    return s == 2 ? accessory : emptySlot;
}

// An empty slot and an accessory hold no level or experience.
bool Valueless(int s, int code)
{
    return s == 2 || code == kNoItem;
}

}   // namespace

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

// From kFirstAccessoryCode on, the level is not held to anything, since such an item is stored
// without one. Below it, the level is held to the item level range.
CAllowedValues WarehouseLevel(int code)
{
    if (code >= kFirstAccessoryCode)
        return CAllowedValues::Any();
    return CAllowedValues::Range(kMinItemLevel, kMaxItemLevel);
}

CAllowedValues WarehouseExp(int code)
{
    if (code >= kFirstAccessoryCode)
        return CAllowedValues::Any();
    // Unlike an equipment slot, a warehouse weapon or armour may also hold kNoValue as its
    // experience.
    return CAllowedValues::Range(0, kMaxItemExp).Or(kNoValue);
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

// A level above the top also gets atTop. For example, level kMaxOfficerLevel - 1 gets
// 0..kMaxOfficerExp, and kMaxOfficerLevel allows only kNoValue.
const CAllowedValues& OfficerExp(int level)
{
    static const CAllowedValues belowTop =
        CAllowedValues::Range(0, kMaxOfficerExp)
            .Described("0.." + Number(kMaxOfficerExp) + " below level " + Number(kMaxOfficerLevel));
    static const CAllowedValues atTop =
        CAllowedValues::OneOf({kNoValue}).Described(Number(kNoValue) + " at level " + Number(kMaxOfficerLevel));
    return level >= kMaxOfficerLevel ? atTop : belowTop;
}

// Uses the same test as OfficerExp, so the suggestion always lies in the set for that level:
// kNoValue is atTop's one value, and 0 is the bottom of belowTop.
int SuggestedOfficerExp(int level)
{
    return level >= kMaxOfficerLevel ? kNoValue : 0;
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
    // Stats from kFirstHalvedOfficerStat on are stored halved, so their stored maximum is the
    // smaller kMaxHalvedOfficerStat.
    return IsHalvedOfficerStat(k) ? halved : shownAsStored;
}

bool IsHalvedOfficerStat(int k)
{
    return k >= kFirstHalvedOfficerStat;
}

const CAllowedValues& EquipmentCode(int s)
{
    static const CAllowedValues weapon = CAllowedValues::Range(0, kFirstArmourCode - 1).Or(kNoItem);
    static const CAllowedValues armour = CAllowedValues::Range(kFirstArmourCode, kFirstAccessoryCode - 1).Or(kNoItem);
    static const CAllowedValues accessory = CAllowedValues::Range(kFirstAccessoryCode, kItemCount - 1).Or(kNoItem);
    // Each slot gets its own code band plus kNoItem. Any s other than 0 or 1 is treated as the
    // accessory slot.
    return s == 0 ? weapon : s == 1 ? armour : accessory;
}

const CAllowedValues& EquipmentLevel(int s, int code)
{
    static const CAllowedValues allowed = CAllowedValues::Range(kMinItemLevel, kMaxItemLevel);
    // Level and experience share Valueless and NoItemOnly, so an accessory or an empty slot allows
    // the same single value in both.
    return Valueless(s, code) ? NoItemOnly(s) : allowed;
}

const CAllowedValues& EquipmentExp(int s, int code)
{
    static const CAllowedValues allowed = CAllowedValues::Range(0, kMaxItemExp);
    return Valueless(s, code) ? NoItemOnly(s) : allowed;
}

// For a weapon or armour, this returns the lowest item level, which lies in EquipmentLevel's
// range.
int SuggestedEquipmentLevel(int s, int code)
{
    return Valueless(s, code) ? kNoValue : kMinItemLevel;
}

int SuggestedEquipmentExp(int s, int code)
{
    // For a weapon or armour, 0 is the bottom of EquipmentExp's range.
    return Valueless(s, code) ? kNoValue : 0;
}

// turnLimit is read from the battle file, so this set is built per call.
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
    // The upper bound is the largest signed 16-bit number, since unit HP and MP are stored as i16.
    // UnitMp returns this same object.
    static const CAllowedValues allowed = CAllowedValues::Range(0, std::numeric_limits<std::int16_t>::max());
    return allowed;
}

const CAllowedValues& UnitMp()
{
    return UnitHp();
}

CAllowedValues UnitCurrent(int full)
{
    // full is the officer's full HP or MP from the slot file, so a unit can never be checked above
    // its officer.
    return CAllowedValues::Range(0, full);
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
    static const CAllowedValues other = CAllowedValues::OneOf({kReducedUnitLevel, kNormalUnitLevel, kRaisedUnitLevel});
    // k follows kUnitLevels' order, so k 0 and 1 (attack and defence) get the set with the higher
    // raised level.
    return k < 2 ? strong : other;
}

const CAllowedValues& UnitStatus()
{
    static const CAllowedValues allowed = [] {
        // The flags are distinct bits: a sum of distinct flags is any number
        // made of their bits alone.
        constexpr int kAllFlags = kStuckFlag | kSealedFlag | kConfusedFlag | kPoisonedFlag;
        // Keeps every number from 0 to kAllFlags that has no bit outside the flags. For example,
        // with flags 2, 4, 8 and 16, kAllFlags is 30: 6 is kept and 7 is not.
        std::vector<int> sums;
        for (int sum = 0; sum <= kAllFlags; ++sum)
            if ((sum & ~kAllFlags) == 0)
                sums.push_back(sum);
        return CAllowedValues::OneOf(sums).Described("0.." + Number(kAllFlags) + " as a sum of distinct values among "
                                                     + Number(kStuckFlag) + ", " + Number(kSealedFlag) + ", "
                                                     + Number(kConfusedFlag) + ", " + Number(kPoisonedFlag));
    }();
    return allowed;
}

bool IsListedUnitId(int unitId)
{
    // Negative ids, and ids at or past kUnitIdLimit, are not listed, so check passes over their HP
    // and MP.
    return unitId >= 0 && unitId < kUnitIdLimit;
}

const CAllowedValues& TreasureCode()
{
    static const CAllowedValues allowed = [] {
        // The set is built once from TreasureCodes, and its description appends the set's own
        // text.
        const CAllowedValues codes = CAllowedValues::OneOf(TreasureCodes());
        return codes.Described(codes.Text() + " (the treasure codes)");
    }();
    return allowed;
}

}   // namespace field_rules
