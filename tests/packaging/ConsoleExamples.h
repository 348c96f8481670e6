// The examples of README.md that show a terminal: fenced blocks marked
// ```console, in which a line "$ COMMAND" is typed and the lines up to the
// next "$ " or the end of the block are what it prints (standard output and
// standard error as they appear in the terminal).
#pragma once

#include <QString>

#include <vector>

struct ConsoleCommand {
    int line = 0;       // of the "$ " line in the document, from 1
    QString command;    // what follows "$ "
    QString expected;   // the lines after it, each with its newline
};

struct ConsoleExample {
    int line = 0;   // of the opening fence, from 1
    std::vector<ConsoleCommand> commands;
    QString problem;   // output before the first "$ ", or a block never closed
};

std::vector<ConsoleExample> ParseConsoleExamples(const QString& markdown);

// Whether a program printed what the example shows. A time in the example,
// as talvenor-cli prints one ("2026-12-12 18:52:51", or "20261212-185251" in
// a state's name), stands for any time of the same form: the time a state
// is kept cannot be the one the document was written at. Anything else must
// be equal.
bool SameOutput(const QString& expected, const QString& actual);

// The examples of a manual page (the .EX blocks of its EXAMPLES section) as
// one bash script, in their order, with roff's escapes undone. A line that
// only a reader can run (changing into their own game folder,
// "cd /path/to/...", or opening their editor, "editor FILE") is left out.
QString ManPageExampleScript(const QString& roff);
