// Import into a battle file: turn, season, weather and the unit records.
#include "ImportKinds.h"

#include "SaveListings.h"
#include "model/FieldRules.h"

using namespace field_rules;

namespace {

void PlanUnit(CJsonFields& fields, int k, CSaveFile& file, CImportPlan& plan)
{
    fields.Accept({"unitId", "slot"});
    fields.Change("hp", file.GetUnitHp(k), UnitHp(), [&file, k](qint64 v) { file.SetUnitHp(k, int(v)); });
    fields.Change("mp", file.GetUnitMp(k), UnitMp(), [&file, k](qint64 v) { file.SetUnitMp(k, int(v)); });
    fields.Change("actionState", file.GetUnitActionState(k), ActionState(),
                  [&file, k](qint64 v) { file.SetUnitActed(k, v != 0); });
    if (const std::optional<QJsonArray> levels = fields.Array("levels", kUnitLevelCount)) {
        for (int l = 0; l < kUnitLevelCount; ++l) {
            const QString key = ElementPath(fields.KeyPath("levels"), l);
            const UnitLevelField field = kUnitLevels[l];
            plan.Change(key, ReadInteger(levels->at(l), key, plan), (file.*field.get)(k), UnitLevel(l),
                        [&file, k, field](qint64 v) { (file.*field.set)(k, int(v)); });
        }
    }
    fields.Change("status", file.GetUnitStatus(k), UnitStatus(),
                  [&file, k](qint64 v) { file.SetUnitStatus(k, int(v)); });
}

}   // namespace

void PlanBattleImport(const QJsonObject& root, CSaveFile& file, CImportPlan& plan)
{
    CJsonFields fields(root, QString(), plan);
    fields.Accept({"kind", "size", "turnIndex", "turnLimit"});
    // Both turn bytes are written together, as the battle status page does.
    fields.Change("currentTurn", file.GetCurrentTurn(), CurrentTurn(file.GetTurnLimit()),
                  [&file](qint64 v) { file.SetTurn(int(v)); });
    fields.Change("season", file.GetSeason(), Season(), [&file](qint64 v) { file.SetSeason(int(v)); });
    fields.Change("weather", file.GetWeather(), Weather(), [&file](qint64 v) { file.SetWeather(int(v)); });
    if (const std::optional<QJsonArray> units = fields.Array("units"))
        ForEachNamedElement(*units, fields.KeyPath("units"), "record", UnitRecord(), plan,
                            [&file, &plan](CJsonFields& unit, int k) { PlanUnit(unit, k, file, plan); });
    fields.Finish();
}
