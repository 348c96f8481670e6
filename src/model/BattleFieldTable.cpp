// The battle file's fields: the turn, season and weather, and the unit records.
#include "model/FieldTables.h"

#include "model/FieldRules.h"
#include "model/FileLayout.h"

namespace {

using namespace file_layout;
using namespace field_rules;

constexpr std::int64_t Unit(FieldPlace p)
{
    return kUnitBase + kUnitRecordSize * p.element;
}

// The game reads every value of the levels, the action state and the
// ailments on their scales (and writes some the editor never does): import
// holds a change to the editor's values, check passes over them.
constexpr FieldNode kUnitLevel = {
    .settable = true,
    .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t {
        return (c.file.*kUnitLevels[p.item].get)(p.element);
    },
    .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { (c.file.*kUnitLevels[p.item].set)(p.element, int(v)); },
    .allowed = [](const SaveContent&, FieldPlace p, std::int64_t) { return UnitLevel(p.item); },
    .offset = [](FieldPlace p) { return Unit(p) + kAttackLevel + p.item; },
    .width = 1,
};

constexpr FieldNode kUnitMembers[] = {
    {.key = "record", .get = [](const SaveContent&, FieldPlace p) -> std::int64_t { return p.element; }},
    {.key = "unitId",
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetUnitId(p.element); },
     .offset = [](FieldPlace p) { return Unit(p) + kUnitId; },
     .width = 2},
    // At most the full HP and MP of the unit's officer, as the battle unit
    // dialog holds them.
    {.key = "hp",
     .settable = true,
     .check = FieldCheck::OfficerFullHp,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetUnitHp(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetUnitHp(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return UnitHp(); },
     .offset = [](FieldPlace p) { return Unit(p) + kUnitHp; },
     .width = 2},
    {.key = "mp",
     .settable = true,
     .check = FieldCheck::OfficerFullMp,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetUnitMp(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetUnitMp(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return UnitMp(); },
     .offset = [](FieldPlace p) { return Unit(p) + kUnitMp; },
     .width = 2},
    // The dialog reads and writes the unit at this record: it must name one.
    {.key = "slot",
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetUnitSlot(p.element); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return UnitRecord(); },
     .offset = [](FieldPlace p) { return Unit(p) + kUnitSlot; },
     .width = 1},
    {.key = "actionState",
     .settable = true,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetUnitActionState(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetUnitActed(p.element, v != 0); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return ActionState(); },
     .offset = [](FieldPlace p) { return Unit(p) + kActionState; },
     .width = 1},
    {.key = "levels", .shape = FieldShape::List, .count = kUnitLevelCount, .element = &kUnitLevel},
    {.key = "status",
     .settable = true,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetUnitStatus(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetUnitStatus(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return UnitStatus(); },
     .offset = [](FieldPlace p) { return Unit(p) + kStatusFlags; },
     .width = 1},
};

constexpr FieldNode kUnit = {.shape = FieldShape::Record, .members = kUnitMembers};

constexpr FieldNode kBattleMembers[] = {
    // Both turn bytes are written together, as the battle status page does.
    {.key = "currentTurn",
     .settable = true,
     .check = FieldCheck::Turn,
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetCurrentTurn(); },
     .set = [](SaveContent& c, FieldPlace, std::int64_t v) { c.file.SetTurn(int(v)); },
     .allowed = [](const SaveContent& c, FieldPlace, std::int64_t) { return CurrentTurn(c.file.GetTurnLimit()); },
     .offset = [](FieldPlace) { return kCurrentTurnOffset; },
     .width = 1},
    {.key = "turnIndex",
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetTurnIndex(); },
     .offset = [](FieldPlace) { return kTurnIndexOffset; },
     .width = 1},
    {.key = "turnLimit",
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetTurnLimit(); },
     .offset = [](FieldPlace) { return kTurnLimitOffset; },
     .width = 1},
    {.key = "season",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetSeason(); },
     .set = [](SaveContent& c, FieldPlace, std::int64_t v) { c.file.SetSeason(int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return Season(); },
     .offset = [](FieldPlace) { return kSeasonOffset; },
     .width = 1},
    {.key = "weather",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetWeather(); },
     .set = [](SaveContent& c, FieldPlace, std::int64_t v) { c.file.SetWeather(int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return Weather(); },
     .offset = [](FieldPlace) { return kWeatherOffset; },
     .width = 1},
    // Check looks at the records the battle unit dialog lists.
    {.key = "units",
     .shape = FieldShape::List,
     .count = kBattleUnitRecords,
     .element = &kUnit,
     .nameKey = "record",
     .names = [] { return UnitRecord(); },
     .listed = [](const SaveContent& c,
                  int k) { return k < kListedUnitRecords && IsListedUnitId(c.file.GetUnitId(k)); }},
};

}   // namespace

const FieldNode kBattleFields = {.shape = FieldShape::Record, .members = kBattleMembers};
