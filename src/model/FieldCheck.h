// What `check` finds in one loaded save file: every value that the editor's
// pages would never store or the game does not accept, by the field table's
// allowed values (a value the check passes is one an import would write),
// and the rules that tie a battle file to its slot file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/FieldTable.h"

struct FieldFinding {
    std::string path;                    // as export names it ("officers[3].level"); empty for the file as a whole
    std::optional<std::int64_t> value;   // the value as export gives it; none for the file as a whole
    std::string rule;                    // what the value is, read after "is": "out of range 0..99"
};
using FieldFindings = std::vector<FieldFinding>;

// The slot file a battle file is compared with: its officers bound the
// units' HP and MP. name is how findings call it.
struct BattleOwner {
    const CSaveFile* file = nullptr;   // none: the units are held to the import's bounds only
    std::string name;
};

// The fields of a file of any kind, in the order of the file. Whether a slot
// file's battle has its battle file, and a battle file its slot, is for the
// caller to ask (below): it knows where the other file is.
FieldFindings CheckFields(const SaveContent& content, const BattleOwner& owner = {});

// How the other file of a slot was found.
enum class OtherFile { Loaded, Missing, Unreadable };

// A battle under way is kept in the slot's battle file; without it neither
// the game nor the editor can show the battle.
bool HasBattleUnderWay(const CSaveFile& slot);
FieldFinding MissingBattleFile(const CSaveFile& slot, const std::string& battleName, OtherFile state);
// A battle file belongs to the slot file of its number, which must have the
// battle under way.
FieldFinding SlotWithoutBattle(const CSaveFile& slot, const std::string& slotName);
FieldFinding MissingSlotFile(const std::string& slotName, OtherFile state);
