// Loading and writing slot and battle files, the file names, and the slot
// header fields.
#include "model/SaveFile.h"

#include <cstdio>

#include "model/FileRead.h"
#include "model/HeadBytes.h"
#include "model/SlotHeaderLayout.h"
#include "model/SlotSummary.h"

using namespace slot_header;

std::string SlotFileName(int slot)
{
    // The leading zero is part of the literal, not padding, so slot 3 gives "SV03D.E5S".
    return "SV0" + std::to_string(slot) + "D.E5S";
}

std::string BattleFileName(int slot)
{
    char name[32];
    // %02d pads the slot to two digits, so slot 3 gives "SV03S.E5S"; the 32-byte buffer holds any
    // int's digits.
    std::snprintf(name, sizeof name, "SV%02dS.E5S", slot);
    return name;
}

std::vector<std::string> GameFileNames()
{
    // Every slot file comes first, then every battle file, then the common file, which makes 2 *
    // kSlotCount + 1 names.
    std::vector<std::string> names;
    for (int slot = 0; slot < kSlotCount; ++slot)
        names.push_back(SlotFileName(slot));
    for (int slot = 0; slot < kSlotCount; ++slot)
        names.push_back(BattleFileName(slot));
    names.emplace_back(kCommonFileName);
    return names;
}

void CSaveFile::Clear()
{
    m_path.clear();
    m_stamp = {};
    m_head.clear();
    m_rest.clear();
}

int CSaveFile::LoadFile(const std::filesystem::path& path, std::size_t headSize)
{
    // Clearing first means a failed read leaves no path, stamp or bytes of a previously loaded
    // file behind.
    Clear();
    std::vector<std::uint8_t> bytes;
    CFileStamp stamp;
    // The stamp records what the file was when read, so a later Save or commit can tell whether
    // another program has written it since.
    const int result = ReadWholeFile(path, headSize, bytes, m_errorText, &stamp);
    if (result != kLoadOk)
        return result;
    return LoadFromBytes(path, headSize, std::move(bytes), stamp);
}

int CSaveFile::LoadFromBytes(const std::filesystem::path& path, std::size_t headSize, std::vector<std::uint8_t> bytes,
                             const CFileStamp& stamp)
{
    Clear();
    // The path and stamp are set only when the split succeeds, so a file that is too short or
    // unreadable is left unloaded.
    const int result = SplitHeadAndRest(path, headSize, std::move(bytes), m_head, m_rest, m_errorText);
    if (result == kLoadOk) {
        m_path = path;
        m_stamp = stamp;
    }
    return result;
}

bool CSaveFile::LoadBattleFile(int slot)
{
    return LoadBattleFileFrom(BattleFileName(slot));
}

bool CSaveFile::LoadBattleFileFrom(const std::filesystem::path& path)
{
    // The battle file is split at kBattleHeadSize, while slot files are split at the size their
    // caller passes.
    const bool loaded = LoadFile(path, kBattleHeadSize) == kLoadOk;
    // The table describes the battle file loaded last; after a failure there
    // is none, and a stale table must not point into another slot's battle.
    for (int k = 0; k < kBattleUnitRecords; ++k)
        UnitIndex[static_cast<std::size_t>(k)] =
            loaded ? UnitIndexEntry{static_cast<std::uint8_t>(GetUnitSlot(k)), static_cast<std::int16_t>(GetUnitId(k))}
                   : UnitIndexEntry{};
    return loaded;
}

bool CSaveFile::Save(ChangedFiles changed)
{
    if (!IsLoaded()) {
        m_errorText = "Nothing is loaded, so nothing was written.";
        return false;
    }
    // m_stamp is passed by address so that a successful write updates it to describe the new
    // content, and the next save compares against that.
    return WriteAlone(m_path, m_head, m_rest, &m_stamp, changed, m_errorText);
}

void CSaveFile::AddTo(CWriteGroup& group)
{
    // An unloaded file adds nothing, so the group writes only the files that were actually loaded.
    if (IsLoaded())
        group.Add(m_path, m_head, m_rest, &m_stamp);
}

// ---- head access ------------------------------------------------------------

int CSaveFile::Byte(std::int64_t offset) const
{
    return static_cast<int>(head_bytes::Read(m_head, offset, 1));
}

void CSaveFile::SetByte(std::int64_t offset, int value)
{
    head_bytes::Write(m_head, offset, 1, static_cast<std::uint32_t>(value));
}

int CSaveFile::Int16(std::int64_t offset) const
{
    // Narrowing to std::int16_t makes the two-byte value signed, so a stored 0xFFFF reads as -1.
    return static_cast<std::int16_t>(head_bytes::Read(m_head, offset, 2));
}

void CSaveFile::SetInt16(std::int64_t offset, int value)
{
    head_bytes::Write(m_head, offset, 2, static_cast<std::uint32_t>(value));
}

std::string_view CSaveFile::Text(std::int64_t offset, std::int64_t width) const
{
    return head_bytes::Text(m_head, offset, width);
}

// ---- slot header ------------------------------------------------------------

int CSaveFile::GetDisplayLevel() const
{
    return Byte(kDisplayLevelOffset);
}
int CSaveFile::GetBattlePhase() const
{
    return Byte(kBattlePhaseOffset);
}

std::string_view CSaveFile::GetLocationText1() const
{
    return Text(kLocationText1Offset, kLocationText1Width);
}

std::string_view CSaveFile::GetLocationText2() const
{
    return Text(kLocationText2Offset, kLocationText2Width);
}

int CSaveFile::GetHistoricalPercent() const
{
    // The percent is one head byte, read through Byte, and nothing here checks its range.
    return Byte(kHistoricalPercentOffset);
}
void CSaveFile::SetHistoricalPercent(int value)
{
    SetByte(kHistoricalPercentOffset, value);
}
