// Finding the game folder at start-up. The save files are opened by bare
// name, so the editor works in the game folder by making it the current
// directory, before the main window exists.
#pragma once

class QSettings;
class QString;
struct GameFolderArgument;

// Whether the folder holds any of the game's save files: a slot file, a
// battle file or the common file.
bool HoldsSaveFiles(const QString& folder);

// Enters the game folder for this start, the first of: the folder named on
// the command line (or the folder of the file named there), the current
// folder when it holds save files, programFolder (the folder of the running
// program; empty for none) when it holds save files, the remembered folder
// when it still holds save files, the folder chosen in the folder dialog; on
// Cancel the editor stays in the current folder. The folder entered is
// remembered in memory when it holds save files, so that a stray empty
// folder never replaces the game's. Returns false, after saying why, when the command line names more
// than one folder or one that cannot be entered: the editor then ends.
bool EnterGameFolder(const GameFolderArgument& commandLine, QSettings& memory, const QString& programFolder);
