// Every command first puts right a save that an earlier run (of the editor
// or of this tool) left half done in the folder it works in.
#pragma once

#include <QString>

// path is a save file (its folder is recovered) or, with isFolder, a folder.
// What was done is told on standard error.
void RecoverFolderOf(const QString& path, bool isFolder = false);
