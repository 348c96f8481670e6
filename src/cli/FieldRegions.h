// Where in a save file each exported field lies, under the key path the
// export gives it, so that a byte that differs can be told apart from one that
// no field covers.
#pragma once

#include <QString>

#include <vector>

#include "SaveDocument.h"

struct FieldRegion {
    QString path;     // "money", "officers[3].hp", "units[12].levels", "warehouse"
    qint64 offset = 0;
    qint64 width = 0;
};

// The regions of a file of the kind, in offset order, none overlapping.
const std::vector<FieldRegion>& FieldRegions(SaveKind kind);
