// What the slot list shows of each save slot, read from the first 50 bytes of
// its slot file without loading it.
#pragma once

#include <string>

inline constexpr int kSlotCount = 10;
inline constexpr int kSlotHeaderSize = 50;

struct SlotSummary {
    bool used = false;         // the file opened for reading and writing and held a whole header
    int displayLevel = 0;
    int battlePhase = 0;
    std::string location1;     // CP949 bytes, up to the first NUL or the end of the field
    std::string location2;
    int battleTurn = 0;        // PeekBattleTurn, only read for phase 3
};

// A missing, read-only or short (< 50 bytes) slot file is reported unused.
SlotSummary ReadSlotSummary(int slot);
