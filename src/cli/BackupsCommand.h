// `talvenor-cli backups FILE`: the states of FILE kept in the history.
#pragma once

#include <QString>

#include "SaveDocument.h"

enum class BackupsFormat { Table, Json };

// Lists FILE's kept states newest first: the number that `restore --from`
// and `diff FILE@N` take, when it was kept, its size, what the state after
// it (the next one, or FILE as it is now for the newest) changed, and which
// is the first state. Returns kExitOk, or kExitFileError when the history
// cannot be read.
int RunBackups(const QString& path, SaveKind kind, BackupsFormat format);
