// `talvenor-cli list [DIR] [--json]`: the ten save slots as the slot chooser
// lists them, each with the name of its slot file.
#pragma once

#include <QString>

enum class ListFormat { Lines, Json };

// Changes into dir (the save files are named relative to the current
// directory) and prints one line per slot: number, file name, level and
// description, separated by tabs; or one JSON array of the ten rows. A folder
// that holds none of the game's save files is no game folder: that is said
// on standard error and nothing is listed. Returns an ExitCode.
int RunList(const QString& dir, ListFormat format);
