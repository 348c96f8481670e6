// `talvenor-cli restore FILE`: puts FILE.bak back.
#pragma once

#include <QString>

// Writes the content of FILE.bak to FILE through the safe write, after keeping
// FILE's current content as FILE.bak.N with the first N from 1 that is free,
// so that every restore can be undone and no kept version is ever replaced.
// FILE.bak itself is left as it is. When FILE already equals FILE.bak nothing
// is written. Returns kExitOk, or kExitFileError (no backup, a file that cannot
// be read or written) with FILE untouched.
int RunRestore(const QString& path);
