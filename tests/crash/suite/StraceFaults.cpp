#include "StraceFaults.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "ProcessRun.h"

namespace crash_test {

namespace {

// Calls that change the folder, or end a step of the save: a fault of
// either kind at each of them. Names for other architectures (renameat,
// linkat, unlinkat, ...) are listed too; strace skips what this one lacks.
const std::set<std::string> kChangingCalls = {"openat", "write",    "fsync",     "fdatasync", "close",
                                              "fchmod", "fchown",   "flock",     "link",      "linkat",
                                              "rename", "renameat", "renameat2", "unlink",    "unlinkat"};
// Calls that only look: a failure there takes other paths through the save
// (a save file that cannot be read, a folder that cannot be listed), but a
// kill there leaves the folder as a kill at the next changing call does.
const std::set<std::string> kLookingCalls = {"read",  "pread64", "getdents64", "newfstatat",
                                             "fstat", "lstat",   "stat",       "statx"};

// Calls that start a thread: traced only to tell a process's threads (the
// save flushes from several at once) from other processes.
const std::set<std::string> kThreadCalls = {"clone", "clone3"};

// Calls whose arguments carry data, which may quote a path: only their
// descriptor tells what they touch.
bool CarriesData(const std::string& call)
{
    return call == "read" || call == "write" || call == "pread64" || call == "pwrite64";
}

// "SV03D.E5S.0001.20261212-181900" -> "SV03D.E5S.0001.*": a state kept in
// the history is named by the time it was kept.
bool EndsWithTime(const std::string& path)
{
    constexpr std::size_t kTime = 15;   // YYYYMMDD-HHMMSS
    if (path.size() <= kTime || path[path.size() - kTime - 1] != '.' || path[path.size() - 7] != '-')
        return false;
    for (std::size_t i = path.size() - kTime; i < path.size(); ++i)
        if (i != path.size() - 7 && !std::isdigit(static_cast<unsigned char>(path[i])))
            return false;
    return true;
}

// ".SV03D.E5S.Ab3dE6gH9k.talvenor-new" -> ".SV03D.E5S.*.talvenor-new": the
// random part differs from run to run, as does the time in a history name.
std::string WithoutRandomPart(std::string path)
{
    if (EndsWithTime(path))
        return path.replace(path.size() - 15, 15, "*");
    const std::size_t suffix = path.find(".talvenor-");
    if (suffix == std::string::npos || suffix < 11 || path[suffix - 11] != '.')
        return path;
    for (std::size_t i = suffix - 10; i < suffix; ++i)
        if (!std::isalnum(static_cast<unsigned char>(path[i])))
            return path;
    return path.replace(suffix - 10, 10, "*");
}

// "rename("/tmp/g/.x.talvenor-new", "/tmp/g/x") = 0" -> "rename(DIR/.x.talvenor-new, DIR/x)";
// empty when no path argument or descriptor (as strace -y shows it) is in folder.
std::string ShowCall(const std::string& call, const std::string& folder)
{
    const std::size_t open = call.find('(');
    if (open == std::string::npos)
        return {};
    const std::string name = call.substr(0, open);
    const std::size_t end = call.rfind(") = ");
    std::string args = call.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
    if (CarriesData(name))
        args = args.substr(0, args.find(','));
    std::string shown;
    for (std::size_t at = args.find(folder); at != std::string::npos; at = args.find(folder, at + 1)) {
        // A path argument starts a quoted string; a descriptor's path follows '<'.
        if (at == 0 || (args[at - 1] != '"' && args[at - 1] != '<'))
            continue;
        const std::size_t stop = args.find_first_of("\">", at);
        const std::string path = args.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
        if (path != folder && !path.starts_with(folder + "/"))
            continue;
        shown += (shown.empty() ? "" : ", ") + ("DIR" + WithoutRandomPart(path.substr(folder.size())));
    }
    return shown.empty() ? std::string() : name + "(" + shown + ")";
}

// "1234 rest" -> {"1234", "rest"}; lines about signals and exits, and the
// second half of a call another process interrupted, give an empty rest.
std::pair<std::string, std::string> SplitLine(const std::string& line)
{
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
        ++digits;
    const std::size_t start = line.find_first_not_of(' ', digits);
    std::string rest = start == std::string::npos ? std::string() : line.substr(start);
    if (rest.starts_with("+++") || rest.starts_with("---") || rest.starts_with("<..."))
        rest.clear();
    return {line.substr(0, digits), rest};
}

std::string TraceList()
{
    std::string list;
    for (const auto* calls : {&kChangingCalls, &kLookingCalls, &kThreadCalls})
        for (const std::string& call : *calls)
            list += (list.empty() ? "?" : ",?") + call;
    return list;
}

}   // namespace

bool WorthInjecting(Fault fault, const std::string& call)
{
    return kChangingCalls.contains(call) || (fault == Fault::Error && kLookingCalls.contains(call));
}

std::vector<std::string> CountingStrace(const fs::path& traceFile)
{
    return {"strace", "-f", "-qq", "-y", "-o", traceFile.string(), "-e", "trace=" + TraceList()};
}

std::vector<std::string> InjectingStrace(const FaultPoint& point, Fault fault, const fs::path& traceFile)
{
    const std::string inject = point.call + (fault == Fault::Error ? ":error=EIO" : ":signal=SIGKILL")
                               + ":when=" + std::to_string(point.number);
    return {"strace",          "-f", "-qq", "-y", "-o", traceFile.string(), "-e", "trace=" + point.call, "-e",
            "inject=" + inject};
}

std::vector<std::string> TracedEnvironment()
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {"ASAN_OPTIONS=" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0"};
}

std::string FolderCalls(const std::string& trace, const fs::path& folder, std::vector<FaultPoint>& points)
{
    points.clear();
    std::map<std::pair<std::string, std::string>, int> counted;   // by thread and call
    std::set<std::pair<std::string, int>> listed;
    std::map<std::string, std::string> processOf;   // a thread's id -> its process's first thread
    std::set<std::string> startingThread;           // threads inside a clone that makes a thread
    std::set<std::string> touching;                 // threads that touched the folder
    std::set<std::string> processes;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::string pid = SplitLine(line).first;
        const std::string process = processOf.contains(pid) ? processOf[pid] : pid;
        // A clone's result may come on a line of its own ("<... clone3 resumed>
        // ... = 4321"), and the new thread's first calls before it: threads
        // are told from processes once the whole trace is read.
        if (line.find("clone") != std::string::npos) {
            if (line.find("CLONE_THREAD") != std::string::npos)
                startingThread.insert(pid);
            const std::size_t result = line.rfind(") = ");
            if (startingThread.contains(pid) && result != std::string::npos
                && std::isdigit(static_cast<unsigned char>(line[result + 4]))) {
                processOf[line.substr(result + 4, line.find_first_not_of("0123456789", result + 4) - result - 4)] =
                    process;
                startingThread.erase(pid);
            }
        }
        const std::string call = SplitLine(line).second;
        if (call.empty())
            continue;
        const std::string name = call.substr(0, call.find('('));
        if (kThreadCalls.contains(name))
            continue;
        // strace counts each thread's calls on their own: the same point in
        // several threads is one injection that hits them all at once.
        const int number = ++counted[{pid, name}];
        if (std::string shown = ShowCall(call, folder.string()); !shown.empty()) {
            if (listed.insert({name, number}).second) {
                points.push_back({name, number, std::move(shown), {}});
            } else {
                for (FaultPoint& point : points)
                    if (point.call == name && point.number == number && point.shown != shown)
                        point.alsoShown.insert(shown);
            }
            touching.insert(pid);
        }
    }
    for (const std::string& pid : touching)
        processes.insert(processOf.contains(pid) ? processOf[pid] : pid);
    if (points.empty())
        return "no system call touched " + folder.string();
    if (processes.size() > 1)   // strace counts calls per process: a point would hit several
        return "more than one process touched " + folder.string();
    return {};
}

