// Import into the common file (the endings seen and the treasure catalogue),
// and the choice of plan by the document's kind.
#include "ImportKinds.h"

#include <algorithm>

#include "SaveListings.h"
#include "model/FieldRules.h"

using namespace field_rules;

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

}   // namespace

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
    // The export lists the treasures in code order, numbered from 0.
    const std::vector<int> codes = TreasureCodes();
    const auto exportIndex = [&codes](int code) {
        return qsizetype(std::find(codes.begin(), codes.end(), code) - codes.begin());
    };
    if (const std::optional<QJsonArray> treasures = fields.Array("treasures"))
        ForEachNamedElement(
            *treasures, fields.KeyPath("treasures"), "code", TreasureCode(), plan,
            [&common, &plan](CJsonFields& treasure, int code) {
                treasure.Accept({"name"});
                PlanFlag(treasure.Boolean("found"), common.GetTreasureFound(code), plan,
                         [&common, code](int v) { common.SetTreasureFound(code, v); });
            },
            exportIndex);
    fields.Finish();
}

void PlanDocumentImport(const QJsonObject& root, SaveDocument& document, CImportPlan& plan)
{
    switch (document.kind) {
    case SaveKind::Slot:
        PlanSlotImport(root, document.file, plan);
        break;
    case SaveKind::Battle:
        PlanBattleImport(root, document.file, plan);
        break;
    case SaveKind::Common:
        PlanCommonImport(root, document.common, plan);
        break;
    }
}
