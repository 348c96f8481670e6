// Import into the common file: the endings seen and the treasure catalogue.
#include "ImportKinds.h"

#include "ImportRanges.h"

using namespace import_ranges;

namespace {

// A flag byte reads as set when it is not 0. A flag whose truth already
// matches is left as the file has it (a stored 2 stays 2); a changed one is
// written as 1 or 0.
void PlanFlag(std::optional<bool> wanted, int stored, CImportPlan& plan, std::function<void(int)> set)
{
    if (!wanted || *wanted == (stored != 0))
        return;
    plan.AddEdit([set = std::move(set), value = *wanted ? 1 : 0] { set(value); });
}

} // namespace

void PlanCommonImport(const QJsonObject& root, CCommonFile& common, CImportPlan& plan)
{
    CJsonFields fields(root, QString(), plan);
    fields.Accept({"kind", "size"});
    if (const std::optional<QJsonArray> endings = fields.Array("endings", kEndingCount)) {
        for (int e = 0; e < kEndingCount; ++e) {
            const QString key = ElementPath(fields.KeyPath("endings"), e);
            PlanFlag(ReadBoolean(endings->at(e), key, plan), common.GetEndingSeen(e), plan,
                     [&common, e](int v) { common.SetEndingSeen(e, v); });
        }
    }
    if (const std::optional<QJsonArray> treasures = fields.Array("treasures"))
        ForEachNamedElement(*treasures, fields.KeyPath("treasures"), "code", TreasureCode(), plan,
                            [&common, &plan](CJsonFields& treasure, int code) {
                                treasure.Accept({"name"});
                                PlanFlag(treasure.Boolean("found"), common.GetTreasureFound(code), plan,
                                         [&common, code](int v) { common.SetTreasureFound(code, v); });
                            });
    fields.Finish();
}
