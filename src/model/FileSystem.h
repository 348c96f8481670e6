// The few file-system calls the model makes, in one place, so that the rest
// of the model never touches a platform API. Every call refuses to follow a
// link where following one could make a write land somewhere else, and never
// blocks on a FIFO or a device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// Paths are always fs::path. A name passed or returned as std::string (a
// prefix or suffix of a new name, a folder's entries) is UTF-8 text, never
// the ANSI code page a narrow path means on Windows (model/PathText.h).

// What the system says of one directory entry or open file.
struct FileFacts {
    bool exists = false;
    bool isLink = false;      // the entry itself is a symbolic link
    bool isRegular = false;   // a plain file (for a link: the link is not)
    bool isFolder = false;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;   // permission bits
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// The entry at path, without following a final link. False with the reason
// when the system cannot tell (a missing entry is not an error: exists false).
bool LookAt(const fs::path& path, FileFacts& facts, std::string& errorText);

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads the regular file at path whole, if it holds at most maxSize bytes.
// Opens without blocking (a FIFO or device is refused, never waited on) and,
// unless followLink, refuses a final link. facts describe the file read.
ReadStatus ReadRegularFile(const fs::path& path, std::size_t maxSize, bool followLink, Bytes& bytes, FileFacts& facts,
                           std::string& errorText);
// Reads at most count bytes from the start of the regular file at path
// (following links), without blocking; bytes may come back shorter.
ReadStatus ReadFileStart(const fs::path& path, std::size_t count, Bytes& bytes, FileFacts& facts,
                         std::string& errorText);

// True when the existing file at path can be opened for writing and its
// owner has not made it read-only (refused for root too, who could open it).
// Renaming a new file over a read-only one would succeed, so the file itself
// is asked. Unless followLink, a final link is refused.
bool CanWriteFile(const fs::path& path, bool followLink, std::string& errorText);

// A new file beside an existing folder entry, under a name nobody else has:
// created exclusively, never through a link, and removed again unless Keep()
// is called once it has been renamed or linked into place.
class CNewFile {
public:
    CNewFile() = default;
    ~CNewFile();
    CNewFile(const CNewFile&) = delete;
    CNewFile& operator=(const CNewFile&) = delete;

    // Creates folder/<prefix><random><suffix>. False with the reason.
    bool Create(const fs::path& folder, const std::string& prefix, const std::string& suffix, std::string& errorText);
    // Creates exactly path; fails when anything (a link included) is there.
    bool CreateNamed(const fs::path& path, std::string& errorText);
    bool Write(std::span<const std::uint8_t> bytes, std::string& errorText);
    // Gives the file the permission bits and, where the system lets this
    // process, the owner and group of the file it is going to replace, or
    // those NewFileFacts chose for a file that is not there yet: root gives
    // both, anyone else the group when they belong to it. The umask never
    // decides. Facts that do not exist leave the file as it was made.
    bool TakeModeAndOwner(const FileFacts& of, std::string& errorText);
    // Forces the content onto the disk and closes the file.
    bool SyncAndClose(std::string& errorText);
    // Closes the file without forcing it onto the disk: the caller flushes
    // it later with others at once (FlushTogether), before relying on it.
    bool Close(std::string& errorText);
    // Device and inode of the file, for telling it apart later.
    const FileFacts& Facts() const { return m_facts; }
    const fs::path& Path() const { return m_path; }
    void Keep() { m_keep = true; }

private:
    bool Finish(bool sync, std::string& errorText);

