// What `talvenor-cli check` finds in one loaded file: every value that the
// editor's pages would never store or the game does not accept. The bounds
// are the import's (ImportRanges.h, from GameLimits.h): a value the check
// passes is one an import would write.
#pragma once

#include <QJsonValue>
#include <QString>

#include <vector>

#include "model/SaveFile.h"

struct CheckFinding {
    QString path;      // the key path of the export ("officers[3].level"); empty for the file as a whole
    QJsonValue value;  // the value as the export gives it; null for the file as a whole
    QString rule;      // what the value is, read after "is": "out of range 0..99"
};
using CheckFindings = std::vector<CheckFinding>;

// Header, warehouse, consumables and the officers the officer page edits.
// Whether a battle under way has its battle file is the command's to tell.
CheckFindings CheckSlotFields(const CSaveFile& slot);

// The slot file a battle file is compared with: its officers bound the units'
// HP and MP. name is how findings call it.
struct BattleOwner {
    const CSaveFile* file = nullptr;   // none: the units are held to the import's bounds only
    QString name;
};

// Turn, season, weather and the units the battle unit dialog lists. The
// levels, action states and ailments are not checked: the game reads every
// byte value on their scales, and writes some the editor never does.
CheckFindings CheckBattleFields(const CSaveFile& battle, const BattleOwner& owner);
