// Where --help, --version and a command-line mistake are printed. The editor
// answers them before the window system starts, so that they work without a
// display.
#pragma once

#include <string>

enum class ConsoleStream { Output, Error };

// Writes the UTF-8 text to standard output or standard error. On Windows the
// editor is a windowed program without a console of its own: the text goes
// to the standard stream when the caller redirected it, else to the console
// of the program that started the editor (a command prompt), else nowhere.
void PrintToConsole(ConsoleStream stream, const std::string& utf8);
