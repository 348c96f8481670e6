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
//
// A state is a second name of the replaced file itself: a save file is
// replaced by a rename and never written again, so that name keeps the
// content as it was, with nothing copied. Where the file system has no hard
// links, it is a copy.
//
// Only the game's own files have a history (SV00D.E5S to SV09D.E5S, SV00S.E5S
// to SV09S.E5S and SVCMN.E5S, spelled as the game spells them), and the
// history reads nothing but what it writes: an entry counts only when its
// name is exactly such a name as it is written here (a number of 4 to 9
// digits, no other leading zero) and it is a regular file no larger than a
// save file. Anything else in the folder is never counted, dropped or listed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/FileSystem.h"

namespace state_history {

namespace fs = std::filesystem;

inline constexpr const char* kFolderName = "talvenor-backups";

struct Entry {
    std::string name;           // the entry's name in the history folder
    std::string file;           // the save file it is a state of, as the game names it
    std::uint64_t number = 0;   // 1, 2, ...: its place in the file's history
    std::string time;           // "YYYYMMDD-HHMMSS", when it was kept
    std::uint64_t size = 0;
};

struct Limits {
    std::size_t perFile = 20;                     // states kept of a file, besides its first one
    std::uint64_t totalBytes = 4 * 1024 * 1024;   // of the whole history; a save is 6 to 25 KB
};

fs::path FolderIn(const fs::path& gameFolder);

// The states kept of fileName in gameFolder's history, lowest number (the
// first state) first. fileName is taken as the game spells it, whatever its
// case; a file that is not one of the game's has none. False with the reason
// when the history folder is a link or not a folder (it is never followed);
// a missing history is empty.
bool List(const fs::path& gameFolder, const std::string& fileName, std::vector<Entry>& entries, std::string& errorText);

// The content of one kept state.
bool Read(const fs::path& gameFolder, const Entry& entry, platform::Bytes& bytes, std::string& errorText);

// Numbers have at most 9 digits: the next state of a file whose highest
// number is this one is refused, naming the entry in the way.
inline constexpr std::uint64_t kHighestNumber = 999999999;

// Keeps states during one commit of a write group, under its folder lock.
// The history folder, when it has to be made, takes the game folder's owner,
// group and permissions, so that whoever saves next (the folder's owner, or
// anyone of a group sharing it) can keep states in it too, whoever made it.
class CKeeper {
public:
    explicit CKeeper(const fs::path& gameFolder);

    // Makes source (the file fileName of the game folder as it is now, which
    // facts describe and bytes hold) the next state of fileName: a second
    // link to it under the state's name, or, where the file system has no
    // hard links or source is no longer that file, a copy of bytes with the
    // permissions and owner of facts, made under a fresh name and renamed
    // into place. Nothing is followed or replaced at the state's name. Nothing
    // is flushed: see Unflushed. A file that is not one of the game's has no
    // history: true, nothing kept. On failure every state this keeper kept
    // is removed again, and the folder if it made it; errorText tells why.
    // onDisk: source's content is known to be on the disk already (this
    // process wrote and flushed it), so a second name of it needs only the
    // folder flushed.
    bool Keep(const std::string& fileName, const fs::path& source, const platform::FileFacts& facts,
              std::span<const std::uint8_t> bytes, std::string& errorText, bool onDisk = false);
    // True when a state this keeper kept of fileName is the very file facts
    // describe (a second name of it).
    bool Holds(const std::string& fileName, const platform::FileFacts& facts) const;
    // What must reach the disk before any file is replaced, for the states to
    // be there after a crash: each state kept (a flush through a second name
    // flushes the file) but those already on the disk, the history folder,
    // and the game folder when the history folder is new. Empty when nothing
    // was kept.
    std::vector<fs::path> Unflushed() const;
    // Flushes those one after another; on failure as Keep.
    bool Sync(std::string& errorText);
    // Removes the states this keeper kept, and the history folder if it made
    // it: the write they were kept for did not happen.
    void Discard();
    // Drops the oldest states past the limits: never the first or the newest
    // state of a file, and never one this keeper kept.
    void Prune(const Limits& limits);

private:
    struct Kept {
        std::string name;   // in the history folder
        std::string file;   // the game's name of the file it is a state of
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool onDisk = false;   // a second name of a file whose content was flushed before
    };

    bool MakeReady(std::string& errorText);
    bool NextNumber(const std::string& file, std::uint64_t& number, std::string& highest, std::string& errorText);
    bool KeepCopy(const std::string& file, const std::string& name, const platform::FileFacts& facts,
                  std::span<const std::uint8_t> bytes, std::string& errorText);

    fs::path m_gameFolder;
    fs::path m_folder;
    bool m_ready = false;
    bool m_created = false;   // the history folder was made by this keeper
    std::vector<Kept> m_kept;
    // The history folder's names, read once per keeper (the folder lock keeps
    // other writers of ours out) and grown by each state kept.
    std::optional<std::vector<std::string>> m_names;
};

// Removes what a writer killed while keeping a state left behind (the state
// under its fresh name, never linked into place).
void RemoveLeftovers(const fs::path& gameFolder);

}   // namespace state_history
