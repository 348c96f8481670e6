// What `talvenor --help` and `talvenor --version` print, and the usage line a
// command-line mistake is answered with. Plain text for the terminal: these are
// printed before the window system starts, so that they work without a display.
#pragma once

#include <string>

// "Usage: talvenor [--] [GAME_DIR | FILE]"
std::string EditorUsageLine();
// The whole help, ending in a newline.
std::string EditorHelp();
// "talvenor VERSION"
std::string EditorVersion();
