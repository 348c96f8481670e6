// The few file-system calls the model makes, in one place, so that the rest
// of the model never touches a platform API. Every call refuses to follow a
// link where following one could make a write land somewhere else, and never
// blocks on a FIFO or a device.
#pragma once

#include <cstdint>
#include <filesystem>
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
ReadStatus ReadRegularFile(const fs::path& path, std::size_t maxSize, bool followLink, Bytes& bytes,
                           FileFacts& facts, std::string& errorText);
// Reads at most count bytes from the start of the regular file at path
// (following links), without blocking; bytes may come back shorter.
ReadStatus ReadFileStart(const fs::path& path, std::size_t count, Bytes& bytes, FileFacts& facts,
                         std::string& errorText);

// True when the existing file at path can be opened for writing. Renaming a
// new file over a read-only one would succeed, so the file itself is asked.
// Unless followLink, a final link is refused.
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
    bool Create(const fs::path& folder, const std::string& prefix, const std::string& suffix,
                std::string& errorText);
    // Creates exactly path; fails when anything (a link included) is there.
    bool CreateNamed(const fs::path& path, std::string& errorText);
    bool Write(std::span<const std::uint8_t> bytes, std::string& errorText);
    // Gives the file the permission bits and, where the system lets this
    // process, the owner of the file it is going to replace.
    bool TakeModeAndOwner(const FileFacts& of, std::string& errorText);
    // Forces the content onto the disk and closes the file.
    bool SyncAndClose(std::string& errorText);
    // Device and inode of the file, for telling it apart later.
    const FileFacts& Facts() const { return m_facts; }
    const fs::path& Path() const { return m_path; }
    void Keep() { m_keep = true; }

private:
    fs::path m_path;
    int m_fd = -1;
    bool m_keep = false;
    FileFacts m_facts;
};

// A random name that no file had a moment ago: prefix, 10 letters, suffix.
std::string RandomName(const std::string& prefix, const std::string& suffix);

// Moves from over to (replacing to in one step, never following links).
bool Rename(const fs::path& from, const fs::path& to, std::string& errorText);
// Makes to a second name of the file from; fails when to exists.
bool HardLink(const fs::path& from, const fs::path& to, std::string& errorText);
bool Remove(const fs::path& path, std::string& errorText);
// Forces the folder's entries (renames, new and removed names) onto the disk.
bool SyncFolder(const fs::path& folder, std::string& errorText);
// Names of the entries of folder (no "." or "..").
std::vector<std::string> ListFolder(const fs::path& folder);
// The same, in name order; false with the reason when the folder cannot be read.
bool ListFolder(const fs::path& folder, std::vector<std::string>& names, std::string& errorText);
// Makes the folder at path unless it is there. False with the reason when it
// cannot, or when what is there is a symbolic link (never followed) or not a
// folder. created tells whether this call made it.
bool MakeFolder(const fs::path& path, bool& created, std::string& errorText);

// Removes the empty folder at path (never through a link).
bool RemoveFolder(const fs::path& path, std::string& errorText);

// The local time now as "YYYYMMDD-HHMMSS".
std::string LocalTimeText();

// The one writer of a folder at a time: an exclusive lock on the folder
// itself, so nothing is left behind in it. Waits up to waitMs for another
// holder to finish.
class CFolderLock {
public:
    CFolderLock() = default;
    ~CFolderLock();
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;
    bool Acquire(const fs::path& folder, int waitMs, std::string& errorText);

private:
    int m_fd = -1;
};

// Test seam for a full disk: every Write fails with "No space left on
// device" once the bytes written since this call exceed the budget (-1: never).
void SetWriteBudget(long long bytes);
// How many of `wanted` bytes a write may still put down under that budget
// (all of them without one); the platform's write loop fails after those.
std::size_t TakeWriteBudget(std::size_t wanted);

} // namespace platform
