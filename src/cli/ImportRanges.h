// The values an import may write: what the editor's pages let a user reach.
// A value equal to the one the file already holds is always accepted and
// left alone; only changed values are held to these sets.
#pragma once

#include "AllowedValues.h"

namespace import_ranges {

// Slot file.
const CAllowedValues& Money();                // 0..999999
const CAllowedValues& HistoricalPercent();    // 0..100
const CAllowedValues& DeployableUnits();      // 1..15
const CAllowedValues& ConsumableCount();      // 0..99
const CAllowedValues& WarehouseItemCount();   // 0..200 items
const CAllowedValues& WarehouseCode();        // 0..86
const CAllowedValues& WarehouseLevel();       // 1..28, for codes below 53
const CAllowedValues& WarehouseExp();         // 0..99 or 255, for codes below 53

// Officers.
const CAllowedValues& OfficerIndex();         // 0..173
const CAllowedValues& OfficerLevel();         // 1..50
const CAllowedValues& OfficerExp(int level);  // 0..99 below level 50, 255 at level 50
const CAllowedValues& OfficerHp();            // 1..500
const CAllowedValues& OfficerMp();            // 1..250
const CAllowedValues& UnitClass();            // 0..52
const CAllowedValues& OfficerStat(int k);     // stored values: 1..255 for 0..4, 1..50 for 5..9
// s: 0 weapon (0..37), 1 armour (38..52), 2 accessory (53..86); 255 for none.
const CAllowedValues& EquipmentCode(int s);
// Level and experience of an equipment slot holding the given code: 1..28
// and 0..99 for a weapon or an armour, 255 for an accessory or no item.
const CAllowedValues& EquipmentLevel(int s, int code);
const CAllowedValues& EquipmentExp(int s, int code);

// Battle file.
CAllowedValues CurrentTurn(int turnLimit);    // 1..turnLimit
const CAllowedValues& Season();               // 0..4
const CAllowedValues& Weather();              // 0..5
const CAllowedValues& UnitRecord();           // 0..149
const CAllowedValues& UnitHp();               // 0..32767
const CAllowedValues& UnitMp();               // 0..32767
const CAllowedValues& ActionState();          // 0 or 6
const CAllowedValues& UnitLevel(int k);       // 0, 3 or 7 for attack and defence; 0, 3 or 6 for the others
const CAllowedValues& UnitStatus();           // sums of distinct values among 2, 4, 8, 16

// Common file.
const CAllowedValues& TreasureCode();         // the 50 treasure codes

} // namespace import_ranges
