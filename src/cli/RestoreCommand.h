// `talvenor-cli restore FILE`: puts FILE.bak back; `restore FILE --from N`:
// puts a state kept in the history back.
#pragma once

#include <QString>

#include "SaveDocument.h"

// Writes the content of FILE.bak to FILE through the safe write, after keeping
// FILE's current content as FILE.bak.N with the first N from 1 that is free,
// so that every restore can be undone and no kept version is ever replaced.
// FILE.bak itself is left as it is. When FILE already equals FILE.bak nothing
// is written. FILE.bak is read as strictly as a save file (KeptCopy.h) and
// must load as a file of kind. Returns kExitOk, or kExitFileError (no such
// backup, a file that cannot be read or written) with FILE untouched.
int RunRestore(const QString& path, SaveKind kind);

// Writes state which ("first" or a number) of FILE's history to FILE through
// the safe write, which keeps FILE's current content as the history's next
// state first, so that this restore can be undone by another. When FILE
// already holds that state nothing is written. The state must load as a file
// of kind. Returns kExitOk, or kExitFileError (no such state, or none that
// can be used; a file that cannot be read or written) with FILE untouched.
int RunRestoreFrom(const QString& path, SaveKind kind, const QString& which);
