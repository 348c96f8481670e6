// Replacing the files of a save all together or not at all, so that a
// failure at any moment (full disk, read-only file, crash, another program
// writing the same files) leaves the player's files whole.
#include "model/SafeWrite.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "model/FileSystem.h"
#include "model/NewFileFacts.h"
#include "model/PathText.h"
#include "model/SafeWriteTesting.h"
#include "model/SaveSteps.h"
#include "model/StateHistory.h"
#include "model/WriteJournal.h"

namespace fs = std::filesystem;
using platform::Bytes;
using write_journal::Entry;

namespace {

const std::string kUnchanged = " The file was not changed.";

state_history::Limits& HistoryLimits()
{
    static state_history::Limits limits;
    return limits;
}

// Files whose content before this run has been kept as NAME.bak (or that did
// not exist before this run), by their resolved path.
std::set<fs::path>& HandledFiles()
{
    static std::set<fs::path> files;
    return files;
}

// The file this process last wrote and flushed at each name, and a hash of
// what it held then. A file found as it was left needs no flush of its own to
// be kept as a history state: its content is on the disk, only the state's
// new name is not.
struct FlushedFile {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t hash = 0;
};

std::map<fs::path, FlushedFile>& FlushedFiles()
{
    static std::map<fs::path, FlushedFile> files;
    return files;
}

bool IsOnDisk(const fs::path& target, const platform::FileFacts& facts, const Bytes& bytes)
{
    const auto found = FlushedFiles().find(target);
    return found != FlushedFiles().end() && found->second.device == facts.device && found->second.inode == facts.inode
           && found->second.hash == HashBytes(bytes);
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string DescribeRecovery(const fs::path& folder, const write_journal::Recovery& recovery)
{
    if (!recovery.Any())
        return {};
    std::string text = "A save in " + PathText(folder)
                       + " was interrupted before it was done (the program writing it "
                         "stopped or the computer went off).";
    if (!recovery.completed.empty())
        text +=
            " It has now been finished; these files have the content it saved: " + JoinNames(recovery.completed) + ".";
    if (!recovery.rolledBack.empty())
        text += " It has now been undone; these files are back as they were before it: "
                + JoinNames(recovery.rolledBack) + ".";
    if (!recovery.lost.empty())
        text += " These keep the content it saved, because what they held before is gone: " + JoinNames(recovery.lost)
                + ".";
    if (!recovery.untouched.empty())
        text += " Left as they are, because another program wrote them since: " + JoinNames(recovery.untouched) + ".";
    if (!recovery.problem.empty())
        text += " Not everything could be put right yet (" + recovery.problem
                + "); this is tried again the next time the folder is written.";
    return text;
}

// The folder of path, with links resolved; empty when it cannot be found.
fs::path FolderOf(const fs::path& path)
{
    std::error_code ec;
    fs::path folder = fs::absolute(path, ec).parent_path();
    if (!ec)
        folder = fs::canonical(folder, ec);
    return ec ? fs::path() : folder;
}

}   // namespace

struct CWriteGroup::Pending {
    std::string shown;   // the path as the caller named it, for messages (UTF-8)
    fs::path path;
    Bytes content;
    std::uint64_t contentHash = 0;
    CFileStamp* stamp = nullptr;

    // Found out at commit:
    fs::path target;   // the file written: path, or the file its link leads to
    bool isLink = false;
    bool existed = false;
    platform::FileFacts facts;   // of target, when it existed
    Bytes current;               // target's content, when it existed
    bool skip = false;           // nothing to write
    std::unique_ptr<platform::CNewFile> fresh;
    Entry entry;

