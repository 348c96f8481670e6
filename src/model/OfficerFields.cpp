// Officer records in the slot file, officer 0 first.
#include "model/FileLayout.h"
#include "model/SaveFile.h"

namespace {

using namespace file_layout;

// An officer's record lies at kOfficerBase plus kOfficerRecordSize times the officer index, and a
// field sits at a fixed offset inside it; e.g. officer 2 at base + 2·size + field. The index
// itself is not checked here.
constexpr std::int64_t FieldOffset(int officer, std::int64_t field)
{
    return kOfficerBase + kOfficerRecordSize * officer + field;
}

}   // namespace

// Characteristic k is the byte k past kStats, returned as stored; from k = 5 (force) the value is
// in units of two, so a stored 30 is shown as 60.
int CSaveFile::GetOfficerStat(int i, int k) const
{
    return Byte(FieldOffset(i, kStats) + k);
}
void CSaveFile::SetOfficerStat(int i, int k, int value)
{
    SetByte(FieldOffset(i, kStats) + k, value);
}

// HP takes 16 bits because its cap of 500 does not fit a byte; MP, capped at 250, does.
int CSaveFile::GetOfficerHp(int i) const
{
    return Int16(FieldOffset(i, kHp));
}
void CSaveFile::SetOfficerHp(int i, int value)
{
    SetInt16(FieldOffset(i, kHp), value);
}

int CSaveFile::GetOfficerMp(int i) const
{
    return Byte(FieldOffset(i, kMp));
}
void CSaveFile::SetOfficerMp(int i, int value)
{
    SetByte(FieldOffset(i, kMp), value);
}

int CSaveFile::GetOfficerUnitClass(int i) const
{
    return Byte(FieldOffset(i, kUnitClass));
}
void CSaveFile::SetOfficerUnitClass(int i, int value)
{
    SetByte(FieldOffset(i, kUnitClass), value);
}

// The level byte is returned raw, so 255 (kNoValue) can come back.
int CSaveFile::GetOfficerLevel(int i) const
{
    return Byte(FieldOffset(i, kLevel));
}
void CSaveFile::SetOfficerLevel(int i, int value)
{
    SetByte(FieldOffset(i, kLevel), value);
}

// At the top level this byte holds 255 (kNoValue) rather than a number.
int CSaveFile::GetOfficerExp(int i) const
{
    return Byte(FieldOffset(i, kExp));
}
void CSaveFile::SetOfficerExp(int i, int value)
{
    SetByte(FieldOffset(i, kExp), value);
}

std::array<ItemSlot, 3> CSaveFile::GetOfficerEquipment(int i) const
{
    std::array<ItemSlot, 3> equipment;
    for (int s = 0; s < 3; ++s) {
        // The three equipment slots lie back to back, kItemSlotSize apart.
        const std::int64_t at = FieldOffset(i, kEquipment) + kItemSlotSize * s;
        equipment[static_cast<std::size_t>(s)] = {static_cast<std::uint8_t>(Byte(at)),
                                                  static_cast<std::uint8_t>(Byte(at + 1)),
                                                  static_cast<std::uint8_t>(Byte(at + 2))};
    }
    return equipment;
}

void CSaveFile::SetOfficerEquipment(int i, int s, std::uint32_t packed)
{
    const std::int64_t at = FieldOffset(i, kEquipment) + kItemSlotSize * static_cast<std::int64_t>(s);
    // Takes the ItemSlot::Packed layout, low byte first: code 5, level 2, exp 10 packs to 0x0A0205
    // and writes 05, 02, 0A.
    for (int b = 0; b < 3; ++b, packed >>= 8)
        SetByte(at + b, static_cast<int>(packed & 0xFF));
}
