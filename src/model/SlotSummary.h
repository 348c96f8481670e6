// What the slot list shows of each save slot, read from the first 50 bytes of
// its slot file without loading it.
#pragma once

#include <string>

inline constexpr int kSlotCount = 10;
inline constexpr int kSlotHeaderSize = 50;

struct SlotSummary {
    bool used = false;        // the editor's list: readable, writable, and a whole header
    bool readable = false;    // a regular file whose whole header was read
    bool writable = false;    // the file opens for writing
    bool wholeSave = false;   // long enough to load, and not larger than any save
    int displayLevel = 0;
    int battlePhase = 0;
    std::string location1;   // CP949 bytes, up to the first NUL or the end of the field
    std::string location2;
    int battleTurn = 0;   // PeekBattleTurn, only read for phase 3
};

// Reads only the header (and, in a battle, the turn): never a whole file,
// and never waits on a FIFO or device, which are taken as no save. A
// missing, read-only or short (< 50 bytes) slot file is not "used": the
// editor can neither load nor save it.
SlotSummary ReadSlotSummary(int slot);
