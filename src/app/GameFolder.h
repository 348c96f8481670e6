// Finding the game folder at start-up. The save files are opened by bare
// name, so the editor works in the game folder by making it the current
// directory, before the main window exists.
#pragma once

#include <optional>

#include "shell/GameFolderPlace.h"

class QSettings;
class QString;
struct GameFolderArgument;

// Enters the game folder for this start, the first of: the folder named on
// the command line (or the game folder of the file named there), the current
// folder when it holds save files, programFolder (the folder of the running
// program; empty for none) when it holds save files, the remembered folder
// when it still holds save files, the folder chosen in the folder dialog; on
// Cancel the editor stays in the current folder. The folder entered is
// remembered in memory when it holds save files, so that a stray empty
// folder never replaces the game's. Returns false, after saying why in a
// message box and on standard error, when the command line names more than
// one folder or one that cannot be entered: the editor then ends.
bool EnterGameFolder(const GameFolderArgument& commandLine, QSettings& memory, const QString& programFolder);

// The slot whose file the command line names, to be opened at start: the
// slot file or the battle file of slot n (SV0nD.E5S, SV0nS.E5S), or a backup
// ("<file>.bak") or kept state ("talvenor-backups/<file>.<number>.<time>") of
// either, which stand for the slot of the game folder they belong to. None
// for the common file, a folder, or anything else.
std::optional<int> SlotOfNamedFile(const GameFolderArgument& commandLine);