    bool StampKnown() const { return stamp && stamp->known; }
};

CWriteGroup::CWriteGroup() = default;
CWriteGroup::~CWriteGroup() = default;   // fresh files not committed are removed with their CNewFile

void CWriteGroup::Add(const fs::path& path, std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest,
                      CFileStamp* stamp)
{
    // A second write of the same file in one group replaces the first.
    std::erase_if(m_pending, [&](const Pending& p) { return p.path == path; });
    Pending pending;
    pending.shown = PathText(path);
    pending.path = path;
    pending.content.assign(head.begin(), head.end());
    pending.content.insert(pending.content.end(), rest.begin(), rest.end());
    pending.contentHash = HashBytes(pending.content);
    pending.stamp = stamp;
    m_pending.push_back(std::move(pending));
}

namespace {

// Looks at the file a pending write is going to replace. Returns a refusal,
// or an empty text; notes whether the file changed since it was loaded.
std::string Inspect(CWriteGroup::Pending& p, const fs::path& folder, bool& changed)
{
    const std::string cannot = "Cannot write " + p.shown + ": ";
    changed = false;
    platform::FileFacts entry;
    std::string error;
    if (!platform::LookAt(p.path, entry, error))
        return cannot + error + "." + kUnchanged;
    p.isLink = entry.isLink;
    if (entry.isLink) {
        if (p.StampKnown() && !p.stamp->viaLink)
            return cannot + "it has been replaced by a symbolic link since it was read." + kUnchanged;
        std::error_code ec;
        p.target = fs::canonical(p.path, ec);
        if (ec)
            return cannot + "it is a symbolic link that leads nowhere." + kUnchanged;
        if (p.StampKnown() && p.target != p.stamp->target)
            return cannot + "its symbolic link leads to another file than when it was read." + kUnchanged;
        if (p.target.parent_path() != folder)
            return cannot + "it is a symbolic link to a file in another folder." + kUnchanged;
    } else {
        p.target = folder / p.path.filename();
        changed = p.StampKnown() && p.stamp->viaLink;   // the link was replaced by a file
    }

    const platform::ReadStatus read =
        platform::ReadRegularFile(p.target, kMaxSaveFileSize, false, p.current, p.facts, error);
    if (read == platform::ReadStatus::Missing) {
        p.existed = false;
        changed = changed || p.StampKnown();   // removed since it was read
        return {};
    }
    if (read != platform::ReadStatus::Ok)
        return cannot + error + "." + kUnchanged;
    p.existed = true;
    if (!platform::CanWriteFile(p.target, false, error))
        return cannot + "the file cannot be opened for writing (" + error + ")." + kUnchanged;

    // Nothing to write when the content is what the file holds, or (for a
    // file read earlier) what it held then: an untouched file is never
    // written back over what another program saved since.
    if (p.current == p.content
        || (p.StampKnown() && p.content.size() == p.stamp->size && p.contentHash == p.stamp->hash)) {
        p.skip = true;
        return {};
    }
    if (p.StampKnown())
        changed = changed || p.facts.device != p.stamp->device || p.facts.inode != p.stamp->inode
                  || p.current.size() != p.stamp->size || HashBytes(p.current) != p.stamp->hash;
    return {};
}

// Writes the new content beside its file. It reaches the disk with the
// commit's other flushes, all at once, before any file is replaced.
std::string PrepareFresh(CWriteGroup::Pending& p, const fs::path& folder)
{
    const std::string name = PathText(p.target.filename());
    p.fresh = std::make_unique<platform::CNewFile>();
    std::string error;
    // A new file belongs to whoever the files beside it belong to, not to
    // whoever runs this (root must not leave a file the player cannot write).
    const platform::FileFacts owner = p.existed ? p.facts : NewFileFacts(folder, p.target);
    if (!p.fresh->Create(folder, "." + name + ".", write_journal::kFreshSuffix, error)
        || (owner.exists && !p.fresh->TakeModeAndOwner(owner, error)) || !p.fresh->Write(p.content, error)
        || !p.fresh->Close(error))
        return "Cannot write " + p.shown + ": " + error + "." + (p.existed ? kUnchanged : "");
    p.entry.target = name;
    p.entry.fresh = PathText(p.fresh->Path().filename());
    p.entry.existed = p.existed;
    p.entry.newSize = p.content.size();
    p.entry.newHash = p.contentHash;
    if (p.existed) {
        p.entry.kept = platform::RandomName("." + name + ".", write_journal::kKeptSuffix);
        if (!HandledFiles().contains(p.target)) {
            p.entry.backup = name + ".bak";
            // The backup replaces what is there in one rename; a folder there would refuse it.
            platform::FileFacts backup;
            if (platform::LookAt(folder / PathFromText(p.entry.backup), backup, error) && backup.exists
                && !backup.isRegular && !backup.isLink)
                return "Cannot keep a backup of " + p.shown + " as " + p.entry.backup
                       + ": something else than a "
                         "file is there."
                       + kUnchanged;
        }
    }
    return {};
}

// True when the file still is what Inspect read: the same file, with the same
// bytes (or still missing). Another program may write at any moment, so this
// is asked again right before the files are replaced.
bool StillAsInspected(const CWriteGroup::Pending& p)
{
    Bytes now;
    platform::FileFacts facts;
    std::string error;
    const platform::ReadStatus read = platform::ReadRegularFile(p.target, kMaxSaveFileSize, false, now, facts, error);
    if (!p.existed)
        return read == platform::ReadStatus::Missing;
    return read == platform::ReadStatus::Ok && facts.device == p.facts.device && facts.inode == p.facts.inode
           && now == p.current;
}

// A second name for the file's present content, so that it survives the
// rename over it. Where the file system has no hard links, a copy, on the
// disk before the file is replaced.
bool KeepPrevious(const CWriteGroup::Pending& p, const fs::path& folder, std::string& error)
{
    const fs::path kept = folder / PathFromText(p.entry.kept);
    if (platform::HardLink(p.target, kept, error))
        return true;
    platform::CNewFile copy;
    if (!copy.CreateNamed(kept, error) || !copy.TakeModeAndOwner(p.facts, error) || !copy.Write(p.current, error)
        || !copy.SyncAndClose(error))
        return false;
    copy.Keep();
    return true;
}

bool PutInPlace(CWriteGroup::Pending& p, const fs::path& folder, std::string& error)
{
    const fs::path fresh = folder / PathFromText(p.entry.fresh);
    if (p.existed) {
        if (!KeepPrevious(p, folder, error))
            return false;
        if (!platform::Rename(fresh, p.target, error))
            return false;
    } else if (!platform::RenameNoReplace(fresh, p.target, error)) {
        return false;   // a file that appeared meanwhile is never replaced
    }
    p.fresh->Keep();
    return true;
}

// What the kept name holds after the rename, when it is not what Inspect
// read: another program wrote the file between the last look and the
// rename. Empty otherwise.
Bytes WrittenMeanwhile(const CWriteGroup::Pending& p, const fs::path& folder, platform::FileFacts& facts)
{
    Bytes kept;
    std::string error;
    if (!p.existed
        || (platform::ReadRegularFile(folder / PathFromText(p.entry.kept), kMaxSaveFileSize, false, kept, facts, error)
                == platform::ReadStatus::Ok
            && kept == p.current))
        return {};
    // Unreadable counts as written: nothing is taken for granted here.
    return kept.empty() ? Bytes{0} : kept;
}

// Puts back every file replaced so far, the last one first, and removes the
// kept name of the file the commit stopped at (failing; null when it stopped
// after every rename). Returns the files it could not put back.
std::vector<std::string> RollBack(const std::vector<CWriteGroup::Pending*>& replaced,
                                  const CWriteGroup::Pending* failing, const fs::path& folder)
{
    std::vector<save_steps::Undo> files;
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        files.push_back({&(*it)->entry, save_steps::Undo::Known::Replaced, {}});
    if (failing)
        files.push_back({&failing->entry, save_steps::Undo::Known::Kept, {}});
    const std::vector<save_steps::UndoResult> results =
        save_steps::RollBack(folder, files, save_steps::OnFailure::GoOn);
    std::vector<std::string> stuck;
    for (std::size_t i = 0; i < replaced.size(); ++i)
        if (results[i].what == save_steps::Undone::CannotPutBack)
            stuck.push_back(replaced[replaced.size() - 1 - i]->shown + " (" + results[i].error + ")");
    return stuck;
}

std::vector<std::string> ShownNames(const std::vector<CWriteGroup::Pending*>& pending)
{
    std::vector<std::string> names;
    for (const CWriteGroup::Pending* p : pending)
        names.push_back(p->shown);
    return names;
}

void UpdateStamp(CWriteGroup::Pending& p, const platform::FileFacts& facts, std::uint64_t hash)
{
    if (!p.stamp)
        return;
    p.stamp->known = true;
    p.stamp->viaLink = p.isLink;
    p.stamp->target = p.target;
    p.stamp->device = facts.device;
    p.stamp->inode = facts.inode;
    p.stamp->size = facts.size;
    p.stamp->hash = hash;
}

// How often a commit told to overwrite starts again when another program
// keeps writing the files while it prepares: then it gives up and says so.
constexpr int kAttempts = 5;

}   // namespace

CommitResult CWriteGroup::Commit(ChangedFiles changedPolicy)
{
    m_errorText.clear();
    m_changed.clear();
    m_recoveryNotice.clear();
    m_halfDone = false;
    if (m_pending.empty())
        return CommitResult::Written;

    const fs::path folder = FolderOf(m_pending.front().path);
    for (const Pending& p : m_pending)
        if (folder.empty() || FolderOf(p.path) != folder) {
            m_errorText =
                "Cannot write " + p.shown + ": the files of one save must be in one existing folder." + kUnchanged;
            return CommitResult::Failed;
        }

    platform::CFolderLock lock;
    std::string error;
    if (!lock.Acquire(folder, platform::kFolderLockWaitMs, error)) {
        m_errorText = "Nothing was written: " + error + ".";
        return CommitResult::Failed;
    }
    const write_journal::Recovery recovery = write_journal::RecoverFolder(folder);
    state_history::RemoveLeftovers(folder);
    m_recoveryNotice = DescribeRecovery(folder, recovery);
    if (!recovery.problem.empty()) {
        m_errorText =
            "Nothing was written: an earlier interrupted save could not be put right (" + recovery.problem + ").";
        return CommitResult::Failed;
    }

    for (int attempt = 1;; ++attempt) {
        bool raced = false;
        const CommitResult result = CommitOnce(folder, changedPolicy, raced);
        if (!raced)
            return result;
        if (attempt == kAttempts) {
            m_errorText = "Nothing was written: another program kept writing " + JoinNames(m_changed)
                          + " while it was being saved. Try again once the game has stopped saving.";
            return CommitResult::Failed;
        }
    }
}

// One go at the commit, under the folder lock. raced: another program wrote
// a file while this go prepared, with changedPolicy Overwrite; nothing was
// written and the caller starts again from what is there now.
CommitResult CWriteGroup::CommitOnce(const fs::path& folder, ChangedFiles changedPolicy, bool& raced)
{
    // Everything is found out afresh: a group may be committed again (after
    // the player chose to overwrite), and a go may follow one that raced.
    std::string error;
    m_errorText.clear();
    m_changed.clear();
    for (Pending& p : m_pending) {
        p.target.clear();
        p.isLink = p.existed = p.skip = false;
        p.facts = {};
        p.current.clear();
        p.fresh.reset();
        p.entry = {};
    }

    // Every file is looked at before any is written, so that the message
    // names each one that stands in the way.
    std::vector<std::string> refusals;
    for (Pending& p : m_pending) {
        bool changed = false;
        if (std::string refusal = Inspect(p, folder, changed); !refusal.empty())
            refusals.push_back(std::move(refusal));
        else if (changed && !p.skip)
            m_changed.push_back(p.shown);
    }
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals)
            m_errorText += (m_errorText.empty() ? "" : "\n") + refusal;
        m_changed.clear();
        return CommitResult::Failed;
    }
    if (!m_changed.empty() && changedPolicy == ChangedFiles::Refuse) {
        m_errorText = "Not written, because another program wrote " + JoinNames(m_changed)
                      + " since it was read. Nothing was changed.";
        return CommitResult::Changed;
    }

    // Every new content is written before any file is replaced; each file
    // that cannot be written is named.
    std::vector<Pending*> toWrite;
    for (Pending& p : m_pending) {
        if (p.skip) {
            if (p.current == p.content)
                UpdateStamp(p, p.facts, HashBytes(p.current));
            continue;
        }
        if (std::string problem = PrepareFresh(p, folder); !problem.empty())
            refusals.push_back(std::move(problem));
        toWrite.push_back(&p);
    }
    if (!refusals.empty()) {
        for (const std::string& refusal : refusals)
            m_errorText += (m_errorText.empty() ? "" : "\n") + refusal;
        if (toWrite.size() > refusals.size())
            m_errorText += "\nNo other file was written either.";
        return CommitResult::Failed;
    }
    if (toWrite.empty())
        return CommitResult::Written;
    const std::string allShown = JoinNames(ShownNames(toWrite));

    // What each file holds becomes its next state in the history: a second
    // name of the file itself (it is replaced by a rename, never written
    // again), or a copy where the file system has no hard links. A history
    // that cannot be kept (a full disk) stops the whole write. A crash from
    // here until the files are replaced leaves states equal to the files'
    // present content: harmless.
    state_history::CKeeper history(folder);
    for (const Pending* p : toWrite)
        if (p->existed
            && !history.Keep(PathText(p->target.filename()), p->target, p->facts, p->current, error,
                             IsOnDisk(p->target, p->facts, p->current))) {
            m_errorText = "Cannot write " + p->shown + ": " + error + ". No file was changed.";
            return CommitResult::Failed;
        }

    std::vector<Entry> entries;
    for (const Pending* p : toWrite)
        entries.push_back(p->entry);
    const auto undoPreparation = [&] {
        write_journal::Remove(folder, error);
        history.Discard();
    };
    if (!write_journal::Write(folder, entries, error)) {
        undoPreparation();
        m_errorText = "Cannot write " + allShown + ": cannot record the save in " + PathText(folder) + " (" + error
                      + "). No file was changed.";
        return CommitResult::Failed;
    }

    // The new contents, the history's states and the journal (with the folder
    // entries naming them) must all be on the disk before the first rename;
    // none of them depends on another, so they are flushed together.
    std::vector<fs::path> flushes = history.Unflushed();
    for (const Pending* p : toWrite)
        flushes.push_back(p->fresh->Path());
    flushes.push_back(folder / write_journal::kJournalName);
    flushes.push_back(folder);
    if (!platform::FlushTogether(flushes, error)) {
        undoPreparation();
        m_errorText = "Cannot write " + allShown + ": " + error + ". No file was changed.";
        return CommitResult::Failed;
    }

    // The last look, as late as it can be: a game that saved while this
    // commit prepared is found here and nothing is replaced.
    std::vector<std::string> writtenMeanwhile;
    for (const Pending* p : toWrite)
        if (!StillAsInspected(*p))
            writtenMeanwhile.push_back(p->shown);
    if (!writtenMeanwhile.empty()) {
        m_changed = writtenMeanwhile;
        undoPreparation();
        if (changedPolicy == ChangedFiles::Overwrite) {
            raced = true;
            return CommitResult::Failed;
        }
        m_errorText = "Not written, because another program wrote " + JoinNames(m_changed)
                      + " while it was being saved. Nothing was changed.";
        return CommitResult::Changed;
    }

    std::vector<Pending*> replaced;
    const auto putBack = [&](Pending* failing) {
        const std::vector<std::string> stuck = RollBack(replaced, failing, folder);
        platform::SyncFolder(folder, error);
        if (!stuck.empty()) {
            // The journal stays: the next writer of the folder finishes the job.
            m_halfDone = true;
            return " These files could not be put back yet: " + JoinNames(stuck)
                   + "; they are put back the next time Talvenor writes in this folder.";
        }
        undoPreparation();
        return std::string(replaced.empty() ? " No file was changed." : " Every file written was put back as it was.");
    };
    for (Pending* p : toWrite) {
        if (PutInPlace(*p, folder, error)) {
            replaced.push_back(p);
            continue;
        }
        m_errorText = "Cannot write " + p->shown + ": cannot replace the file (" + error + ").";
        m_errorText += putBack(p);
        return CommitResult::Failed;
    }

    // A program that wrote a file in place between the last look and its
    // rename wrote into what is now the kept name. Its bytes are never lost:
    // refused, every file goes back as it was, the game's save in place;
    // overwritten, they become the file's newest state and its backup.
    writtenMeanwhile.clear();
    for (const Pending* p : toWrite) {
        platform::FileFacts keptFacts;
        const Bytes meanwhile = WrittenMeanwhile(*p, folder, keptFacts);
        if (meanwhile.empty())
            continue;
        if (changedPolicy == ChangedFiles::Refuse) {
            writtenMeanwhile.push_back(p->shown);
            continue;
        }
        // The history's state of the file is a second name of the same file
        // when links work, and then holds those bytes already.
        if (!history.Holds(PathText(p->target.filename()), keptFacts)
            && (!history.Keep(PathText(p->target.filename()), folder / PathFromText(p->entry.kept), keptFacts,
                              meanwhile, error)
                || !platform::FlushTogether(history.Unflushed(), error))) {
            m_errorText = "Cannot write " + p->shown
                          + ": another program wrote it meanwhile, and what it wrote "
                            "cannot be kept ("
                          + error + ").";
            m_errorText += putBack(nullptr);
            return CommitResult::Failed;
        }
    }
    if (!writtenMeanwhile.empty()) {
        m_changed = writtenMeanwhile;
        m_errorText =
            "Not written, because another program wrote " + JoinNames(m_changed) + " while it was being saved.";
        const std::string back = putBack(nullptr);
        m_errorText += m_halfDone ? back : " Nothing was changed.";
        if (m_halfDone) {
            m_changed.clear();
            return CommitResult::Failed;
        }
        return CommitResult::Changed;
    }
    platform::SyncFolder(folder, error);

    // The save is in place; only now may an older backup give way.
    save_steps::Finish(folder, entries);
    for (Pending* p : toWrite) {
        HandledFiles().insert(p->target);
        FlushedFiles()[p->target] = {p->fresh->Facts().device, p->fresh->Facts().inode, p->entry.newHash};
        UpdateStamp(*p, p->fresh->Facts(), p->entry.newHash);
    }
    write_journal::Remove(folder, error);
    history.Prune(HistoryLimits());
    return CommitResult::Written;
}

