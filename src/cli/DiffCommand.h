// `talvenor-cli diff FILE OTHER`: what differs between two files of one kind.
#pragma once

#include <QString>

#include "SaveDocument.h"

enum class DiffFormat { Table, Json };

// Prints the differences, FILE's values as "old" and OTHER's as "new".
// Returns kExitOk when the files are byte-identical, kExitDifferent when not,
// kExitFileError when either cannot be read.
int RunDiff(const QString& path, const QString& otherPath, SaveKind kind, DiffFormat format);
