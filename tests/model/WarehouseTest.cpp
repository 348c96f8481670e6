// The warehouse as the warehouse page uses it: listing skips empty slots and
// unknown codes; storing clears and packs the items from slot 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

// The warehouse runs from byte 87 up to byte 687, not included: 600 bytes, three per slot (code,
// level, experience), so slot i starts at 87 + 3 * i.
constexpr std::size_t kWarehouseStart = 87;
constexpr std::size_t kWarehouseEnd = 687;

class Warehouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A buffer 100 bytes longer than the slot head, patterned with seed 3 so that any stray
        // write outside the warehouse shows in a comparison.
        m_original = PatternBytes(kSlotHeadSize + 100, 3);
        // An empty warehouse, apart from what a test plants.
        std::fill(m_original.begin() + kWarehouseStart, m_original.begin() + kWarehouseEnd, 0xFF);
    }

    void Plant(int slot, ItemSlot item)
    {
        // Slot 4 lands at 87 + 12 = 99, and slot 150 at 87 + 450 = 537, still below the end at
        // 687.
        const auto at = kWarehouseStart + 3 * static_cast<std::size_t>(slot);
        m_original[at] = item.Code;
        m_original[at + 1] = item.Level;
        m_original[at + 2] = item.Exp;
    }

    // Loads from memory under a path in the temporary folder, so that Save writes a real file that
    // Saved can read back.
    void Load() { ASSERT_EQ(m_file.LoadFromBytes(m_folder.File("SV01D.E5S"), kSlotHeadSize, m_original), kLoadOk); }

    Bytes Saved()
    {
        EXPECT_TRUE(m_file.Save()) << m_file.GetErrorText();
        return ReadBytes(m_folder.File("SV01D.E5S"));
    }

    // What the warehouse page lists: slots with a code below 87, in order.
    std::vector<ItemSlot> Listed() const
    {
        std::vector<ItemSlot> rows;
        for (int i = 0; i < kWarehouseSlots; ++i)
            if (const ItemSlot slot = m_file.GetWarehouseSlot(i); slot.Code < kItemCount)
                rows.push_back(slot);
        return rows;
    }

    CTempFolder m_folder;
    Bytes m_original;
    CSaveFile m_file;
};

TEST_F(Warehouse, StoringTwoRowsPacksThemFromSlotZero)
{
    Plant(4, {7, 1, 10});
    Plant(150, {60, 255, 255});
    Load();
    m_file.ClearWarehouse();
    // "단검", level 3, "MAX"; then "옥새" with "-" for level and experience.
    EXPECT_EQ(m_file.AddWarehouseItem({static_cast<std::uint8_t>(FindItemCode("단검")), 3, 255}), 1);
    EXPECT_EQ(m_file.AddWarehouseItem({static_cast<std::uint8_t>(FindItemCode("옥새")), 255, 255}), 2);

    // Only the first six warehouse bytes differ from an all-0xFF warehouse; the items planted at
    // slots 4 and 150 are gone, and every byte outside the warehouse is as loaded.
    Bytes expected = m_original;
    std::fill(expected.begin() + kWarehouseStart, expected.begin() + kWarehouseEnd, 0xFF);
    const Bytes rows = {0, 3, 255, 82, 255, 255};
    std::copy(rows.begin(), rows.end(), expected.begin() + kWarehouseStart);
    EXPECT_EQ(FirstDifference(Saved(), expected), "");
}

TEST_F(Warehouse, GapsAndUnknownCodesAreSkippedWhenListedAndDroppedWhenStored)
{
    Plant(5, {25, 5, 40});
    // Code 120 is not below the item count, and code 255 marks an empty slot, so both are left out
    // of Listed.
    Plant(9, {120, 1, 2});    // no such item
    Plant(11, {255, 7, 9});   // empty, with leftover bytes
    Plant(17, {62, 255, 255});
    Load();
    const std::vector<ItemSlot> rows = Listed();
    ASSERT_EQ(rows, (std::vector<ItemSlot>{{25, 5, 40}, {62, 255, 255}}));
    EXPECT_EQ(m_file.GetWarehouseItemName(5), "청룡언월도");
    EXPECT_EQ(m_file.GetWarehouseItemName(17), "적토마");

    m_file.ClearWarehouse();
    for (const ItemSlot& row : rows)
        m_file.AddWarehouseItem(row);
    EXPECT_EQ(m_file.GetWarehouseSlot(0), (ItemSlot{25, 5, 40}));
    EXPECT_EQ(m_file.GetWarehouseSlot(1), (ItemSlot{62, 255, 255}));
    // Storing only the listed rows drops the unknown code and the leftover bytes, so the slots
    // from 2 to the end are all default ItemSlot values.
    for (int i = 2; i < kWarehouseSlots; ++i)
        ASSERT_EQ(m_file.GetWarehouseSlot(i), ItemSlot{}) << i;
}

TEST_F(Warehouse, AddFillsTheFirstEmptySlot)
{
    Plant(0, {1, 1, 1});
    Plant(2, {2, 2, 2});
    Load();
    // Slot 0 is taken, so the first free slot is slot 1, returned as 2; then slot 2 is taken, so
    // slot 3 is filled and returned as 4.
    EXPECT_EQ(m_file.AddWarehouseItem({3, 3, 3}), 2);   // slot 1
    EXPECT_EQ(m_file.AddWarehouseItem({4, 4, 4}), 4);   // slot 3
    EXPECT_EQ(m_file.GetWarehouseSlot(1), (ItemSlot{3, 3, 3}));
    EXPECT_EQ(m_file.GetWarehouseSlot(3), (ItemSlot{4, 4, 4}));
}

TEST_F(Warehouse, FullWarehouseRefusesAnotherItemAndChangesNothing)
{
    // i % kItemCount gives every slot a known code, so no slot counts as free.
    for (int i = 0; i < kWarehouseSlots; ++i)
        Plant(i, {static_cast<std::uint8_t>(i % kItemCount), 1, 0});
    Load();
    EXPECT_EQ(m_file.AddWarehouseItem({5, 5, 5}), 0);
    // A refused add leaves the model unchanged, so the saved file matches the loaded bytes
    // exactly.
    EXPECT_EQ(FirstDifference(Saved(), m_original), "");
}

TEST_F(Warehouse, TwoHundredAddsFillItAndTheNextIsRefused)
{
    Load();
    m_file.ClearWarehouse();
    for (int i = 0; i < kWarehouseSlots; ++i)
        ASSERT_EQ(m_file.AddWarehouseItem({0, 1, 0}), i + 1);
    EXPECT_EQ(m_file.AddWarehouseItem({0, 1, 0}), 0);
}

}   // namespace