bool WriteAlone(const fs::path& path, std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest,
                CFileStamp* stamp, ChangedFiles changed, std::string& errorText)
{
    CWriteGroup group;
    group.Add(path, head, rest, stamp);
    const bool written = group.Commit(changed) == CommitResult::Written;
    errorText = group.GetErrorText();
    return written;
}

bool WriteFileSafely(const fs::path& path, std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest,
                     std::string& errorText)
{
    return WriteAlone(path, head, rest, nullptr, ChangedFiles::Overwrite, errorText);
}

std::string RecoverInterruptedSave(const fs::path& folder)
{
    std::error_code ec;
    const fs::path resolved = fs::canonical(folder, ec);
    if (ec)
        return {};
    platform::CFolderLock lock;
    std::string error;
    if (!lock.Acquire(resolved, platform::kFolderLockWaitMs, error))
        return {};   // another writer holds the folder, and recovers it itself
    const write_journal::Recovery recovery = write_journal::RecoverFolder(resolved);
    state_history::RemoveLeftovers(resolved);
    return DescribeRecovery(resolved, recovery);
}

void KeepNoBackupOf(const fs::path& path)
{
    // The same key as a write takes for the file.
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec)
        target = FolderOf(path) / path.filename();
    HandledFiles().insert(target);
}

void ResetBackupsForTesting()
{
    HandledFiles().clear();
    FlushedFiles().clear();
}

void SetHistoryLimitsForTesting(std::size_t perFile, std::uint64_t totalBytes)
{
    HistoryLimits() = {perFile, totalBytes};
}

void FailWritesAfterForTesting(long long bytes)
{
    platform::SetWriteBudget(bytes);
}
