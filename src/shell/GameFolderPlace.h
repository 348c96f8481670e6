// The game folder the editor works in, shared by start-up and File > choose
// the game folder: the save files are opened by bare name, so the game folder
// is the current directory, and the one last worked in is remembered for the
// next start.
#pragma once

#include <memory>

class QSettings;
class QString;
class QWidget;

// Whether the folder holds any of the game's save files: a slot file, a
// battle file or the common file.
bool HoldsSaveFiles(const QString& folder);

// The caption of the folder dialog that asks for the game folder.
QString GameFolderDialogCaption();

// What the player is told when a folder cannot be entered.
QString CannotEnterFolderText(const QString& folder);

// Makes the folder the current directory when it holds save files; an empty
// name is no folder. Says nothing when it does not.
bool EnterIfHoldsSaves(const QString& folder);

// The folder remembered from an earlier run, or an empty text.
QString RememberedGameFolder(const QSettings& memory);

// Remembers the current folder when it holds save files, so that a stray
// empty folder never replaces the game's.
void RememberCurrentFolder(QSettings& memory);

// Where the game folder is remembered: the application's settings
// (~/.config/Talvenor/Talvenor.conf; on Windows the registry). Tests point it
// at a file of their own with SetGameFolderMemoryFile, and back with an empty
// name.
std::unique_ptr<QSettings> OpenGameFolderMemory();
void SetGameFolderMemoryFile(const QString& iniFile);
