// The check of a slot file's fields.
#include "CheckRules.h"

#include "CheckExpect.h"
#include "ImportRanges.h"
#include "SaveListings.h"

using namespace import_ranges;

namespace {

// The warehouse in slot order. A listed item's path is its place in the list
// the export gives; an item with an unknown code is not listed (the editor
// drops it on save), so only its slot can name it.
void CheckWarehouse(const CSaveFile& slot, CheckFindings& findings)
{
    const QString warehouse = QStringLiteral("warehouse");
    const std::vector<ListedItem> listed = ListWarehouse(slot);
    auto next = listed.begin();
    for (int i = 0; i < kWarehouseSlots; ++i) {
        if (next != listed.end() && next->slot == i) {
            const ItemSlot& item = next->item;
            const QString path = Element(warehouse, next - listed.begin());
            ++next;
            if (item.Code >= kFirstAccessoryCode)
                continue;
            Expect(findings, path + QStringLiteral(".level"), item.Level, WarehouseLevel());
            Expect(findings, path + QStringLiteral(".exp"), item.Exp, WarehouseExp());
            continue;
        }
        const int code = slot.GetWarehouseSlot(i).Code;
        if (code != kEmptyCode)
            findings.push_back({warehouse, QJsonValue(code),
                                QStringLiteral("an unknown item code (not %1) in slot %2")
                                    .arg(WarehouseCode().Text())
                                    .arg(i)});
    }
}

// s: 0 weapon, 1 armour, 2 accessory. A code that does not fit the slot
// leaves nothing to judge its level and experience by.
void CheckEquipment(const ItemSlot& item, int s, const QString& path, CheckFindings& findings)
{
    if (!Expect(findings, path + QStringLiteral(".code"), item.Code, EquipmentCode(s)))
        return;
    Expect(findings, path + QStringLiteral(".level"), item.Level, EquipmentLevel(s, item.Code));
    Expect(findings, path + QStringLiteral(".exp"), item.Exp, EquipmentExp(s, item.Code));
}

void CheckOfficer(const CSaveFile& slot, int i, CheckFindings& findings)
{
    const QString path = Element(QStringLiteral("officers"), i);
    // The experience an officer may hold depends on the level; a level out
    // of range leaves nothing to judge it by.
    const int level = slot.GetOfficerLevel(i);
    if (Expect(findings, path + QStringLiteral(".level"), level, OfficerLevel()))
        Expect(findings, path + QStringLiteral(".exp"), slot.GetOfficerExp(i), OfficerExp(level));
    Expect(findings, path + QStringLiteral(".hp"), slot.GetOfficerHp(i), OfficerHp());
    Expect(findings, path + QStringLiteral(".mp"), slot.GetOfficerMp(i), OfficerMp());
    Expect(findings, path + QStringLiteral(".unitClass"), slot.GetOfficerUnitClass(i), UnitClass());
    for (int k = 0; k < kOfficerStatCount; ++k)
        Expect(findings, Element(path + QStringLiteral(".stats"), k), slot.GetOfficerStat(i, k), OfficerStat(k));
    const std::array<ItemSlot, 3> equipment = slot.GetOfficerEquipment(i);
    CheckEquipment(equipment[0], 0, path + QStringLiteral(".weapon"), findings);
    CheckEquipment(equipment[1], 1, path + QStringLiteral(".armour"), findings);
    CheckEquipment(equipment[2], 2, path + QStringLiteral(".accessory"), findings);
}

} // namespace

CheckFindings CheckSlotFields(const CSaveFile& slot)
{
    CheckFindings findings;
    // In the order of the file.
    Expect(findings, QStringLiteral("money"), slot.GetMoney(), Money());
    // The byte means something only while a battle is being prepared.
    if (slot.GetBattlePhase() == kPhasePreparation)
        Expect(findings, QStringLiteral("deployableUnits"), slot.GetDeployableUnits(), DeployableUnits());
    Expect(findings, QStringLiteral("historicalPercent"), slot.GetHistoricalPercent(), HistoricalPercent());
    CheckWarehouse(slot, findings);
    for (int k = 0; k < kConsumableCount; ++k)
        Expect(findings, Element(QStringLiteral("consumables"), k), slot.GetConsumableCount(k), ConsumableCount());
    for (int i = 0; i < kOfficerCount; ++i)
        CheckOfficer(slot, i, findings);
    return findings;
}
