#include "SaveListings.h"

#include "model/NameTables.h"

std::vector<ListedItem> ListWarehouse(const CSaveFile& file)
{
    std::vector<ListedItem> listed;
    for (int slot = 0; slot < kWarehouseSlots; ++slot) {
        const ItemSlot item = file.GetWarehouseSlot(slot);
        if (item.Code < kItemCount)
            listed.push_back({slot, item});
    }
    return listed;
}

std::vector<int> TreasureCodes()
{
    std::vector<int> codes;
    for (int code = 0; code < kItemCount; ++code)
        if (IsTreasure(code))
            codes.push_back(code);
    return codes;
}
