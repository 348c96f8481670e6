// The editor's start-up, from the command line to the end of its event loop.
// Apart from main() so that the start-up probe of the benchmarks starts
// exactly as the editor does.
#pragma once

#include <functional>

class QWidget;

// Runs the editor with the command line main() was given (talvenor [--]
// [GAME_DIR | FILE], or --help, --version) and returns its exit code: 0, 1
// when the game folder named cannot be used, 2 for an unknown option.
// beforeShow, when given, is called with the main window just before it is
// first shown.
int RunEditor(int argc, char** argv, const std::function<void(QWidget& mainWindow)>& beforeShow = {});
