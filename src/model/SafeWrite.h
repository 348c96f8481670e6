// Writing a save file without ever destroying the one it replaces.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Writes head then rest to path: the whole content goes to a temporary file
// in the same folder, is flushed to disk and then replaces the original in one
// step, keeping the original's permissions. Before a file is overwritten for
// the first time in a run of the program its previous content is kept as
// "<path>.bak". A file that exists but cannot be opened for writing (read-only)
// is refused. On failure returns false with a reason in errorText; the original
// is untouched and no temporary file is left.
bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> rest, std::string& errorText);

// Makes the writes of one save land together. While a group is open, a
// WriteFileSafely that succeeds has put the new content on the disk beside
// its file (NAME.tmp) but replaced nothing yet; Commit then keeps the
// backups and replaces every file, or, when any write of the group failed,
// none: so a save that cannot write one file leaves all of them as they were.
// A group that is destroyed without Commit discards what it holds.
// One group at a time.
class CWriteGroup {
public:
    CWriteGroup();
    ~CWriteGroup();
    CWriteGroup(const CWriteGroup&) = delete;
    CWriteGroup& operator=(const CWriteGroup&) = delete;

    // False with the reason when a write of the group failed (then nothing
    // was replaced) or a replacement failed (the files named stay as they were).
    bool Commit(std::string& errorText);
};

// Treats path as already kept for this run, so that no later write of it in
// this run replaces "<path>.bak": restoring a backup must not overwrite the
// very backup it restores from.
void KeepNoBackupOf(const std::string& path);

// Tests only: forget which files were backed up in this run; and make every
// later write (backups included) fail, as on a full disk, once the bytes
// written since this call exceed the given number (-1: never fail).
void ResetBackupsForTesting();
void FailWritesAfterForTesting(long long bytes);
