// The history of the save files: before a write replaces a file, what the
// file held is kept in talvenor-backups/ beside it, so that any earlier state
// can be looked at and put back, not only the one before the last run.
//
// A state is kept as "<file>.<number>.<YYYYMMDD-HHMMSS>", for example
// "SV03D.E5S.0007.20261212-181900": the number counts up from 1 for each file
// and is never given again, so it names one state for good (a player types it
// back, and it does not move when later states are kept); the time is the
// local time it was kept. The lowest-numbered state of a file is the first
// one Talvenor saw and is never dropped; the others are dropped oldest first
// past the limits, except each file's newest, which carries its count on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "model/FileSystem.h"

namespace backup_history {

namespace fs = std::filesystem;

inline constexpr const char* kFolderName = "talvenor-backups";

struct Entry {
    std::string name;           // the entry's name in the history folder
    std::string file;           // the save file it is a state of (a bare name)
    std::uint64_t number = 0;   // 1, 2, ...: its place in the file's history
    std::string time;           // "YYYYMMDD-HHMMSS", when it was kept
    std::uint64_t size = 0;
};

struct Limits {
    std::size_t perFile = 20;                      // states kept of a file, besides its first one
    std::uint64_t totalBytes = 4 * 1024 * 1024;    // of the whole history; a save is 6 to 25 KB
};

fs::path FolderIn(const fs::path& gameFolder);

// The states kept of fileName in gameFolder's history, lowest number (the
// first state) first. Only regular files count. False with the reason when
// the history folder is a link or not a folder (it is never followed); a
// missing history is empty.
bool List(const fs::path& gameFolder, const std::string& fileName, std::vector<Entry>& entries,
          std::string& errorText);

// The content of one kept state.
bool Read(const fs::path& gameFolder, const Entry& entry, platform::Bytes& bytes, std::string& errorText);

// Keeps states during one commit of a write group, under its folder lock.
class CKeeper {
public:
    explicit CKeeper(const fs::path& gameFolder);

    // Keeps bytes as the next state of fileName, with the permissions (and,
    // for root, the owner) of facts, flushed to the disk; made under a fresh
    // name and linked into place, so a name planted in the folder is never
    // followed or replaced. On failure every state this keeper kept is removed
    // again and errorText tells why.
    bool Keep(const std::string& fileName, const platform::FileFacts& facts, std::span<const std::uint8_t> bytes,
              std::string& errorText);
    // Forces the history folder's new names onto the disk.
    bool Sync(std::string& errorText);
    // Removes the states this keeper kept, and the history folder if it made
    // it: the write they were kept for did not happen.
    void Discard();
    // Drops the oldest states past the limits: never the first or the newest
    // state of a file, and never one this keeper kept.
    void Prune(const Limits& limits);

private:
    fs::path m_gameFolder;
    fs::path m_folder;
    bool m_ready = false;
    bool m_created = false;   // the history folder was made by this keeper
    std::vector<std::string> m_kept;
};

// Removes what a writer killed while keeping a state left behind (the state
// under its fresh name, never linked into place).
void RemoveLeftovers(const fs::path& gameFolder);

} // namespace backup_history
