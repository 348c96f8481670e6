// `talvenor-cli diff FILE OTHER`: what differs between two files of one kind,
// or between a file and one of its earlier states.
#pragma once

#include <QString>

#include "SaveDocument.h"

enum class DiffFormat { Table, Json };

// Prints the differences, FILE's values as "old" and OTHER's as "new". Either
// may name a state kept in the history, as FILE@N or FILE@first.
// Returns kExitOk when the files are byte-identical, kExitDifferent when not,
// kExitFileError when either cannot be read.
int RunDiff(const QString& path, const QString& otherPath, SaveKind kind, DiffFormat format);
