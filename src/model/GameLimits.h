// The bounds the game sets on the values a user edits. The model stores what
// it is given; the field table (FieldRules.h) turns these into each field's
// allowed values, and the pages and dialogs that store a value hold it to them.
#pragma once

// Slot file.
inline constexpr int kMaxMoney = 999999;
inline constexpr int kMaxHistoricalPercent = 100;   // the fictional share is the rest
inline constexpr int kMinDeployableUnits = 1;
inline constexpr int kMaxDeployableUnits = 15;
inline constexpr int kMaxConsumableCount = 99;

// Items, in the warehouse and in an officer's weapon and armour slots.
inline constexpr int kMinItemLevel = 1;
inline constexpr int kMaxItemLevel = 28;
inline constexpr int kMaxItemExp = 99;

// Officers.
inline constexpr int kMinOfficerLevel = 1;
inline constexpr int kMaxOfficerLevel = 50;
inline constexpr int kMaxOfficerExp = 99;   // below the top level
inline constexpr int kMinOfficerHp = 1;
inline constexpr int kMaxOfficerHp = 500;
inline constexpr int kMinOfficerMp = 1;
inline constexpr int kMaxOfficerMp = 250;
// Characteristics as stored: attack to morale as shown, force to luck in
// units of two points (shown doubled, so up to 100).
inline constexpr int kMinOfficerStat = 1;
inline constexpr int kMaxOfficerStat = 255;
inline constexpr int kMaxHalvedOfficerStat = 50;
inline constexpr int kFirstHalvedOfficerStat = 5;   // force

// A level or experience byte that holds no number: the level of an item that
// has none, the experience of an item at its level cap or of an officer at
// the top level.
inline constexpr int kNoValue = 255;

// Battle units: the levels of the five raised or reduced characteristics
// (attack and defence are raised further than the others), and the ailment
// flags, which add up.
inline constexpr int kReducedUnitLevel = 0;
inline constexpr int kNormalUnitLevel = 3;
inline constexpr int kRaisedUnitLevel = 6;
inline constexpr int kRaisedStrongUnitLevel = 7;
inline constexpr int kStuckFlag = 2;       // "부동"
inline constexpr int kSealedFlag = 4;      // "봉책"
inline constexpr int kConfusedFlag = 8;    // "혼란"
inline constexpr int kPoisonedFlag = 16;   // "독"
// A unit's action state: it has acted this turn, or not.
inline constexpr int kUnitActed = 6;
inline constexpr int kUnitNotActed = 0;
// Units whose id is below this have a name and an officer record, whose full
// HP and MP bound the unit's; the unit dialog lists only those.
inline constexpr int kUnitIdLimit = 200;
