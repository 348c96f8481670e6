// The program's constant name tables, in UTF-8. Trailing blanks are part of
// the names (FindItemCode depends on them).
#pragma once

#include <array>
#include <string>
#include <string_view>

std::string_view GetItemName(int code);   // 0..86
int IsTreasure(int code);                 // 0 or 1, for 0..86
// The code whose name equals the text exactly; 0 (the first weapon) if none.
int FindItemCode(std::string_view name);
std::string_view GetConsumableName(int k);          // 0..16
std::string_view GetUnitClassName(int unitClass);   // 0..52
std::string_view GetOfficerName(int officer);       // 0..173, the roster
std::string_view GetUnitName(int unitId);           // 0..216

inline constexpr int kUnitClassCount = 53;
inline constexpr int kUnitNameCount = 217;
inline constexpr int kSeasonCount = 5;
inline constexpr int kWeatherPerSeason = 6;
inline constexpr int kTreasureCount = 50;
extern const std::array<std::string_view, kSeasonCount> SeasonName;
extern const std::array<std::string_view, kSeasonCount * kWeatherPerSeason> WeatherName;
