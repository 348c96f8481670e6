// The three-byte item record of the warehouse and of each officer's equipment.
#pragma once

#include <cstdint>

#include "model/GameLimits.h"

inline constexpr std::uint8_t kEmptyCode = 255;

struct ItemSlot {
    std::uint8_t Code = kEmptyCode;   // 0..86, 255 = empty
    std::uint8_t Level = kNoValue;    // 1..28, 255 = no level
    std::uint8_t Exp = kNoValue;      // 0..99, 255 = none / at or above the level cap

    std::uint32_t Packed() const { return Code | (Level << 8) | (Exp << 16); }
    bool operator==(const ItemSlot&) const = default;
};

inline constexpr int kItemCount = 87;   // codes 0..86
inline constexpr int kFirstArmourCode = 38;
inline constexpr int kFirstAccessoryCode = 53;   // codes from here have no level

// The level from which an item gathers no more experience: 3, 9, -1 (no level)
// or 0 (no such code).
int ItemLevelCap(int code);
