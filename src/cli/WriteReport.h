// The line `import` and `set` print once they are done: how many fields the
// write changed in the file, and where what the file held is kept, so that a
// player knows what to give `restore` to take the change back.
#pragma once

#include <QString>

#include <cstdint>

#include "SaveDocument.h"

class CWriteReport {
public:
    // Taken before the write: the newest state the history keeps of path.
    CWriteReport(const QString& path, SaveKind kind);

    // After a write that succeeded, loaded being the file as the command
    // read it: "FILE: 2 field(s) changed; what it held is kept as FILE.bak
    // and as state 4, talvenor-backups/FILE.0004.YYYYMMDD-HHMMSS" (a file of
    // another name than the game's has its .bak only), or, when the file
    // already held every value given, "FILE: 0 field(s) changed; nothing was
    // written". Ends with a newline.
    QString Written(const SaveDocument& loaded) const;
    // An edit that changed no value and wrote nothing.
    static QString NothingWritten(const QString& path);

private:
    QString m_path;
    SaveKind m_kind;
    std::uint64_t m_newestState = 0;
};
