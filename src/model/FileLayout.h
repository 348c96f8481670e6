// Where the fields of the three save files lie. The model's accessors read
// and write through these offsets, and the command-line diff uses the same
// ones to tell which bytes belong to a field.
#pragma once

#include <cstdint>

#include "model/SlotHeaderLayout.h"

namespace file_layout {

// ---- slot file ---------------------------------------------------------------
inline constexpr std::int64_t kMoneyOffset = 50;   // i32
inline constexpr std::int64_t kDeployableUnitsOffset = 65;
inline constexpr std::int64_t kWarehouseOffset = 87;     // 200 ItemSlots
inline constexpr std::int64_t kItemSlotSize = 3;         // code, level, experience
inline constexpr std::int64_t kConsumableOffset = 687;   // one signed count each

// Officer records: 32 bytes each, officer 0 first; bytes 25..31 hold no field.
inline constexpr std::int64_t kOfficerBase = 5344;
inline constexpr std::int64_t kOfficerRecordSize = 32;
enum OfficerField : std::int64_t {
    kStats = 0,   // ten characteristics, one byte each
    kHp = 10,     // i16
    kMp = 12,
    kUnitClass = 13,
    kLevel = 14,
    kExp = 15,
    kEquipment = 16,   // weapon, armour, accessory: three ItemSlots
};

// ---- battle file -------------------------------------------------------------
inline constexpr std::int64_t kCurrentTurnOffset = 2;
inline constexpr std::int64_t kTurnIndexOffset = 37;
inline constexpr std::int64_t kTurnLimitOffset = 38;
inline constexpr std::int64_t kSeasonOffset = 44;
inline constexpr std::int64_t kWeatherOffset = 45;

// Unit records of 26 bytes after the 1301-byte header.
inline constexpr std::int64_t kUnitBase = 1301;
inline constexpr std::int64_t kUnitRecordSize = 26;
enum UnitField : std::int64_t {
    kUnitId = 0,   // i16
    kUnitHp = 2,   // i16
    kUnitMp = 4,   // i16
    kUnitSlot = 6,
    kActionState = 15,
    kAttackLevel = 18,   // attack, defence, spirit, agility, morale
    kDefenceLevel = 19,
    kSpiritLevel = 20,
    kAgilityLevel = 21,
    kMoraleLevel = 22,
    kStatusFlags = 24,
};

// ---- common file ---------------------------------------------------------------
// Ending flags 0..2, then one "found" flag per item code.
inline constexpr std::int64_t kTreasureFoundOffset = 3;

}   // namespace file_layout
