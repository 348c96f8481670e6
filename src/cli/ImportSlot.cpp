// Import into a slot file: header fields, warehouse, consumables, officers.
#include "ImportKinds.h"

#include <algorithm>

#include "SaveListings.h"
#include "model/FieldRules.h"
#include "model/GameLimits.h"

using namespace field_rules;

namespace {

void PlanConsumables(CJsonFields& fields, CSaveFile& file, CImportPlan& plan)
{
    const std::optional<QJsonArray> counts = fields.Array("consumables", kConsumableCount);
    if (!counts)
        return;
    for (int k = 0; k < kConsumableCount; ++k) {
        const QString key = ElementPath(fields.KeyPath("consumables"), k);
        plan.Change(key, ReadInteger(counts->at(k), key, plan), file.GetConsumableCount(k), ConsumableCount(),
                    [&file, k](qint64 v) { file.SetConsumableCount(k, int(v)); });
    }
}

// One element of a warehouse array, as the JSON gives it.
struct GivenItem {
    QString path;
    qint64 code = 0;
    qint64 level = kNoValue;
    qint64 exp = kNoValue;

    bool IsSameAs(const ItemSlot& item) const { return code == item.Code && level == item.Level && exp == item.Exp; }
};

std::optional<GivenItem> ReadWarehouseItem(const QJsonValue& value, const QString& path, CImportPlan& plan)
{
    const std::optional<QJsonObject> object = ReadObject(value, path, plan);
    if (!object)
        return std::nullopt;
    CJsonFields fields(*object, path, plan);
    fields.Accept({"slot", "name"});
    const std::optional<qint64> code = fields.RequiredInteger("code");
    // Items from code 53 on have no level; theirs may be left out.
    const bool hasLevel = code && *code < kFirstAccessoryCode;
    const std::optional<qint64> level = hasLevel ? fields.RequiredInteger("level") : fields.Integer("level");
    const std::optional<qint64> exp = hasLevel ? fields.RequiredInteger("exp") : fields.Integer("exp");
    fields.Finish();
    if (!code || (hasLevel && (!level || !exp)))
        return std::nullopt;
    return GivenItem{path, *code, level.value_or(kNoValue), exp.value_or(kNoValue)};
}

void CheckNewWarehouseItem(const GivenItem& item, CImportPlan& plan)
{
    if (!WarehouseCode().Contains(item.code)) {
        plan.Fail(item.path + QStringLiteral(".code"), item.code, WarehouseCode());
        return;
    }
    if (item.code >= kFirstAccessoryCode)
        return;
    if (!WarehouseLevel(int(item.code)).Contains(item.level))
        plan.Fail(item.path + QStringLiteral(".level"), item.level, WarehouseLevel(int(item.code)));
    if (!WarehouseExp(int(item.code)).Contains(item.exp))
        plan.Fail(item.path + QStringLiteral(".exp"), item.exp, WarehouseExp(int(item.code)));
}

// An array equal to the warehouse as listed leaves the warehouse as it is
// (gaps and unlisted codes included); any other array replaces the whole
// warehouse, packed in array order, as the warehouse page stores it.
void PlanWarehouse(CJsonFields& fields, CSaveFile& file, CImportPlan& plan)
{
    const std::optional<QJsonArray> array = fields.Array("warehouse");
    if (!array)
        return;
    const QString path = fields.KeyPath("warehouse");
    if (!WarehouseItemCount().Contains(array->size())) {
        plan.Fail(path, QStringLiteral("%1 items is out of range %2")
                            .arg(array->size())
                            .arg(QString::fromStdString(WarehouseItemCount().Text())));
        return;
    }
    std::vector<GivenItem> given;
    for (qsizetype i = 0; i < array->size(); ++i)
        if (const std::optional<GivenItem> item = ReadWarehouseItem(array->at(i), ElementPath(path, i), plan))
            given.push_back(*item);
    const std::vector<ListedItem> listed = ListWarehouse(file);
    const auto same = [](const GivenItem& item, const ListedItem& old) { return item.IsSameAs(old.item); };
    if (given.size() == std::size_t(array->size())
        && std::equal(given.begin(), given.end(), listed.begin(), listed.end(), same))
        return;

    std::vector<ItemSlot> items;
    for (const GivenItem& item : given) {
        // An item the warehouse already holds is carried over as it is.
        const bool held = std::any_of(listed.begin(), listed.end(),
                                      [&item](const ListedItem& old) { return item.IsSameAs(old.item); });
        if (!held)
            CheckNewWarehouseItem(item, plan);
        const bool hasLevel = item.code < kFirstAccessoryCode;
        items.push_back({std::uint8_t(item.code), std::uint8_t(hasLevel ? item.level : kNoValue),
                         std::uint8_t(hasLevel ? item.exp : kNoValue)});
    }
    plan.AddEdit([&file, items] {
        file.ClearWarehouse();
        for (const ItemSlot& item : items)
            file.AddWarehouseItem(item);
    });
}

// A field left out keeps its value; when a new value of the field it is tied
// to rules that out, the message says what to give instead of complaining
// about a value the user never wrote.
void FailOrTied(CJsonFields& fields, const char* key, qint64 value, const CAllowedValues& allowed, qint64 suggested,
                const char* cause, CImportPlan& plan)
{
    if (fields.Has(key) && plan.IsGiven(fields.KeyPath(key)))
        plan.Fail(fields.KeyPath(key), value, allowed);
    else
        plan.FailTied(fields.KeyPath(key), allowed, suggested, fields.KeyPath(cause));
}

// The experience an officer may hold depends on the level, so a change of
// either is checked against the pair it leaves.
void PlanLevelAndExp(CJsonFields& fields, int i, CSaveFile& file, CImportPlan& plan)
{
    const int currentLevel = file.GetOfficerLevel(i);
    const int currentExp = file.GetOfficerExp(i);
    const qint64 level = fields.Integer("level").value_or(currentLevel);
    const qint64 exp = fields.Integer("exp").value_or(currentExp);
    if (level == currentLevel && exp == currentExp)
        return;
    if (level != currentLevel && !OfficerLevel().Contains(level)) {
        plan.Fail(fields.KeyPath("level"), level, OfficerLevel());
        return;
    }
    const CAllowedValues& allowedExp = OfficerExp(int(level));
    if (!allowedExp.Contains(exp)) {
        FailOrTied(fields, "exp", exp, allowedExp, SuggestedOfficerExp(int(level)), "level", plan);
        return;
    }
    plan.AddEdit([&file, i, level, exp] {
        file.SetOfficerLevel(i, int(level));
        file.SetOfficerExp(i, int(exp));
    });
}

// s: 0 weapon, 1 armour, 2 accessory. A new code is checked with the level
// and experience it is left with, so no slot gets an item with a level it
// cannot have.
void PlanEquipment(CJsonFields& officer, const char* key, int s, int i, CSaveFile& file, CImportPlan& plan)
{
    const std::optional<QJsonObject> object = officer.Object(key);
    if (!object)
        return;
    CJsonFields fields(*object, officer.KeyPath(key), plan);
    const ItemSlot current = file.GetOfficerEquipment(i)[std::size_t(s)];
    const qint64 code = fields.Integer("code").value_or(current.Code);
    const qint64 level = fields.Integer("level").value_or(current.Level);
    const qint64 exp = fields.Integer("exp").value_or(current.Exp);
    fields.Finish();

    const bool codeChanged = code != current.Code;
    const bool levelChanged = level != current.Level;
    const bool expChanged = exp != current.Exp;
    if (!codeChanged && !levelChanged && !expChanged)
        return;
    if (codeChanged && !EquipmentCode(s).Contains(code)) {
        plan.Fail(fields.KeyPath("code"), code, EquipmentCode(s));
        return;
    }
    bool allowed = true;
    const CAllowedValues& allowedLevel = EquipmentLevel(s, int(code));
    if ((codeChanged || levelChanged) && !allowedLevel.Contains(level)) {
        FailOrTied(fields, "level", level, allowedLevel, SuggestedEquipmentLevel(s, int(code)), "code", plan);
        allowed = false;
    }
    const CAllowedValues& allowedExp = EquipmentExp(s, int(code));
    if ((codeChanged || expChanged) && !allowedExp.Contains(exp)) {
        FailOrTied(fields, "exp", exp, allowedExp, SuggestedEquipmentExp(s, int(code)), "code", plan);
        allowed = false;
    }
    if (!allowed)
        return;
    const ItemSlot item{std::uint8_t(code), std::uint8_t(level), std::uint8_t(exp)};
    plan.AddEdit([&file, i, s, item] { file.SetOfficerEquipment(i, s, item.Packed()); });
}

void PlanOfficer(CJsonFields& fields, int i, CSaveFile& file, CImportPlan& plan)
{
    fields.Accept({"name"});
    PlanLevelAndExp(fields, i, file, plan);
    fields.Change("hp", file.GetOfficerHp(i), OfficerHp(), [&file, i](qint64 v) { file.SetOfficerHp(i, int(v)); });
    fields.Change("mp", file.GetOfficerMp(i), OfficerMp(), [&file, i](qint64 v) { file.SetOfficerMp(i, int(v)); });
    fields.Change("unitClass", file.GetOfficerUnitClass(i), UnitClass(),
                  [&file, i](qint64 v) { file.SetOfficerUnitClass(i, int(v)); });
    if (const std::optional<QJsonArray> stats = fields.Array("stats", kOfficerStatCount)) {
        for (int k = 0; k < kOfficerStatCount; ++k) {
            const QString key = ElementPath(fields.KeyPath("stats"), k);
            plan.Change(key, ReadInteger(stats->at(k), key, plan), file.GetOfficerStat(i, k), OfficerStat(k),
                        [&file, i, k](qint64 v) { file.SetOfficerStat(i, k, int(v)); });
        }
    }
    PlanEquipment(fields, "weapon", 0, i, file, plan);
    PlanEquipment(fields, "armour", 1, i, file, plan);
    PlanEquipment(fields, "accessory", 2, i, file, plan);
}

}   // namespace

void PlanSlotImport(const QJsonObject& root, CSaveFile& file, CImportPlan& plan)
{
    CJsonFields fields(root, QString(), plan);
    fields.Accept({"kind", "size", "displayLevel", "battlePhase", "location1", "location2"});
    fields.Change("historicalPercent", file.GetHistoricalPercent(), HistoricalPercent(),
                  [&file](qint64 v) { file.SetHistoricalPercent(int(v)); });
    fields.Change("money", file.GetMoney(), Money(), [&file](qint64 v) { file.SetMoney(std::int32_t(v)); });
    fields.Change("deployableUnits", file.GetDeployableUnits(), DeployableUnits(),
                  [&file](qint64 v) { file.SetDeployableUnits(int(v)); });
    PlanWarehouse(fields, file, plan);
    PlanConsumables(fields, file, plan);
    if (const std::optional<QJsonArray> officers = fields.Array("officers"))
        ForEachNamedElement(*officers, fields.KeyPath("officers"), "index", OfficerIndex(), plan,
                            [&file, &plan](CJsonFields& officer, int i) { PlanOfficer(officer, i, file, plan); });
    fields.Finish();
}
