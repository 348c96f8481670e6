// The journal that makes replacing several files at once all or nothing,
// even when the process dies half way: before the first file is replaced,
// it records in the files' folder which files are replaced by which new
// content and where each one's previous content is kept. The next writer
// of the folder (or the next start) finishes a save whose files all hold the
// new content and rolls back any other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace write_journal {

namespace fs = std::filesystem;

// Every name the journal holds is a bare name inside its own folder, so a
// journal planted by someone else cannot make a writer move files elsewhere.
struct Entry {
    std::string target;    // the save file
    std::string fresh;     // its new content, until renamed over target
    std::string kept;      // target's previous content, under a second name
    std::string backup;    // where kept goes when the save is done; empty: it is removed
    bool existed = true;   // false: target is a new file
    std::uint64_t newSize = 0;
    std::uint64_t newHash = 0;
};

inline constexpr const char* kJournalName = ".talvenor-journal";
// Names of the new and previous contents: "." + target + "." + random + suffix.
inline constexpr const char* kFreshSuffix = ".talvenor-new";
inline constexpr const char* kKeptSuffix = ".talvenor-old";

// Writes the journal, without forcing it onto the disk: the caller flushes
// folder / kJournalName and the folder itself (with its other flushes, at
// once) before the first file is replaced. Fails when a journal is there
// already.
bool Write(const fs::path& folder, const std::vector<Entry>& entries, std::string& errorText);
// Removes the journal: the save it described is over.
bool Remove(const fs::path& folder, std::string& errorText);

// What RecoverFolder did, for the user.
struct Recovery {
    std::vector<std::string> completed;    // files left with the new content
    std::vector<std::string> rolledBack;   // files given back their previous content
    std::vector<std::string> untouched;    // changed by someone else since: left as they are
    std::vector<std::string> lost;         // hold the new content, and their previous one is gone
    std::string problem;                   // what could not be done (the journal stays)
    bool Any() const
    {
        return !completed.empty() || !rolledBack.empty() || !untouched.empty() || !lost.empty() || !problem.empty();
    }
};

// Finishes or undoes the save a journal in folder describes, with the very
// steps a commit takes (model/SaveSteps.h), and removes what a killed writer
// left behind (its new and kept contents). The caller holds the folder's
// write lock.
Recovery RecoverFolder(const fs::path& folder);

}   // namespace write_journal
