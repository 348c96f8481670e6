#include "app/GameFolderArgument.h"

GameFolderArgument ParseGameFolderArgument(const std::vector<std::string>& arguments)
{
    std::vector<std::string> folders;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Only the first "--" ends options; after it, "--" is a folder's name.
        if (argument == "--" && !optionsEnded)
            optionsEnded = true;
        else
            folders.push_back(argument);
    }

    GameFolderArgument result;
    if (folders.size() == 1)
        result.folder = folders.front();
    else if (folders.size() > 1)
        result.tooMany = std::move(folders);
    return result;
}
