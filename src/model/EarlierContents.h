// The earlier contents of a save file that can be put back into it: each
// state of its history (StateHistory.h) and NAME.bak, the content before the
// first write of the last run that wrote the file. Both are read as strictly
// as a save file is, for what they hold is written into one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldTable.h"
#include "model/FileSystem.h"
#include "model/StateHistory.h"

namespace earlier_contents {

namespace fs = std::filesystem;

// Where the history of the save file at path lives: the folder and the name
// of the file the name leads to (a link's target, as the safe write keeps
// the history beside it), or, for a file not there yet, its folder's. False
// with the reason when the folder cannot be found.
bool PlaceOf(const fs::path& path, fs::path& gameFolder, std::string& fileName, std::string& errorText);

enum class Source {
    History,   // a state of the history folder
    Backup,    // NAME.bak beside the file
};

struct EarlierContent {
    Source source = Source::History;
    std::string file;               // the save file, as named in its folder
    state_history::Entry entry;     // History: the state
    bool first = false;             // History: the first state Talvenor saw of the file
    std::filesystem::path backup;   // Backup: the NAME.bak file
};

// The states of fileName in gameFolder: its history newest first, then its
// NAME.bak when there is one. False with the reason when the history cannot
// be read.
bool List(const fs::path& gameFolder, const std::string& fileName, std::vector<EarlierContent>& states,
          std::string& errorText);

// The bytes a state holds, read without following a link in its place and
// only from a regular file no larger than a save file.
bool Read(const fs::path& gameFolder, const EarlierContent& state, platform::Bytes& bytes, std::string& errorText);

// Loads bytes as a file of kind, named path (where it would be written).
// False with the model's reason when they are no such file.
bool LoadContent(SaveKind kind, const fs::path& path, const platform::Bytes& bytes, SaveContent& content,
                 std::string& errorText);

// The paths of the field table ("money", "officers[3].level") whose values
// differ between two loaded files of one kind, in the order of the table; a
// value one side lacks (an item the other's warehouse does not list) counts
// as differing. The names the tables give things, and the numbers and
// places that only tell the elements of a list apart, are never compared.
std::vector<std::string> DifferingFields(const SaveContent& before, const SaveContent& after);

// "2026-12-13 18:19:00" from a state's "20261213-181900".
std::string ShownTime(std::string_view time);

}   // namespace earlier_contents
