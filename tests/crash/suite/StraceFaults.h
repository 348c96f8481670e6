// Fault injection by strace, with no hook in the program under test: which
// system calls of a run touch the game folder, and the command lines that
// make one of them fail or kill the process right before it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace crash_test {

namespace fs = std::filesystem;

enum class Fault {
    Error,   // the call fails with EIO, and the program goes on
    Kill,    // the process is killed with SIGKILL as it makes the call (the call is not made)
};

// One system call of a run, as strace counts it for injection.
struct FaultPoint {
    std::string call;    // strace's name for it ("rename", "openat", ...)
    int number = 0;      // which call of that name in its thread: 1 for the first
    std::string shown;   // its name and the folder's paths in it, e.g. "rename(DIR/.SV03D.E5S.*.talvenor-new,
                         // DIR/SV03D.E5S)"
    // The same point in other threads (strace counts each thread's calls on
    // their own, so one injection hits them all): a hit on any of them is a
    // hit on this point.
    std::set<std::string> alsoShown;
    bool IsHit(const std::string& injected) const { return injected == shown || alsoShown.contains(injected); }
};

// Whether injecting fault at a call of that name can show anything new.
bool WorthInjecting(Fault fault, const std::string& call);

// strace with its options, to put before a command: a run that records each
// system call of interest in traceFile, and a run that injects fault at the
// point, recording the calls of that name in traceFile.
std::vector<std::string> CountingStrace(const fs::path& traceFile);
std::vector<std::string> InjectingStrace(const FaultPoint& point, Fault fault, const fs::path& traceFile);

// The calls of a CountingStrace trace that name the folder or a file in it:
// the fault points. A fault anywhere else (the dynamic loader, locale files,
// a sanitizer's own calls, writing to standard output) would test the C
// library and Qt rather than the save, and make the runs slow and noisy.
// Empty, or why the trace cannot be used.
std::string FolderCalls(const std::string& trace, const fs::path& folder, std::vector<FaultPoint>& points);

// The call an InjectingStrace run hit: point.shown when it hit the point (in
// any of its threads), else what it hit instead; empty when the fault was
// never injected.
std::string InjectedCall(const std::string& trace, Fault fault, const fs::path& folder, const FaultPoint& point);

// What a program run under strace needs in its environment: LeakSanitizer
// examines the process with ptrace itself, which a traced process cannot.
std::vector<std::string> TracedEnvironment();

// Empty when strace is here and may trace and inject into program (run with
// no arguments in workDir); otherwise why the tests cannot run.
std::string WhyNoStrace(const fs::path& program, const fs::path& workDir);

}   // namespace crash_test
