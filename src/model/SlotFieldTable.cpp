// The slot file's fields: the header, the warehouse, the consumables and the
// officers the officer page edits.
#include "model/FieldTables.h"

#include "model/FieldRules.h"
#include "model/FileLayout.h"
#include "model/NameTables.h"

namespace {

using namespace file_layout;
using namespace field_rules;

// Start of officer record p.element, as base plus element times record size. With the 32-byte
// records from offset 5344 that SaveFile.h gives, element 2 starts at 5344 + 2 * 32 = 5408. The
// arithmetic is done in 64 bits.
constexpr std::int64_t Officer(FieldPlace p)
{
    return kOfficerBase + kOfficerRecordSize * p.element;
}
// Equipment slot p.part of that record (0 weapon, 1 armour, 2 accessory), each kItemSlotSize bytes
// long from kEquipment. The member offsets below add 0, 1 and 2 for the code, level and exp bytes,
// so those three bytes keep that order within a slot.
constexpr std::int64_t Equipment(FieldPlace p)
{
    return Officer(p) + kEquipment + kItemSlotSize * p.part;
}

// Reads all three slots and picks the one for p.part. std::array's operator[] does no bounds
// check, so p.part must be 0, 1 or 2, the values the weapon, armour and accessory records carry.
ItemSlot EquipmentAt(const SaveContent& c, FieldPlace p)
{
    return c.file.GetOfficerEquipment(p.element)[std::size_t(p.part)];
}

// One byte of an equipment slot changed, the other two as they are.
void SetEquipmentByte(SaveContent& c, FieldPlace p, std::uint8_t ItemSlot::*byte, std::int64_t value)
{
    // The whole slot is read first. SetOfficerEquipment takes code, level and exp packed together,
    // so the two unchanged bytes must be carried over, or they would be overwritten.
    ItemSlot item = EquipmentAt(c, p);
    // The member pointer picks the byte to change. Only the low 8 bits of the value are kept, so
    // 300 is stored as 44.
    item.*byte = std::uint8_t(value);
    c.file.SetOfficerEquipment(p.element, p.part, item.Packed());
}

// p.element is a position in the list ListWarehouse returns, not a raw warehouse slot. A position
// at or past the end of that list reads as an empty ItemSlot.
ItemSlot ListedAt(const SaveContent& c, FieldPlace p)
{
    // The list is built anew on each call, so every member read of a listed item rebuilds it.
    const std::vector<ListedItem> listed = ListWarehouse(c.file);
    return p.element < int(listed.size()) ? listed[std::size_t(p.element)].item : ItemSlot{};
}

// Weapon, armour and accessory: an ItemSlot whose level and experience are
// tied to its code.
constexpr FieldNode kEquipmentMembers[] = {
    {.key = "code",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return EquipmentAt(c, p).Code; },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { SetEquipmentByte(c, p, &ItemSlot::Code, v); },
     .allowed = [](const SaveContent&, FieldPlace p, std::int64_t) { return EquipmentCode(p.part); },
     .offset = [](FieldPlace p) { return Equipment(p); },
     .width = 1},
    {.key = "level",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return EquipmentAt(c, p).Level; },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { SetEquipmentByte(c, p, &ItemSlot::Level, v); },
     .allowed = [](const SaveContent&, FieldPlace p, std::int64_t code) { return EquipmentLevel(p.part, int(code)); },
     .tie = {"code",
             [](FieldPlace p, std::int64_t code) -> std::int64_t {
                 // The tie names code as the field this one follows, and the allowed range
                 // receives that code as its third argument. This function gives the level
                 // SuggestedEquipmentLevel proposes for the part and code.
                 return SuggestedEquipmentLevel(p.part, int(code));
             }},
     .offset = [](FieldPlace p) { return Equipment(p) + 1; },
     .width = 1},
    {.key = "exp",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return EquipmentAt(c, p).Exp; },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { SetEquipmentByte(c, p, &ItemSlot::Exp, v); },
     .allowed = [](const SaveContent&, FieldPlace p, std::int64_t code) { return EquipmentExp(p.part, int(code)); },
     .tie = {"code",
             [](FieldPlace p, std::int64_t code) -> std::int64_t { return SuggestedEquipmentExp(p.part, int(code)); }},
     .offset = [](FieldPlace p) { return Equipment(p) + 2; },
     .width = 1},
};

