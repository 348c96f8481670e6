// `talvenor-cli check FILE... [--json]`: the values in save files that the
// editor would never store or the game does not accept.
#pragma once

#include <QStringList>

enum class CheckFormat { Lines, Json };

// Reads each file (its kind from its name; a name that tells none counts as
// a file that cannot be read) and prints one line per finding, "FILE: PATH:
// VALUE is RULE", or all findings as one JSON array of {file, path, value,
// rule}. A slot file too short to hold a save is a free slot: no finding.
// A battle file is compared with the slot file of its number beside it, and
// a slot in a battle must have its battle file. Writes nothing, not even to
// put right a save left half done. Returns kExitOk when nothing was found,
// kExitFindings when something was, and kExitFileError when a file could not
// be read (the others are still checked).
int RunCheck(const QStringList& paths, CheckFormat format);
