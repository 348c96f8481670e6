// Items and money in the slot file: the warehouse, consumable counts, money,
// and the level-cap rule of item codes.
#include "model/FileLayout.h"
#include "model/HeadBytes.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"

namespace {

using namespace file_layout;

// Start of warehouse slot i's code byte; its level and experience bytes follow it directly.
constexpr std::int64_t WarehouseOffset(int i)
{
    return kWarehouseOffset + kItemSlotSize * static_cast<std::int64_t>(i);
}

}   // namespace

// Example: code 5 gives 3, code 21 (a treasure) gives 9, code 60 gives -1 (no level), and 87 or -1
// give 0.
int ItemLevelCap(int code)
{
    if (code < 0 || code >= kItemCount)
        return 0;
    if (code >= kFirstAccessoryCode)
        return -1;
    return IsTreasure(code) ? 9 : 3;
}

ItemSlot CSaveFile::GetWarehouseSlot(int i) const
{
    const std::int64_t at = WarehouseOffset(i);
    return {static_cast<std::uint8_t>(Byte(at)), static_cast<std::uint8_t>(Byte(at + 1)),
            static_cast<std::uint8_t>(Byte(at + 2))};
}

std::string CSaveFile::GetWarehouseItemName(int i) const
{
    return std::string(GetItemName(GetWarehouseSlot(i).Code));
}

// Sets every byte of every slot to 255, which both kEmptyCode and kNoValue use, so each slot reads
// back as empty with no level and no experience.
void CSaveFile::ClearWarehouse()
{
    for (int i = 0; i < kWarehouseSlots * 3; ++i)
        SetByte(kWarehouseOffset + i, kEmptyCode);
}

// Returns the 1-based number of the first empty slot it filled, or 0 when nothing is loaded or
// every slot is taken; adding the same item twice fills two slots.
int CSaveFile::AddWarehouseItem(ItemSlot item)
{
    if (!IsLoaded())
        return 0;
    for (int i = 0; i < kWarehouseSlots; ++i) {
        if (GetWarehouseSlot(i).Code != kEmptyCode)
            continue;
        const std::int64_t at = WarehouseOffset(i);
        SetByte(at, item.Code);
        SetByte(at + 1, item.Level);
        SetByte(at + 2, item.Exp);
        return i + 1;
    }
    return 0;
}

// Read as a signed byte, so a stored 200 reads back as -56.
int CSaveFile::GetConsumableCount(int k) const
{
    return static_cast<std::int8_t>(Byte(kConsumableOffset + k));
}

void CSaveFile::SetConsumableCount(int k, int value)
{
    SetByte(kConsumableOffset + k, value);
}

// Four little-endian bytes through head_bytes, so a field outside the head reads as 0.
std::int32_t CSaveFile::GetMoney() const
{
    return static_cast<std::int32_t>(head_bytes::Read(m_head, kMoneyOffset, 4));
}

void CSaveFile::SetMoney(std::int32_t value)
{
    // Stores the value's two's-complement bytes; nothing here clamps it to kMaxMoney.
    head_bytes::Write(m_head, kMoneyOffset, 4, static_cast<std::uint32_t>(value));
}