// The element node of an officer's stats list. p.element names the officer and p.item the stat,
// one byte per stat from kStats within the record. For example, stat 3 of officer 0 sits at
// kOfficerBase + kStats + 3.
constexpr FieldNode kOfficerStat = {
    .key = "stats",
    .settable = true,
    .check = FieldCheck::Allowed,
    .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetOfficerStat(p.element, p.item); },
    .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetOfficerStat(p.element, p.item, int(v)); },
    .allowed = [](const SaveContent&, FieldPlace p, std::int64_t) { return OfficerStat(p.item); },
    .offset = [](FieldPlace p) { return Officer(p) + kStats + p.item; },
    .width = 1,
};

// In the order import and check visit them: the level first, as the
// experience is tied to it.
constexpr FieldNode kOfficerMembers[] = {
    {.key = "index", .get = [](const SaveContent&, FieldPlace p) -> std::int64_t { return p.element; }},
    {.key = "name",
     .type = FieldType::Name,
     .text = [](const SaveContent&, FieldPlace p) { return std::string(GetOfficerName(p.element)); }},
    {.key = "level",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetOfficerLevel(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetOfficerLevel(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return OfficerLevel(); },
     .offset = [](FieldPlace p) { return Officer(p) + kLevel; },
     .width = 1},
    {.key = "exp",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetOfficerExp(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetOfficerExp(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t level) { return OfficerExp(int(level)); },
     .tie = {"level", [](FieldPlace, std::int64_t level) -> std::int64_t { return SuggestedOfficerExp(int(level)); }},
     .offset = [](FieldPlace p) { return Officer(p) + kExp; },
     .width = 1},
    {.key = "hp",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetOfficerHp(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetOfficerHp(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return OfficerHp(); },
     .offset = [](FieldPlace p) { return Officer(p) + kHp; },
     .width = 2},
    {.key = "mp",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetOfficerMp(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetOfficerMp(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return OfficerMp(); },
     .offset = [](FieldPlace p) { return Officer(p) + kMp; },
     .width = 1},
    {.key = "unitClass",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetOfficerUnitClass(p.element); },
     .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetOfficerUnitClass(p.element, int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return UnitClass(); },
     .offset = [](FieldPlace p) { return Officer(p) + kUnitClass; },
     .width = 1},
    {.key = "stats", .shape = FieldShape::List, .count = kOfficerStatCount, .element = &kOfficerStat},
    {.key = "weapon", .shape = FieldShape::Record, .members = kEquipmentMembers, .part = 0},
    {.key = "armour", .shape = FieldShape::Record, .members = kEquipmentMembers, .part = 1},
    {.key = "accessory", .shape = FieldShape::Record, .members = kEquipmentMembers, .part = 2},
};

// An officer as a record of kOfficerMembers. Index and name have no setter. Level, exp, hp, mp and
// unitClass are settable, and the stats list holds kOfficerStatCount one-byte elements.
constexpr FieldNode kOfficer = {.shape = FieldShape::Record, .members = kOfficerMembers};

// A consumable count, addressed by p.item at one byte each from kConsumableOffset. It has no key
// of its own; the consumables list's elementName gives each element its name.
constexpr FieldNode kConsumable = {
    .settable = true,
    .check = FieldCheck::Allowed,
    .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return c.file.GetConsumableCount(p.item); },
    .set = [](SaveContent& c, FieldPlace p, std::int64_t v) { c.file.SetConsumableCount(p.item, int(v)); },
    .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return ConsumableCount(); },
    .offset = [](FieldPlace p) { return kConsumableOffset + p.item; },
    .width = 1,
};

// A listed item: its level and experience mean something below code 53 only.
// The whole warehouse is replaced when any item changes (as the warehouse
// page stores it), so an item has no setters of its own.
constexpr FieldNode kWarehouseItemMembers[] = {
    {.key = "code",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return ListedAt(c, p).Code; },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return WarehouseCode(); }},
    {.key = "level",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return ListedAt(c, p).Level; },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t code) { return WarehouseLevel(int(code)); },
     .tie = {"code", nullptr}},
    {.key = "exp",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t { return ListedAt(c, p).Exp; },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t code) { return WarehouseExp(int(code)); },
     .tie = {"code", nullptr}},
    {.key = "slot",
     .get = [](const SaveContent& c, FieldPlace p) -> std::int64_t {
         // The raw warehouse slot that a listed item sits in. It is read-only, and a position past
         // the end of the list gives 0, as ListedAt gives an empty item there.
         const std::vector<ListedItem> listed = ListWarehouse(c.file);
         return p.element < int(listed.size()) ? listed[std::size_t(p.element)].slot : 0;
     }},
    {.key = "name",
     .type = FieldType::Name,
     .text = [](const SaveContent& c, FieldPlace p) { return std::string(GetItemName(ListedAt(c, p).Code)); }},
};

