// A command held still right after one of its system calls, so that a test
// can act at exactly that moment (another program writing the files the
// command is saving), and then let it go on. strace stops it: no hook in the
// program and no guessing at timing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProcessRun.h"
#include "StraceFaults.h"

namespace crash_test {

namespace fs = std::filesystem;

struct PausedRun {
    ProcessResult run;
    // The call it was held after, shown as FaultPoint::shown (or the start
    // of strace's line for a call outside the folder); empty when the
    // command never got there, and whilePaused was not called.
    std::string heldAfter;
    std::string problem;   // why holding or releasing it went wrong; empty when it did not
};

// Runs command under strace in workDir and holds every thread of it still
// once the point's call has returned (a SIGSTOP that strace sends as the call
// is made takes effect when it returns); then calls whilePaused and lets it
// go on. strace counts calls per thread: when a later thread reaches the
// same number, the process stops again and is let go at once.
PausedRun RunPausedAfter(const FaultPoint& point, const std::vector<std::string>& command, const fs::path& workDir,
                         const fs::path& folder, const std::function<void()>& whilePaused);

}   // namespace crash_test
