// Helpers shared by the model tests: throw-away folders, fresh copies of the
// demo game folder, and whole-file byte access.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace model_test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The demo game folder the build generated.
fs::path FixtureDir();

// A new empty folder, removed with everything in it at destruction (even
// when a test left it or its files read-only).
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const fs::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // The names of the files in the folder, sorted.
    std::vector<std::string> FileNames() const;

private:
    fs::path m_path;
};

// Makes dir the current directory for the lifetime of the object (the game's
// file names are relative to it).
class CCurrentDir {
public:
    explicit CCurrentDir(const fs::path& dir);
    ~CCurrentDir();
    CCurrentDir(const CCurrentDir&) = delete;
    CCurrentDir& operator=(const CCurrentDir&) = delete;

private:
    fs::path m_previous;
};

// The names in folder that start with a dot: what a write left behind (its
// new or kept contents, its journal, its lock). The save files, their
// backups and the history have none.
std::vector<std::string> Leftovers(const fs::path& folder);

// Copies every file of the demo game folder into dir.
void CopyFixture(const fs::path& dir);

Bytes ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const Bytes& bytes);

// Deterministic pseudo-random content: no two neighbouring bytes tell of a
// field boundary, and any write shows.
Bytes PatternBytes(std::size_t size, std::uint32_t seed);

// "" when the two byte strings are equal, otherwise where they first differ
// (short enough for a test message, unlike printing whole files).
std::string FirstDifference(const Bytes& actual, const Bytes& expected);

// False when the process can write to read-only files anyway (running as
// root), so that permission tests cannot show anything.
bool PermissionsAreEnforced(const fs::path& scratchDir);

}   // namespace model_test
