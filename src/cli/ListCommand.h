// `talvenor-cli list [DIR]`: the ten save slots as the slot chooser lists them.
#pragma once

#include <QString>

// Changes into dir (the save files are named relative to the current
// directory) and prints one line per slot: number, level and description,
// separated by tabs. Returns an ExitCode.
int RunList(const QString& dir);
