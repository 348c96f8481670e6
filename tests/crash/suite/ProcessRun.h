// Runs a program to its end and keeps what it printed, for tests that must
// see how a process ended (exit status or the signal that killed it).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace crash_test {

namespace fs = std::filesystem;

struct ProcessResult {
    bool started = false;
    bool exited = false;   // ended by exit(); otherwise killed by signal
    int exitCode = -1;
    int signal = 0;
    bool timedOut = false;
    std::string out;
    std::string err;

    bool ExitedWith(int code) const { return exited && exitCode == code; }
    // "exit 1", "killed by signal 9", ... with the start of standard error.
    std::string Describe() const;
};

// Runs argv (argv[0] a path, or a name looked up in PATH) in workDir, with
// outputDir holding what it prints, and extraEnv ("NAME=value") set on top of
// this process's environment. A run that is not over after timeoutSeconds is
// killed with everything it started.
ProcessResult RunProcess(const std::vector<std::string>& argv, const fs::path& workDir, const fs::path& outputDir,
                         const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 30);

// A file's whole content; empty when it cannot be read.
std::string ReadText(const fs::path& path);

// The program's path found in PATH, or empty.
fs::path FindInPath(const std::string& name);

}   // namespace crash_test
