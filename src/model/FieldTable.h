// The one table of the save files' fields: for each field of the slot, battle
// and common file the path that export, diff, check, import and set name it
// by, the bytes it lies in, the values it may hold, how it is read and
// written through the model's accessors, and the fields it is tied to.
//
// The table is a tree per kind of file: a record of members, each a value, a
// record (an officer's weapon) or a list of values or records. Members are in
// the order that import and check visit them. The model still never clamps:
// the table only tells what a page, the import or the check holds a value to.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/AllowedValues.h"
#include "model/CommonFile.h"
#include "model/ItemSlot.h"
#include "model/SaveFile.h"

enum class SaveKind { Slot, Battle, Common };

// One loaded save file of a kind: slot and battle files in file, the common
// file in common.
struct SaveContent {
    SaveKind kind = SaveKind::Slot;
    CSaveFile file;
    CCommonFile common;
};

// Where one value lies among the lists: element is its record's place in the
// list of records (officer, unit, warehouse item or treasure as the export
// lists them), item its place in a list of values (a characteristic, a
// consumable, an ending), part the record inside the record (an officer's
// equipment slot: 0 weapon, 1 armour, 2 accessory).
struct FieldPlace {
    int element = 0;
    int item = 0;
    int part = 0;
};

enum class FieldType {
    Integer,
    Flag,   // a byte that reads as set when it is not 0; written as 1 or 0
    Text,   // CP949 text of the file
    Name,   // a UTF-8 name from the name tables
};

enum class FieldShape { Value, Record, List };

// How check judges a value beyond its allowed values.
enum class FieldCheck {
    None,             // not checked: the game reads every value
    Allowed,          // held to its allowed values
    Turn,             // the turn being played lies within the turn limit, and the turn index is one less
    OfficerFullHp,    // a unit's current HP: at most its officer's full HP in the slot file
    OfficerFullMp,    // a unit's current MP: at most its officer's full MP
    KnownItemCodes,   // the warehouse holds only known item codes
};

struct FieldNode;

using FieldGet = std::int64_t (*)(const SaveContent& content, FieldPlace place);
using FieldSet = void (*)(SaveContent& content, FieldPlace place, std::int64_t value);
using FieldText = std::string (*)(const SaveContent& content, FieldPlace place);
using FieldOffset = std::int64_t (*)(FieldPlace place);
// The values a field may be given; cause is the value of the member it is
// tied to (FieldTie), 0 when it is tied to none.
using FieldAllowed = CAllowedValues (*)(const SaveContent& content, FieldPlace place, std::int64_t cause);

// A member whose allowed values depend on another member of its record: an
// officer's experience on the level, an equipment slot's level and
// experience on its item code. A change of the cause is checked with the
// values it leaves the tied members, and a tied member left out that the new
// cause rules out is named with what to give it (suggested).
struct FieldTie {
    std::string_view cause{};   // the key of the member it depends on; empty when none
    std::int64_t (*suggested)(FieldPlace place, std::int64_t cause) = nullptr;
};

struct FieldNode {
    std::string_view key{};
    FieldShape shape = FieldShape::Value;

    // ---- a value ----------------------------------------------------------
    FieldType type = FieldType::Integer;
    // False for what the export only shows: the names and numbers that say
    // which element is which, and what the file tells about itself.
    bool settable = false;
    FieldCheck check = FieldCheck::None;
    FieldGet get = nullptr;
    FieldSet set = nullptr;
    FieldText text = nullptr;         // Text and Name values
    FieldAllowed allowed = nullptr;   // none: any value
    FieldTie tie{};
    // Only some files' values mean something: deployable units only while a
    // battle is prepared. Check passes over the others.
    bool (*meaningful)(const SaveContent& content) = nullptr;

    // ---- the bytes of a value, or of a whole list --------------------------
    // A list that the export lists packed (the warehouse) is no fixed place in
    // the file: the list has the bytes, its elements none. Width 0: no bytes
    // (a name, the number of an element).
    FieldOffset offset = nullptr;
    std::int64_t width = 0;

    // ---- a record ------------------------------------------------------------
    std::span<const FieldNode> members{};
    int part = 0;   // the FieldPlace::part of its members

