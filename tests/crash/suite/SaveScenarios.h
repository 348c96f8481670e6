// The saves the crash tests interrupt, and what each does when nothing
// interrupts it: the folder before and after, and its system calls that
// touch the game folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "FolderState.h"
#include "StraceFaults.h"
#include "model/ModelTestSupport.h"

namespace crash_test {

// A run's scratch folder (outside the game folder: traces, output, JSON)
// and the copy of the game folder in it.
struct RunPaths {
    fs::path root;
    fs::path game;
};

struct Scenario {
    const char* name;
    // Readies a fresh copy of the demo folder for the command; may be null.
    void (*prepare)(const RunPaths&);
    // The command that saves, and the run after it, which must put right
    // whatever the save left half done.
    std::vector<std::string> (*command)(const RunPaths&);
    std::vector<std::string> (*nextRun)(const RunPaths&);
    // Where the next run tells what it put right: standard output or error.
    bool noticeOnStdout;
};

const std::vector<Scenario>& Scenarios();

struct Baseline {
    model_test::CTempFolder prepared;   // root of a prepared run, the save not yet made
    FolderState before;
    FolderState after;                // once the save is done
    std::vector<FaultPoint> points;   // the save's calls that touch the game folder
};

// The scenario's baseline, made on first use; null with the reason when the
// save does not even work without a fault.
const Baseline* BaselineOf(const Scenario& scenario, std::string& problem);

// A fresh copy of the prepared folder under root (absolute, links resolved:
// strace shows paths that way).
RunPaths CopyPrepared(const Baseline& baseline, const fs::path& root);

} // namespace crash_test