    fs::path m_path;
    int m_fd = -1;
    bool m_keep = false;
    FileFacts m_facts;
};

// A random name that no file had a moment ago: prefix, 10 letters, suffix.
std::string RandomName(const std::string& prefix, const std::string& suffix);

// Moves from over to (replacing to in one step, never following links).
bool Rename(const fs::path& from, const fs::path& to, std::string& errorText);
// Moves from to the name to, which must be free: fails when anything (a
// link included) is there. Where the file system cannot refuse in the same
// step, it looks first; callers hold the folder lock.
bool RenameNoReplace(const fs::path& from, const fs::path& to, std::string& errorText);
// Makes to a second name of the file from; fails when to exists.
bool HardLink(const fs::path& from, const fs::path& to, std::string& errorText);
bool Remove(const fs::path& path, std::string& errorText);
// Forces the folder's entries (renames, new and removed names) onto the disk.
bool SyncFolder(const fs::path& folder, std::string& errorText);
// Forces each file's content, or each folder's entries, onto the disk, all
// at once where the system can (POSIX): a journaling file system commits
// flushes that wait together in one go, so N of them cost about one. A final link is not followed. False
// with the first reason when any of them fails.
bool FlushTogether(const std::vector<fs::path>& paths, std::string& errorText);
// One of those: a file's content, or a folder's entries.
bool Flush(const fs::path& path, std::string& errorText);
// Names of the entries of folder (no "." or "..").
std::vector<std::string> ListFolder(const fs::path& folder);
// The same, in name order; false with the reason when the folder cannot be read.
bool ListFolder(const fs::path& folder, std::vector<std::string>& names, std::string& errorText);
// Makes the folder at path unless it is there. False with the reason when it
// cannot, or when what is there is a symbolic link (never followed) or not a
// folder. created tells whether this call made it. A folder it makes gets
// like's permission bits (set-group-id included; the umask never decides)
// and, as far as this process may give them, like's owner and group: root
// gives both, anyone else the group when they belong to it. Windows has no
// owners here: there it only makes the folder.
bool MakeFolder(const fs::path& path, const FileFacts& like, bool& created, std::string& errorText);
// True when this process may add and remove entries in the folder at path;
// false with the system's reason. Windows answers at each write instead.
bool CanWriteInFolder(const fs::path& path, std::string& errorText);

// Removes the empty folder at path (never through a link).
bool RemoveFolder(const fs::path& path, std::string& errorText);

// The local time now as "YYYYMMDD-HHMMSS".
std::string LocalTimeText();

// A save takes milliseconds: a writer waits this long for another one to
// finish, then refuses.
inline constexpr int kFolderLockWaitMs = 2000;
// How long a lock is waited for before whoever waits is told.
inline constexpr int kFolderLockNoticeMs = 300;

// The one writer of a folder at a time: an exclusive lock on the folder
// itself, so nothing is left behind in it. Waits up to waitMs for another
// holder to finish; stillWaiting, when given, is called once when the lock
// has not come free within kFolderLockNoticeMs.
// While a lock taken WithinProcess is held, every other Acquire of the same
// folder in this process shares it and succeeds at once: a command that
// holds its folder from its start waits there once, and the writes inside it
// do not wait again. The folder is let go with the last of them. A lock taken
// Alone is its own: another Acquire of the folder waits for it, even in this
// process.
class CFolderLock {
public:
    enum class Sharing { Alone, WithinProcess };

    CFolderLock() = default;
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;
    bool Acquire(const fs::path& folder, int waitMs, std::string& errorText, Sharing sharing = Sharing::Alone,
                 const std::function<void()>& stillWaiting = {});
    // After a failed Acquire: another holder kept the folder locked for the
    // whole wait (rather than the folder being missing or unreadable).
    bool WasBusy() const { return m_busy; }

private:
    int m_fd = -1;                // a lock of this object's own
    std::uint64_t m_device = 0;   // the folder of a shared lock this object holds a part of
    std::uint64_t m_inode = 0;
    bool m_shared = false;
    bool m_busy = false;
};

// Test seam for a full disk: every Write fails with "No space left on
// device" once the bytes written since this call exceed the budget (-1: never).
void SetWriteBudget(long long bytes);
// How many of `wanted` bytes a write may still put down under that budget
// (all of them without one); the platform's write loop fails after those.
std::size_t TakeWriteBudget(std::size_t wanted);

}   // namespace platform