// A warehouse item as a record. Its level and exp are tied to code with a null function: their
// allowed ranges follow the code, but no suggested value is supplied.
constexpr FieldNode kWarehouseItem = {.shape = FieldShape::Record, .members = kWarehouseItemMembers};

// The header fields as the import reads them; check visits them in the
// order of the file.
constexpr FieldNode kSlotMembers[] = {
    {.key = "displayLevel",
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetDisplayLevel(); },
     .offset = [](FieldPlace) { return slot_header::kDisplayLevelOffset; },
     .width = 1},
    {.key = "battlePhase",
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetBattlePhase(); },
     .offset = [](FieldPlace) { return slot_header::kBattlePhaseOffset; },
     .width = 1},
    {.key = "location1",
     .type = FieldType::Text,
     .text = [](const SaveContent& c, FieldPlace) { return std::string(c.file.GetLocationText1()); },
     .offset = [](FieldPlace) { return slot_header::kLocationText1Offset; },
     .width = slot_header::kLocationText1Width},
    {.key = "location2",
     .type = FieldType::Text,
     .text = [](const SaveContent& c, FieldPlace) { return std::string(c.file.GetLocationText2()); },
     .offset = [](FieldPlace) { return slot_header::kLocationText2Offset; },
     .width = slot_header::kLocationText2Width},
    {.key = "historicalPercent",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetHistoricalPercent(); },
     .set = [](SaveContent& c, FieldPlace, std::int64_t v) { c.file.SetHistoricalPercent(int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return HistoricalPercent(); },
     .offset = [](FieldPlace) { return slot_header::kHistoricalPercentOffset; },
     .width = 1},
    {.key = "money",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetMoney(); },
     .set = [](SaveContent& c, FieldPlace, std::int64_t v) { c.file.SetMoney(std::int32_t(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return Money(); },
     .offset = [](FieldPlace) { return kMoneyOffset; },
     .width = 4},
    // The byte means something only while a battle is being prepared.
    {.key = "deployableUnits",
     .settable = true,
     .check = FieldCheck::Allowed,
     .get = [](const SaveContent& c, FieldPlace) -> std::int64_t { return c.file.GetDeployableUnits(); },
     .set = [](SaveContent& c, FieldPlace, std::int64_t v) { c.file.SetDeployableUnits(int(v)); },
     .allowed = [](const SaveContent&, FieldPlace, std::int64_t) { return DeployableUnits(); },
     .meaningful = [](const SaveContent& c) { return c.file.GetBattlePhase() == kPhasePreparation; },
     .offset = [](FieldPlace) { return kDeployableUnitsOffset; },
     .width = 1},
    {.key = "warehouse",
     .shape = FieldShape::List,
     .check = FieldCheck::KnownItemCodes,
     .offset = [](FieldPlace) { return kWarehouseOffset; },
     .width = kItemSlotSize * kWarehouseSlots,
     .length = [](const SaveContent& c) { return int(ListWarehouse(c.file).size()); },
     .element = &kWarehouseItem,
     .lengths = [] { return WarehouseItemCount(); }},
    {.key = "consumables",
     .shape = FieldShape::List,
     .count = kConsumableCount,
     .element = &kConsumable,
     .elementName = [](int k) { return GetConsumableName(k); }},
    {.key = "officers",
     .shape = FieldShape::List,
     .count = kOfficerCount,
     .element = &kOfficer,
     .nameKey = "index",
     .names = [] { return OfficerIndex(); }},
};

}   // namespace

// The root of the slot file's fields and the only node this file exports. displayLevel,
// battlePhase and the two location texts have no setter. Money is set through a cast to int32, so
// only its low 32 bits reach the file. The warehouse list's length is the count of listed items.
// Consumables and officers are fixed at 17 and 174 elements, and officers are named through their
// index member.
const FieldNode kSlotFields = {.shape = FieldShape::Record, .members = kSlotMembers};
