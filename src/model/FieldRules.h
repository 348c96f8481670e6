// The values the fields may hold, from the game's limits (GameLimits.h): what
// the editor's pages let a user reach. The table (FieldTable.h) gives each
// field its set; import and set change a value only to one of them, and check
// finds every value outside them.
#pragma once

#include "model/AllowedValues.h"

namespace field_rules {

// Slot file.
const CAllowedValues& Money();                // 0..999999
const CAllowedValues& HistoricalPercent();    // 0..100
const CAllowedValues& DeployableUnits();      // 1..15
const CAllowedValues& ConsumableCount();      // 0..99
const CAllowedValues& WarehouseItemCount();   // 0..200 items
const CAllowedValues& WarehouseCode();        // 0..86
// Level and experience of a warehouse item with the code: 1..28 and 0..99 or
// 255 below code 53; an item from code 53 on has none, and is stored without.
CAllowedValues WarehouseLevel(int code);
CAllowedValues WarehouseExp(int code);

// Officers.
const CAllowedValues& OfficerIndex();          // 0..173
const CAllowedValues& OfficerLevel();          // 1..50
const CAllowedValues& OfficerExp(int level);   // 0..99 below level 50, 255 at level 50
int SuggestedOfficerExp(int level);            // what a level leaves the experience: 255 at 50, else 0
const CAllowedValues& OfficerHp();             // 1..500
const CAllowedValues& OfficerMp();             // 1..250
const CAllowedValues& UnitClass();             // 0..52
const CAllowedValues& OfficerStat(int k);      // stored values: 1..255 for 0..4, 1..50 for 5..9
// Whether characteristic k is stored in units of two points (force to luck,
// 5..9), and so shown doubled.
bool IsHalvedOfficerStat(int k);
// s: 0 weapon (0..37), 1 armour (38..52), 2 accessory (53..86); 255 for none.
const CAllowedValues& EquipmentCode(int s);
// Level and experience of an equipment slot holding the given code: 1..28
// and 0..99 for a weapon or an armour, 255 for an accessory or no item; and
// what a new code leaves them.
const CAllowedValues& EquipmentLevel(int s, int code);
const CAllowedValues& EquipmentExp(int s, int code);
int SuggestedEquipmentLevel(int s, int code);
int SuggestedEquipmentExp(int s, int code);

// Battle file.
CAllowedValues CurrentTurn(int turnLimit);   // 1..turnLimit
const CAllowedValues& Season();              // 0..4
const CAllowedValues& Weather();             // 0..5
const CAllowedValues& UnitRecord();          // 0..149
const CAllowedValues& UnitHp();              // 0..32767
const CAllowedValues& UnitMp();              // 0..32767
// A unit's current HP or MP with its officer's full value.
CAllowedValues UnitCurrent(int full);     // 0..full
const CAllowedValues& ActionState();      // 0 or 6
const CAllowedValues& UnitLevel(int k);   // 0, 3 or 7 for attack and defence; 0, 3 or 6 for the others
const CAllowedValues& UnitStatus();       // sums of distinct values among 2, 4, 8, 16
// Whether the battle unit dialog lists the unit of this id (and its officer's
// record bounds its HP and MP).
bool IsListedUnitId(int unitId);

// Common file.
const CAllowedValues& TreasureCode();   // the 50 treasure codes

}   // namespace field_rules
