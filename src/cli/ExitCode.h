// The tool's exit codes, which scripts rely on.
#pragma once

enum ExitCode : int {
    kExitOk = 0,
    kExitFileError = 1,   // a file cannot be read or written; the save file is untouched
    kExitBadInput = 2,    // usage, malformed JSON, unknown key, wrong type, value out of range, a bad --from
    kExitDifferent = 3,   // diff: the two files differ
    kExitFindings = 3,    // check: a value the editor would never store or the game does not accept
};
