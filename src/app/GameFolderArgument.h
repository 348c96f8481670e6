// talvenor [--] [GAME_DIR]: the editor's command line names at most one game
// folder. It has no options of its own, so an argument that looks like an
// option (-reverse, -style) is a folder's name too; "--" is still accepted
// to end options, so that a later option cannot change what an existing
// command line means.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct GameFolderArgument {
    // The one folder named; without one the editor stays in the current folder.
    std::optional<std::string> folder;
    // Every folder named, when there is more than one: the command line is
    // a mistake and the editor says so rather than pick one.
    std::vector<std::string> tooMany;
};

// arguments: the command line without the program's name.
GameFolderArgument ParseGameFolderArgument(const std::vector<std::string>& arguments);
