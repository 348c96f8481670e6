// talvenor [--] [GAME_DIR | FILE]: the editor's command line names at most one
// game folder, or a file inside one. Its only options are -h/--help and
// --version; anything else that starts with '-' is refused rather than taken
// for a folder, so that a mistyped option never opens the wrong folder. A
// folder whose name starts with '-' is named after "--".
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class EditorRequest {
    Run,         // start the editor (in the folder named, if any)
    Help,        // print the help and exit
    Version,     // print the version and exit
    BadOption,   // an option the editor does not know: usage error
};

struct GameFolderArgument {
    EditorRequest request = EditorRequest::Run;
    // The one folder (or file) named; without one the editor looks for the
    // game folder itself.
    std::optional<std::string> folder;
    // Every name given, when there is more than one: the command line is a
    // mistake and the editor says so rather than pick one.
    std::vector<std::string> tooMany;
    // The option refused, for BadOption.
    std::string badOption;
};

// arguments: the command line without the program's name. Options are read
// in order up to "--", and the first of --help, --version or an unknown
// option decides.
GameFolderArgument ParseGameFolderArgument(const std::vector<std::string>& arguments);
