// What a game folder holds, byte for byte, and how it compares with the
// states a save may leave it in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace crash_test {

namespace fs = std::filesystem;

// Every entry of the folder by name with its content; anything but a
// regular file is recorded by what it is, so that it never matches a file.
// The states kept in the history folder are entries of their own,
// "talvenor-backups/SV03D.E5S.0001", without the time they were kept.
using FolderState = std::map<std::string, std::vector<std::uint8_t>>;

FolderState ReadFolder(const fs::path& folder);

// Empty when state is exactly expected, except that a backup (NAME.bak) that
// before lacks may be missing: a save whose backup cannot be kept still
// succeeds; and that a state in the history may be there besides, when it
// holds what its file held before: a save stopped after keeping the history
// and before replacing the file leaves it. Otherwise what differs, briefly.
std::string Mismatch(const FolderState& state, const FolderState& expected, const FolderState& before);

// The names in state, for messages.
std::string Names(const FolderState& state);

// The names of a and b whose presence or content differ.
std::vector<std::string> DifferingNames(const FolderState& a, const FolderState& b);

}   // namespace crash_test
