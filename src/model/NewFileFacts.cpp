/*
 * Works out the owner, group and permission bits for a file that a write creates. It tries three
 * sources in turn: the file that a backup name is kept for, then the facts most of the game's save
 * files in the folder share, then the folder itself. Taken builds every answer: it copies owner
 * and group, masks the mode and adds the owner's write bit. KeptFileName recognises backup names,
 * and SavesBeside tallies the distinct owner, group and mode combinations among the save files.
 */
#include "model/NewFileFacts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/PathText.h"
#include "model/SaveFile.h"
#include "model/SlotSummary.h"

namespace fs = std::filesystem;
using platform::FileFacts;

namespace {

// The owner's write bit, in octal, which Taken adds to every result.
constexpr std::uint32_t kOwnerWrite = 0200;
// Dropping the folder's execute bits turns a folder at 0755 into a file at 0644; both masks also
// drop set-id and sticky bits, which sit above 0777.
constexpr std::uint32_t kFileBits = 0666;   // a folder's bits less its execute bits
constexpr std::uint32_t kPermissionBits = 0777;

// Examples: a source at 04755 masked with 0777 gives 0755; a read-only 0444 becomes 0644 once the
// owner's write bit is added.
FileFacts Taken(const FileFacts& from, std::uint32_t bits)
{
    FileFacts facts;
    facts.exists = true;
    facts.isRegular = true;
    facts.owner = from.owner;
    facts.group = from.group;
    facts.mode = (from.mode & bits) | kOwnerWrite;
    return facts;
}

// False when the path cannot be looked at or is anything other than a regular file, such as a
// folder.
bool IsRegularFile(const fs::path& path, FileFacts& facts)
{
    std::string error;
    return platform::LookAt(path, facts, error) && facts.isRegular;
}

// "SV03D.E5S" for "SV03D.E5S.bak" and "SV03D.E5S.bak.2"; empty for any other name.
std::string KeptFileName(const std::string& name)
{
    const std::string bak = ".bak";
    // rfind takes the last ".bak", so "A.bak.bak" yields "A.bak"; a match at 0 means nothing
    // precedes ".bak", and that name has no file to follow.
    const std::size_t at = name.rfind(bak);
    if (at == std::string::npos || at == 0)
        return {};
    const std::string after = name.substr(at + bak.size());
    // After ".bak" there may be nothing, or a dot and at least one digit: "A.bak.2" gives "A",
    // while "A.bak." (a dot alone) and "A.bak.old" give empty.
    const bool numbered = after.size() > 1 && after[0] == '.'
                          && std::all_of(after.begin() + 1, after.end(), [](char c) { return c >= '0' && c <= '9'; });
    return after.empty() || numbered ? name.substr(0, at) : std::string();
}

// What most of the save files share: one file left owned by another user
// (root's, from before root's writes kept the owner) does not decide.
bool SavesBeside(const fs::path& folder, const std::string& newName, FileFacts& facts)
{
    // Each distinct owner, group and mode combination with the number of files sharing it, kept in
    // the order first seen, which is the game's order.
    std::vector<std::pair<FileFacts, int>> seen;
    for (const std::string& name : GameFileNames()) {
        FileFacts save;
        // The new file's own name is skipped so it cannot vote for itself, and anything that is
        // not a regular file is skipped too.
        if (name == newName || !IsRegularFile(folder / PathFromText(name), save))
            continue;
        // Compared after Taken, so files that differ only in set-id bits or the owner's write bit
        // count as the same.
        const FileFacts taken = Taken(save, kPermissionBits);
        const auto same = std::find_if(seen.begin(), seen.end(), [&](const auto& counted) {
            return counted.first.owner == taken.owner && counted.first.group == taken.group
                   && counted.first.mode == taken.mode;
        });
        if (same == seen.end())
            seen.emplace_back(taken, 1);
        else
            ++same->second;
    }
    // No save file beside it: the caller falls back to the folder.
    if (seen.empty())
        return false;
    // max_element keeps the first of equals: the first in the game's order.
    facts = std::max_element(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
            })->first;
    return true;
}

}   // namespace

FileFacts NewFileFacts(const fs::path& folder, const fs::path& newFile)
{
    const std::string name = PathText(newFile.filename());
    FileFacts facts;
    // A backup takes the facts of the file it backs up, but only when that file exists as a
    // regular file.
    if (const std::string kept = KeptFileName(name); !kept.empty() && IsRegularFile(folder / PathFromText(kept), facts))
        return Taken(facts, kPermissionBits);
    // SavesBeside's facts have already passed through Taken, so they are returned unchanged.
    if (SavesBeside(folder, name, facts))
        return facts;
    std::string error;
    // Default facts when the folder cannot be looked at; PrepareFresh then applies no owner, since
    // it checks exists.
    if (!platform::LookAt(folder, facts, error) || !facts.isFolder)
        return {};
    // A folder at 0775 gives a new file 0664, with the folder's owner and group.
    return Taken(facts, kFileBits);
}
