#include "app/GameFolderArgument.h"

GameFolderArgument ParseGameFolderArgument(const std::vector<std::string>& arguments)
{
    GameFolderArgument result;
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument.empty() || argument.front() != '-') {
            // An empty name is passed on, for entering it to fail as any other.
            folders.push_back(argument);
        } else if (argument == "--") {
            // Only the first "--" ends options; after it, "--" is a folder's name.
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            result.request = EditorRequest::Help;
            return result;
        } else if (argument == "--version") {
            result.request = EditorRequest::Version;
            return result;
        } else {
            result.request = EditorRequest::BadOption;
            result.badOption = argument;
            return result;
        }
    }

    if (folders.size() == 1)
        result.folder = folders.front();
    else if (folders.size() > 1)
        result.tooMany = std::move(folders);
    return result;
}