std::string InjectedCall(const std::string& trace, Fault fault, const fs::path& folder, const FaultPoint& point)
{
    std::map<std::string, std::string> lastCall;   // by thread
    std::string first;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const auto [pid, call] = SplitLine(line);
        const bool hit = fault == Fault::Error ? line.find("(INJECTED)") != std::string::npos
                                               : line.find("+++ killed by SIGKILL") != std::string::npos;
        const std::string& injected = fault == Fault::Error ? call : lastCall[pid];
        // A kill ends every thread of the process, wherever each one was:
        // one of them must have been at the point.
        if (hit && !injected.empty()) {
            std::string shown = ShowCall(injected, folder.string());
            if (shown.empty())
                shown = injected.substr(0, 100) + " (outside the folder)";
            if (point.IsHit(shown))
                return point.shown;
            if (first.empty())
                first = shown;
        }
        if (!call.empty())
            lastCall[pid] = call;
    }
    return first;
}

std::string WhyNoStrace(const fs::path& program, const fs::path& workDir)
{
    if (FindInPath("strace").empty())
        return "strace is not installed";
    // The same run with and without a fault injected into its first write.
    const ProcessResult plain = RunProcess({program.string()}, workDir, workDir);
    const ProcessResult traced = RunProcess({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
                                             "inject=write:error=EIO:when=1", program.string()},
                                            workDir, workDir, TracedEnvironment());
    if (!plain.exited || !traced.ExitedWith(plain.exitCode) || !traced.err.empty())
        return "strace cannot trace and inject here (" + traced.Describe() + ")";
    return {};
}

}   // namespace crash_test
