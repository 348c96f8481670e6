/*
 * Carries out the undo and finish steps over write-journal entries, resolving each entry's target,
 * kept and backup names against the given folder. RollBack decides for each file from its Undo
 * kind whether the save replaced it. For ByContent files it reads the kept copy with LookInto and
 * matches the target against the entry's recorded size and hash with HoldsNewContent. It then
 * renames the kept copy back or removes a file the save created. Finish instead renames each kept
 * copy to its backup name or deletes it.
 */
#include "model/SaveSteps.h"

#include "model/FileStamp.h"
#include "model/PathText.h"

namespace save_steps {

Look LookInto(const fs::path& path, std::string& problem)
{
    Look look;
    platform::FileFacts facts;
    std::string error;
    // A path that is not a regular file, or is larger than kMaxSaveFileSize, counts as present
    // with no bytes, so it can never match a recorded new content.
    switch (platform::ReadRegularFile(path, kMaxSaveFileSize, false, look.bytes, facts, error)) {
    case platform::ReadStatus::Ok:
        look.present = true;
        break;
    case platform::ReadStatus::Missing:
        break;
    case platform::ReadStatus::NotRegular:
    case platform::ReadStatus::TooLarge:
        look.present = true;
        look.bytes.clear();
        break;
    // Returns with read still false, so the caller decides nothing about this path on this
    // attempt.
    case platform::ReadStatus::Failed:
        problem = "cannot read " + PathText(path.filename()) + ": " + error;
        return look;
    }
    look.read = true;
    return look;
}

bool HoldsNewContent(const Look& look, const Entry& entry)
{
    // The size is compared before the hash, so the hash is computed only for content of the
    // recorded length.
    return look.present && look.bytes.size() == entry.newSize && HashBytes(look.bytes) == entry.newHash;
}

std::vector<UndoResult> RollBack(const fs::path& folder, const std::vector<Undo>& files, OnFailure onFailure)
{
    std::vector<UndoResult> results(files.size());
    std::string error;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Undo& file = files[i];
        const Entry& entry = *file.entry;
        UndoResult& result = results[i];
        const fs::path target = folder / PathFromText(entry.target);
        const fs::path kept = folder / PathFromText(entry.kept);
        if (file.known == Undo::Known::ByContent) {
            // A file the save created has no kept copy, so it is taken as read and absent without
            // touching the disk.
            const Look previous = entry.existed ? LookInto(kept, result.error) : Look{true, false, {}};
            if (!previous.read) {
                result.what = Undone::CannotRead;
                if (onFailure == OnFailure::Stop)
                    return results;
                continue;
            }
            if (!HoldsNewContent(file.target, entry)) {
                // Never replaced (it still holds what was kept), or written by
                // another program since: either way not ours to undo.
                result.what = previous.present && file.target.bytes != previous.bytes ? Undone::WrittenSince
                                                                                      : Undone::NotReplaced;
                // The target is left as it is in both cases, so a kept copy that is still there is
                // removed; a failed removal is ignored.
                if (previous.present)
                    platform::Remove(kept, error);
                continue;
            }
            if (entry.existed && !previous.present) {
                result.what = Undone::Lost;   // nothing left to put back
                continue;
            }
        } else if (file.known == Undo::Known::Kept) {
            if (entry.existed)
                platform::Remove(kept, error);
            result.what = Undone::NotReplaced;
            continue;
        }
        // Reached for Replaced files and for ByContent targets found holding the new content: the
        // kept copy is renamed over the target, or the target is removed when the save created it.
        if (!(entry.existed ? platform::Rename(kept, target, error) : platform::Remove(target, error))) {
            result = {Undone::CannotPutBack, error};
            if (onFailure == OnFailure::Stop)
                return results;
            continue;
        }
        result.what = Undone::PutBack;
    }
    return results;
}

void Finish(const fs::path& folder, const std::vector<Entry>& entries)
{
    std::string error;
    for (const Entry& entry : entries) {
        if (!entry.existed)
            continue;
        const fs::path kept = folder / PathFromText(entry.kept);
        // With no backup name, or when the rename to it fails, the kept copy is deleted so that no
        // kept name stays behind; errors are not reported.
        if (entry.backup.empty() || !platform::Rename(kept, folder / PathFromText(entry.backup), error))
            platform::Remove(kept, error);
    }
}

}   // namespace save_steps
