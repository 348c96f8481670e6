// The lists that both the export and the import walk: the warehouse as the
// warehouse page lists it and the treasure codes of the catalogue.
#pragma once

#include <vector>

#include "model/ItemSlot.h"
#include "model/SaveFile.h"

// Lengths of the arrays inside one officer and one battle unit.
inline constexpr int kOfficerStatCount = 10;   // attack .. luck
inline constexpr int kUnitLevelCount = 5;      // attack, defence, spirit, agility, morale

struct ListedItem {
    int slot = 0;
    ItemSlot item;
};

// Slots 0..199 in order, skipping every slot whose code is 87 or more.
std::vector<ListedItem> ListWarehouse(const CSaveFile& file);
// The 50 treasure codes in code order.
std::vector<int> TreasureCodes();
