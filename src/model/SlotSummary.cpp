#include "model/SlotSummary.h"

#include "model/FileStamp.h"
#include "model/FileSystem.h"
#include "model/HeadBytes.h"
#include "model/SaveFile.h"
#include "model/SlotHeaderLayout.h"

SlotSummary ReadSlotSummary(int slot)
{
    SlotSummary summary;
    head_bytes::Bytes header;
    platform::FileFacts facts;
    std::string errorText;
    const std::string name = SlotFileName(slot);
    if (platform::ReadFileStart(name, kSlotHeaderSize, header, facts, errorText) != platform::ReadStatus::Ok
        || header.size() != kSlotHeaderSize)
        return summary;

    using namespace slot_header;
    summary.readable = true;
    summary.writable = platform::CanWriteFile(name, true, errorText);
    summary.wholeSave = facts.size >= kSlotHeadSize && facts.size <= kMaxSaveFileSize;
    // Opened for writing too: a slot the editor could not save is offered as free.
    summary.used = summary.writable;
    summary.displayLevel = static_cast<int>(head_bytes::Read(header, kDisplayLevelOffset, 1));
    summary.battlePhase = static_cast<int>(head_bytes::Read(header, kBattlePhaseOffset, 1));
    summary.location1 = head_bytes::Text(header, kLocationText1Offset, kLocationText1Width);
    summary.location2 = head_bytes::Text(header, kLocationText2Offset, kLocationText2Width);
    if (summary.battlePhase == kPhaseBattle)
        summary.battleTurn = CSaveFile::PeekBattleTurn(slot);
    return summary;
}
