// The saves the crash tests interrupt, and what each does when nothing
// interrupts it: the folder before and after, and the system calls that
// touch the game folder of the run the faults go into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FolderState.h"
#include "ProcessRun.h"
#include "StraceFaults.h"
#include "model/ModelTestSupport.h"

namespace crash_test {

// A run's scratch folder (outside the game folder: traces, output, JSON)
// and the copy of the game folder in it.
struct RunPaths {
    fs::path root;
    fs::path game;
};

// Where a save is killed before its recovery is put to the test.
struct Interruption {
    FaultPoint at;
    bool finished;   // the recovery finishes the save; otherwise it undoes it
};

struct Scenario {
    const char* name;
    // Readies a fresh copy of the demo folder for the save; may be null.
    void (*prepare)(const RunPaths&);
    // The command that saves, and the run after it, which must put right
    // whatever the save left half done.
    std::vector<std::string> (*save)(const RunPaths&);
    std::vector<std::string> (*nextRun)(const RunPaths&);
    // Where the next run tells what it put right: standard output or error.
    bool noticeOnStdout;
    // Without one, the faults go into the save; with one, into the first
    // run after the save was killed there.
    std::optional<Interruption> interruption;

    std::vector<std::string> Faulted(const RunPaths& paths) const
    {
        return interruption ? nextRun(paths) : save(paths);
    }
};

const std::vector<Scenario>& Scenarios();

// One of Scenarios(), or of the saves only other tests put to the test (a
// game writing the file meanwhile, a file system without hard links): CliSet,
// CliSetForced, CliRestoreMissing (FILE.bak restored where FILE is missing),
// CliRestoreFirstState (restore --from 1). Throws for an unknown name.
const Scenario& ScenarioNamed(const std::string& name);

struct Baseline {
    model_test::CTempFolder prepared;   // root of a run, ready for the faulted command
    FolderState before;                 // the game folder before the save
    FolderState after;                  // once the save is done
    std::vector<FaultPoint> points;     // the faulted command's calls that touch the game folder
};

// The scenario's baseline, made on first use; null with the reason when the
// scenario does not even work without a fault.
const Baseline* BaselineOf(const Scenario& scenario, std::string& problem);

// A fresh copy of the prepared folder under root (absolute, links resolved:
// strace shows paths that way).
RunPaths CopyPrepared(const Baseline& baseline, const fs::path& root);

// Why the saves cannot be traced here (no strace, or no tracing allowed),
// found out once; empty when they can. Each suite skips with it.
const std::string& WhyNoTracing();

// Runs command under strace (given with its options) in paths.root.
ProcessResult RunTraced(std::vector<std::string> strace, const std::vector<std::string>& command,
                        const RunPaths& paths);

}   // namespace crash_test
