// The editor's command line as text the rest of the editor reads: UTF-8 on
// Windows, the bytes given elsewhere.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name. On Windows they are read wide from
// the command line the system keeps for the process (argv holds them in the
// ANSI code page, where a game folder named in Hangul cannot be written) and
// turned into UTF-8; elsewhere they are argv's bytes as they are.
std::vector<std::string> EditorArguments(int argc, char** argv);
