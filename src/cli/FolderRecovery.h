// Every command first puts right a save that an earlier run (of the editor
// or of this tool) left half done in the folder it works in, holding the
// folder against other writers while it does; a command that writes holds
// it until its write is done. The writes inside a command share its hold,
// so a command waits for another writer once: at most
// platform::kFolderLockWaitMs in all, saying on standard error that it waits.
#pragma once

#include <QString>

#include <optional>

#include "model/FileSystem.h"

// This process's lock of one folder, which the model's own locking of the
// folder shares while it is held.
class CFolderHold {
public:
    // Takes the lock of the folder of the file at path (of path itself, with
    // isFolder), waiting at most what is left of this command's wait. False
    // when the folder cannot be found or locked; Busy() then tells whether
    // another program held it for the whole wait, ErrorText() why.
    bool Take(const QString& path, bool isFolder = false);
    bool Busy() const { return m_busy; }
    const QString& ErrorText() const { return m_errorText; }
    void Release() { m_lock.reset(); }

private:
    std::optional<platform::CFolderLock> m_lock;
    QString m_errorText;
    bool m_busy = false;
};

// For a command that only reads: puts right the folder of path (or, with
// isFolder, path itself), once per folder and run; when another program
// writes there for the whole wait, says so and leaves the files as they are.
// What was done is told on standard error.
void RecoverFolderOf(const QString& path, bool isFolder = false);

// For a command that writes: takes hold of the folder of path in hold and
// puts it right. False, after saying why, when another program writes there
// for the whole wait: the command must then write nothing. A folder that
// cannot be locked for another reason is left to the write to report.
bool HoldAndRecoverFolderOf(CFolderHold& hold, const QString& path);
