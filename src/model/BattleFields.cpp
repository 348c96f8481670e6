// Battle state: the battle file's header and its 150 unit records, the unit
// index, and the deployable unit count of a slot preparing a battle.
#include "model/SaveFile.h"

#include "model/FileLayout.h"
#include "model/FileSystem.h"
#include "model/GameLimits.h"
#include "model/HeadBytes.h"

namespace {

using namespace file_layout;

constexpr std::int64_t UnitOffset(int k, std::int64_t field)
{
    return kUnitBase + kUnitRecordSize * k + field;
}

}   // namespace

int CSaveFile::PeekBattleTurn(int slot)
{
    // Only the byte shown is read; the size tells whether the file could
    // be loaded at all.
    std::vector<std::uint8_t> bytes;
    platform::FileFacts facts;
    std::string errorText;
    if (platform::ReadFileStart(BattleFileName(slot), kCurrentTurnOffset + 1, bytes, facts, errorText)
            != platform::ReadStatus::Ok
        || facts.size < kBattleHeadSize || facts.size > kMaxSaveFileSize)
        return 0;
    return static_cast<int>(head_bytes::Read(bytes, kCurrentTurnOffset, 1));
}

int CSaveFile::GetCurrentTurn() const
{
    return Byte(kCurrentTurnOffset);
}
int CSaveFile::GetTurnIndex() const
{
    return Byte(kTurnIndexOffset);
}
int CSaveFile::GetTurnLimit() const
{
    return Byte(kTurnLimitOffset);
}
int CSaveFile::GetTurnNumber() const
{
    return GetTurnIndex() + 1;
}

void CSaveFile::SetTurn(int n)
{
    SetByte(kTurnIndexOffset, n - 1);
    SetByte(kCurrentTurnOffset, n);
}

int CSaveFile::GetSeason() const
{
    return Byte(kSeasonOffset);
}
void CSaveFile::SetSeason(int value)
{
    SetByte(kSeasonOffset, value);
}
int CSaveFile::GetWeather() const
{
    return Byte(kWeatherOffset);
}
void CSaveFile::SetWeather(int value)
{
    SetByte(kWeatherOffset, value);
}

int CSaveFile::GetUnitId(int k) const
{
    return Int16(UnitOffset(k, kUnitId));
}
int CSaveFile::GetUnitHp(int k) const
{
    return Int16(UnitOffset(k, kUnitHp));
}
void CSaveFile::SetUnitHp(int k, int value)
{
    SetInt16(UnitOffset(k, kUnitHp), value);
}
int CSaveFile::GetUnitMp(int k) const
{
    return Int16(UnitOffset(k, kUnitMp));
}
void CSaveFile::SetUnitMp(int k, int value)
{
    SetInt16(UnitOffset(k, kUnitMp), value);
}
int CSaveFile::GetUnitSlot(int k) const
{
    return Byte(UnitOffset(k, kUnitSlot));
}

int CSaveFile::GetUnitActionState(int k) const
{
    return Byte(UnitOffset(k, kActionState));
}
void CSaveFile::SetUnitActed(int k, bool acted)
{
    SetByte(UnitOffset(k, kActionState), acted ? kUnitActed : kUnitNotActed);
}

int CSaveFile::GetUnitAttackLevel(int k) const
{
    return Byte(UnitOffset(k, kAttackLevel));
}
void CSaveFile::SetUnitAttackLevel(int k, int value)
{
    SetByte(UnitOffset(k, kAttackLevel), value);
}
int CSaveFile::GetUnitDefenceLevel(int k) const
{
    return Byte(UnitOffset(k, kDefenceLevel));
}
void CSaveFile::SetUnitDefenceLevel(int k, int value)
{
    SetByte(UnitOffset(k, kDefenceLevel), value);
}
int CSaveFile::GetUnitSpiritLevel(int k) const
{
    return Byte(UnitOffset(k, kSpiritLevel));
}
void CSaveFile::SetUnitSpiritLevel(int k, int value)
{
    SetByte(UnitOffset(k, kSpiritLevel), value);
}
int CSaveFile::GetUnitAgilityLevel(int k) const
{
    return Byte(UnitOffset(k, kAgilityLevel));
}
void CSaveFile::SetUnitAgilityLevel(int k, int value)
{
    SetByte(UnitOffset(k, kAgilityLevel), value);
}
int CSaveFile::GetUnitMoraleLevel(int k) const
{
    return Byte(UnitOffset(k, kMoraleLevel));
}
void CSaveFile::SetUnitMoraleLevel(int k, int value)
{
    SetByte(UnitOffset(k, kMoraleLevel), value);
}

int CSaveFile::GetUnitStatus(int k) const
{
    return Byte(UnitOffset(k, kStatusFlags));
}
void CSaveFile::SetUnitStatus(int k, int value)
{
    SetByte(UnitOffset(k, kStatusFlags), value);
}

int CSaveFile::FindUnitSlot(int unitId) const
{
    for (const UnitIndexEntry& entry : UnitIndex)
        if (entry.UnitId == unitId)
            return entry.Slot;
    return 0;
}

int CSaveFile::GetDeployableUnits() const
{
    return Byte(kDeployableUnitsOffset);
}
void CSaveFile::SetDeployableUnits(int value)
{
    SetByte(kDeployableUnitsOffset, value);
}
