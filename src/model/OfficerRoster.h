// The officer roster: the names of officers 0..173 and of unit 199, a
// portrait named after one of them. The game's real roster is game data that
// is not shipped with the editor; this one table holds neutral placeholders
// and is the single place to replace with the real names.
#pragma once

#include <array>
#include <string_view>

inline constexpr int kRosterSize = 174;

extern const std::array<std::string_view, kRosterSize> OfficerRoster;
extern const std::string_view PortraitUnitName;   // UnitName 199
