#include "model/SlotSummary.h"

#include <cstdio>
#include <memory>

#include "model/SaveFile.h"

namespace {

// Location text fields inside the header: offset and width.
constexpr std::size_t kText1Offset = 5, kText1Width = 22;
constexpr std::size_t kText2Offset = 27, kText2Width = 23;

std::string FieldText(const unsigned char* header, std::size_t offset, std::size_t width)
{
    std::size_t length = 0;
    while (length < width && header[offset + length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(header + offset), length);
}

} // namespace

SlotSummary ReadSlotSummary(int slot)
{
    SlotSummary summary;
    // Opened for writing too: a slot the editor could not save is offered as free.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(SlotFileName(slot).c_str(), "r+b"),
                                                        &std::fclose);
    if (!file)
        return summary;
    unsigned char header[kSlotHeaderSize];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return summary;

    summary.used = true;
    summary.displayLevel = header[1];
    summary.battlePhase = header[2];
    summary.location1 = FieldText(header, kText1Offset, kText1Width);
    summary.location2 = FieldText(header, kText2Offset, kText2Width);
    if (summary.battlePhase == kPhaseBattle)
        summary.battleTurn = CSaveFile::PeekBattleTurn(slot);
    return summary;
}
