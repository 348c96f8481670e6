#include "model/SlotSummary.h"

#include <cstdio>
#include <memory>

#include "model/HeadBytes.h"
#include "model/SaveFile.h"
#include "model/SlotHeaderLayout.h"

SlotSummary ReadSlotSummary(int slot)
{
    SlotSummary summary;
    // Opened for writing too: a slot the editor could not save is offered as free.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(SlotFileName(slot).c_str(), "r+b"),
                                                        &std::fclose);
    if (!file)
        return summary;
    head_bytes::Bytes header(kSlotHeaderSize);
    if (std::fread(header.data(), 1, header.size(), file.get()) != header.size())
        return summary;

    using namespace slot_header;
    summary.used = true;
    summary.displayLevel = static_cast<int>(head_bytes::Read(header, kDisplayLevelOffset, 1));
    summary.battlePhase = static_cast<int>(head_bytes::Read(header, kBattlePhaseOffset, 1));
    summary.location1 = head_bytes::Text(header, kLocationText1Offset, kLocationText1Width);
    summary.location2 = head_bytes::Text(header, kLocationText2Offset, kLocationText2Width);
    if (summary.battlePhase == kPhaseBattle)
        summary.battleTurn = CSaveFile::PeekBattleTurn(slot);
    return summary;
}
