#include "JsonExport.h"

#include <QJsonArray>

#include "SaveListings.h"
#include "model/NameTables.h"
#include "text/Cp949.h"

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QJsonObject ItemObject(const ItemSlot& item)
{
    return {{"code", item.Code}, {"level", item.Level}, {"exp", item.Exp}};
}

QJsonArray Warehouse(const CSaveFile& file)
{
    QJsonArray items;
    for (const ListedItem& listed : ListWarehouse(file)) {
        QJsonObject object = ItemObject(listed.item);
        object.insert("slot", listed.slot);
        object.insert("name", Utf8(GetItemName(listed.item.Code)));
        items.append(object);
    }
    return items;
}

QJsonArray Consumables(const CSaveFile& file)
{
    QJsonArray counts;
    for (int k = 0; k < kConsumableCount; ++k)
        counts.append(file.GetConsumableCount(k));
    return counts;
}

QJsonObject Officer(const CSaveFile& file, int i)
{
    QJsonArray stats;
    for (int k = 0; k < kOfficerStatCount; ++k)
        stats.append(file.GetOfficerStat(i, k));
    const std::array<ItemSlot, 3> equipment = file.GetOfficerEquipment(i);
    return {
        {"index", i},
        {"name", Utf8(GetOfficerName(i))},
        {"level", file.GetOfficerLevel(i)},
        {"exp", file.GetOfficerExp(i)},
        {"hp", file.GetOfficerHp(i)},
        {"mp", file.GetOfficerMp(i)},
        {"unitClass", file.GetOfficerUnitClass(i)},
        {"stats", stats},
        {"weapon", ItemObject(equipment[0])},
        {"armour", ItemObject(equipment[1])},
        {"accessory", ItemObject(equipment[2])},
    };
}

QJsonObject Unit(const CSaveFile& file, int k)
{
    const QJsonArray levels{file.GetUnitAttackLevel(k), file.GetUnitDefenceLevel(k), file.GetUnitSpiritLevel(k),
                            file.GetUnitAgilityLevel(k), file.GetUnitMoraleLevel(k)};
    return {
        {"record", k},
        {"unitId", file.GetUnitId(k)},
        {"hp", file.GetUnitHp(k)},
        {"mp", file.GetUnitMp(k)},
        {"slot", file.GetUnitSlot(k)},
        {"actionState", file.GetUnitActionState(k)},
        {"levels", levels},
        {"status", file.GetUnitStatus(k)},
    };
}

} // namespace

QJsonObject ExportSlotFile(const CSaveFile& file)
{
    QJsonArray officers;
    for (int i = 0; i < kOfficerCount; ++i)
        officers.append(Officer(file, i));
    return {
        {"kind", SaveKindName(SaveKind::Slot)},
        {"size", qint64(file.GetSize())},
        {"displayLevel", file.GetDisplayLevel()},
        {"battlePhase", file.GetBattlePhase()},
        {"location1", DecodeCp949(file.GetLocationText1())},
        {"location2", DecodeCp949(file.GetLocationText2())},
        {"historicalPercent", file.GetHistoricalPercent()},
        {"money", file.GetMoney()},
        {"deployableUnits", file.GetDeployableUnits()},
        {"warehouse", Warehouse(file)},
        {"consumables", Consumables(file)},
        {"officers", officers},
    };
}

QJsonObject ExportBattleFile(const CSaveFile& file)
{
    QJsonArray units;
    for (int k = 0; k < kBattleUnitRecords; ++k)
        units.append(Unit(file, k));
    return {
        {"kind", SaveKindName(SaveKind::Battle)},
        {"size", qint64(file.GetSize())},
        {"currentTurn", file.GetCurrentTurn()},
        {"turnIndex", file.GetTurnIndex()},
        {"turnLimit", file.GetTurnLimit()},
        {"season", file.GetSeason()},
        {"weather", file.GetWeather()},
        {"units", units},
    };
}

QJsonObject ExportCommonFile(const CCommonFile& common)
{
    QJsonArray endings;
    for (int e = 0; e < kEndingCount; ++e)
        endings.append(common.GetEndingSeen(e) != 0);
    QJsonArray treasures;
    for (int code : TreasureCodes())
        treasures.append(QJsonObject{{"code", code},
                                     {"name", Utf8(GetItemName(code))},
                                     {"found", common.GetTreasureFound(code) != 0}});
    return {
        {"kind", SaveKindName(SaveKind::Common)},
        {"size", qint64(common.GetSize())},
        {"endings", endings},
        {"treasures", treasures},
    };
}

QJsonObject ExportSaveDocument(const SaveDocument& document)
{
    switch (document.kind) {
    case SaveKind::Slot:
        return ExportSlotFile(document.file);
    case SaveKind::Battle:
        return ExportBattleFile(document.file);
    case SaveKind::Common:
        return ExportCommonFile(document.common);
    }
    return {};
}
