// The common file's fields: the endings seen and the treasure catalogue.
#include "model/FieldTables.h"

#include "model/FieldRules.h"
#include "model/FileLayout.h"
#include "model/NameTables.h"

namespace {

using namespace file_layout;
using namespace field_rules;

int CodeAt(FieldPlace p)
{
    const std::vector<int>& codes = TreasureCodes();
    return p.element < int(codes.size()) ? codes[std::size_t(p.element)] : 0;
}

// Every byte of a flag reads as set or not: check has nothing to find.
constexpr FieldNode kEnding = {
    .type = FieldType::Flag,
    .settable = true,
    .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.common.GetEndingSeen(p.item); },
    .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.common.SetEndingSeen(p.item, int(v)); },
    .offset = [](FieldPlace p) -> std::int64_t { return p.item; },
    .width = 1,
};

// The catalogue lists only the treasures among the item codes' flags.
constexpr FieldNode kTreasureMembers[] = {
    {.key = "code", .get = [](const SaveContent&, FieldPlace p) -> std::int64_t { return CodeAt(p); }},
    {.key = "name",
     .type = FieldType::Name,
     .text = [](const SaveContent&, FieldPlace p) { return std::string(GetItemName(CodeAt(p))); }},
    {.key = "found",
     .type = FieldType::Flag,
     .settable = true,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.common.GetTreasureFound(CodeAt(p)); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.common.SetTreasureFound(CodeAt(p), int(v)); },
     .offset = [](FieldPlace p) { return kTreasureFoundOffset + CodeAt(p); },
     .width = 1},
};

constexpr FieldNode kTreasure = {.shape = FieldShape::Record, .members = kTreasureMembers};

constexpr FieldNode kCommonMembers[] = {
    {.key = "endings", .shape = FieldShape::List, .count = kEndingCount, .element = &kEnding},
    {.key = "treasures",
     .shape = FieldShape::List,
     .count = kTreasureCount,
     .element = &kTreasure,
     .nameKey = "code",
     .names = [] { return TreasureCode(); },
     .placeOfName = [](int code) { return TreasurePlace(code); }},
};

}   // namespace

const FieldNode kCommonFields = {.shape = FieldShape::Record, .members = kCommonMembers};
