// Writing save files without ever destroying the ones they replace, beside a
// game that writes the same files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "model/FileStamp.h"

// What to do with a file that another program wrote since it was loaded.
enum class ChangedFiles { Refuse, Overwrite };

enum class CommitResult {
    Written,   // every file holds its new content (files whose content was already equal were left alone)
    Changed,   // nothing written: GetChangedFiles() were written by another program since they were loaded
    Failed,    // nothing written (or everything put back); GetErrorText() tells why
};

// Replaces the files of one save together or not at all. Commit, with the
// folder locked against other writers:
// - first finishes or undoes a save of an earlier run that was interrupted;
// - checks every file again: a file that is no longer what was loaded (its
//   content, or the file itself) is reported, not overwritten, unless asked;
//   a link, a folder, a FIFO or a device where a save file was is refused;
// - writes each new content to a fresh file beside its save file, created so
//   that no planted link or other writer can get in, with the save file's
//   permissions and owner, and flushes it to the disk;
// - records the replacements in a journal, then renames every new file over
//   its save file, keeping the previous content under a second name until
//   all are in place: a failure puts every replaced file back, and a crash
//   at any point is finished or undone by the next writer of the folder;
// - keeps each file's content from before this run as NAME.bak, replacing an
//   older NAME.bak only once the new content is safely in place;
// - before any file is replaced, keeps what each one holds as its next state
//   in the folder's history (model/StateHistory.h), on the disk: a history
//   that cannot be kept refuses the whole write. Past its limits the oldest
//   states are dropped once the save is done, never a file's first state.
// A file whose new content equals what is on disk is not rewritten, and its
// backup and history are left alone. Nothing but the save files, their
// backups and the history is left in the folder.
//
// After a crash, the next writer of the folder (a commit, or
// RecoverInterruptedSave at the next start) does this, by where the commit
// stopped as its files show it (tests/crash kills a save at each of its
// system calls, and kills and fails one at the same rename side by side):
//
//   commit stopped                          | the next run                                      | says so
//   ----------------------------------------+---------------------------------------------------+--------
//   inspecting, writing new contents,       | removes the new contents (leftovers, no journal); | no
//   keeping history states                  | states kept so far stay, each equal to its file   |
//   journal written (whole or torn) and     | drops the journal and the leftovers: no file      | no
//   flushed, late check; no file renamed    | holds its new content; the states stay            |
//   some files renamed (each one's kept     | rolls back (save_steps::RollBack, as a failed     | "undone",
//   name made first), or a roll-back after  | commit does): a file holding its new content gets | naming
//   a failed rename or a game's write       | its kept content back, other kept names go        | them
//   every file renamed, .bak not yet (or    | finishes (save_steps::Finish, as the commit does):| "finished"
//   only some) made                         | each kept content becomes NAME.bak                |
//   journal removed, history not pruned     | nothing: the save is whole; the next commit prunes| no
//
// Nothing is renamed before the new contents, the states and the journal are
// on the disk, so a power cut is one of these rows too. A file that holds
// neither its new nor its kept content was written by another program since
// and is left as it is; one whose kept content is gone keeps the new one
// (both are named). The recovery itself may stop anywhere: its journal stays
// until it is done, and the run after it goes on from there.
class CWriteGroup {
public:
    CWriteGroup();
    ~CWriteGroup();
    CWriteGroup(const CWriteGroup&) = delete;
    CWriteGroup& operator=(const CWriteGroup&) = delete;

    // The new content of the file at path (a copy is taken). stamp is what
    // the file was when it was loaded (nullptr or not known: whatever is there
    // is replaced); a successful commit makes it describe the new content.
    void Add(const std::filesystem::path& path, std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest,
             CFileStamp* stamp);

    CommitResult Commit(ChangedFiles changed = ChangedFiles::Refuse);

    // Why the commit failed, or which files changed, in English (UTF-8).
    const std::string& GetErrorText() const { return m_errorText; }
    // The files (as named to Add, as UTF-8 text) that another program wrote since they were loaded.
    const std::vector<std::string>& GetChangedFiles() const { return m_changed; }
    // What was done to an earlier interrupted save before this one; empty when nothing.
    const std::string& GetRecoveryNotice() const { return m_recoveryNotice; }
    // After Failed: some replaced file could not be put back yet (the next
    // writer of the folder does it); otherwise every file is as it was.
    bool LeftHalfDone() const { return m_halfDone; }

    struct Pending;   // one file's write, as the commit works through it

private:
    CommitResult CommitOnce(const std::filesystem::path& folder, ChangedFiles changedPolicy, bool& raced);

    std::vector<Pending> m_pending;
    std::string m_errorText;
    std::vector<std::string> m_changed;
    std::string m_recoveryNotice;
    bool m_halfDone = false;
};

// One file written on its own as a group of one (see CWriteGroup::Add). On
// failure returns false with a reason in errorText; the original is untouched.
bool WriteAlone(const std::filesystem::path& path, std::span<const std::uint8_t> head,
                std::span<const std::uint8_t> rest, CFileStamp* stamp, ChangedFiles changed, std::string& errorText);
// The same, replacing whatever is there.
bool WriteFileSafely(const std::filesystem::path& path, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> rest, std::string& errorText);

// Finishes or undoes a save in folder that an earlier run left half done
// (killed, crashed, power lost), and removes what it left behind. Returns
// what was done, for the user, or an empty text when there was nothing to do.
std::string RecoverInterruptedSave(const std::filesystem::path& folder);

// Treats path as already kept for this run, so that no later write of it in
// this run replaces "<path>.bak": restoring a backup must not overwrite the
// very backup it restores from.
void KeepNoBackupOf(const std::filesystem::path& path);
