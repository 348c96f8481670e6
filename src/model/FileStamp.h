// What a save file was when it was loaded (the file itself, its size and a
// hash of its bytes: a game may write a file within the same second, so the
// time it was written tells nothing), so that a save can tell whether
// another program (most likely the game) wrote it since.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// FNV-1a over the bytes: cheap, and any change a program makes shows.
inline std::uint64_t HashBytes(std::span<const std::uint8_t> bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t b : bytes)
        hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

struct CFileStamp {
    bool known = false;             // false: not loaded from disk, nothing to compare with
    bool viaLink = false;           // the name was a symbolic link at load
    std::filesystem::path target;   // the file the name led to (absolute)
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
};

// The largest file taken for a save file. Real ones are 6 to 25 KB; a cap
// forty times that still costs nothing to hold, and keeps a huge or endless
// file from being read into memory at all.
inline constexpr std::size_t kMaxSaveFileSize = 1024 * 1024;