    // ---- a list --------------------------------------------------------------
    int count = 0;                                         // a list of fixed length
    int (*length)(const SaveContent& content) = nullptr;   // or one whose length the file tells
    const FieldNode* element = nullptr;
    // The allowed lengths of a list that is given whole (the warehouse).
    CAllowedValues (*lengths)() = nullptr;
    // A list of records whose elements name themselves by a member (an
    // officer's index, a unit's record, a treasure's code): which names there
    // are, and the element's place in the list for a name (none: the name is
    // the place).
    std::string_view nameKey{};
    CAllowedValues (*names)() = nullptr;
    int (*placeOfName)(int name) = nullptr;
    // The name of a list element that the export does not show (a consumable's).
    std::string_view (*elementName)(int place) = nullptr;
    // Check passes over the elements for which this is false (the units the
    // battle unit dialog does not list).
    bool (*listed)(const SaveContent& content, int place) = nullptr;

    bool IsValue() const { return shape == FieldShape::Value; }
    bool IsRecord() const { return shape == FieldShape::Record; }
    bool IsList() const { return shape == FieldShape::List; }
    // A list's length in this file.
    int LengthIn(const SaveContent& content) const { return length ? length(content) : count; }
    // The member of a record with this key, or nullptr.
    const FieldNode* Member(std::string_view memberKey) const;
    // The allowed values at place, with the tie's cause read from the record.
    CAllowedValues AllowedAt(const SaveContent& content, FieldPlace place, const FieldNode& record) const;
};

// The root record of each kind of file.
const FieldNode& FileFields(SaveKind kind);

// Lists places: entering a list of records sets the element, a list of
// values the item.
FieldPlace PlaceOfElement(const FieldNode& list, FieldPlace parent, int index);

// Every value of the file in table order, with its path ("officers[3].level").
void ForEachValue(const SaveContent& content,
                  const std::function<void(const std::string& path, const FieldNode& node, FieldPlace place)>& each);

// A value found by its path: nullptr when the path names no value.
struct FoundField {
    const FieldNode* node = nullptr;
    const FieldNode* record = nullptr;   // the record it is a member of
    FieldPlace place;
};
FoundField FindValue(const SaveContent& content, std::string_view path);

// The bytes of one field, under its path.
struct FieldRegion {
    std::string path;   // "money", "officers[3].hp", "treasures[2].found", "warehouse"
    std::int64_t offset = 0;
    std::int64_t width = 0;
};
// The regions of a file of the kind, in offset order, none overlapping.
const std::vector<FieldRegion>& FieldRegions(SaveKind kind);

// ---- the listings the export, import and check walk ---------------------------

inline constexpr int kOfficerStatCount = 10;   // attack .. luck
inline constexpr int kUnitLevelCount = 5;      // attack, defence, spirit, agility, morale

// A battle unit's level by its place in that order: its accessors.
struct UnitLevelField {
    int (CSaveFile::*get)(int) const;
    void (CSaveFile::*set)(int, int);
};
// The five levels in the order of the file (and of the export).
inline constexpr UnitLevelField kUnitLevels[kUnitLevelCount] = {
    {&CSaveFile::GetUnitAttackLevel, &CSaveFile::SetUnitAttackLevel},
    {&CSaveFile::GetUnitDefenceLevel, &CSaveFile::SetUnitDefenceLevel},
    {&CSaveFile::GetUnitSpiritLevel, &CSaveFile::SetUnitSpiritLevel},
    {&CSaveFile::GetUnitAgilityLevel, &CSaveFile::SetUnitAgilityLevel},
    {&CSaveFile::GetUnitMoraleLevel, &CSaveFile::SetUnitMoraleLevel},
};

struct ListedItem {
    int slot = 0;
    ItemSlot item;
};
// The warehouse as the warehouse page lists it: slots 0..199 in order,
// skipping every slot whose code is 87 or more.
std::vector<ListedItem> ListWarehouse(const CSaveFile& file);
// The 50 treasure codes in code order: the catalogue as the export lists it.
const std::vector<int>& TreasureCodes();
// The place of a treasure code in that list; the list's length for any other code.
int TreasurePlace(int code);
