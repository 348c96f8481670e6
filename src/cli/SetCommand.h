// `talvenor-cli set FILE PATH=VALUE...`: a few fields changed by the paths
// that export and diff name them with, checked and written as an import is.
#pragma once

#include <QString>
#include <QStringList>

#include "SaveDocument.h"

// Applies the assignments in order (a later one wins over an earlier one for
// the same field) and writes the file back; any problem refuses them all and
// nothing is written, and so is nothing when they change nothing. A file
// another program wrote since it was read is overwritten only when changed is
// Overwrite. Returns an ExitCode.
int RunSet(const QString& path, SaveKind kind, const QStringList& assignments, ChangedFiles changed);
