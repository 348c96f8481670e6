// Where the slot header's fields lie: shared by the loaded slot file and the
// slot list, which reads the header without loading the file.
#pragma once

#include <cstdint>

namespace slot_header {

constexpr std::int64_t kDisplayLevelOffset = 1;
constexpr std::int64_t kBattlePhaseOffset = 2;
constexpr std::int64_t kLocationText1Offset = 5;
constexpr std::int64_t kLocationText1Width = 22;
constexpr std::int64_t kLocationText2Offset = 27;
constexpr std::int64_t kLocationText2Width = 23;
constexpr std::int64_t kHistoricalPercentOffset = 86;

}   // namespace slot_header
