#include "PausedRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace crash_test {

namespace {

// Long enough for a loaded machine to stop every thread; a run that takes
// longer is reported, not waited for.
constexpr auto kPatience = std::chrono::seconds(10);

const std::string kStopLine = " --- stopped by SIGSTOP ---";
const std::string kStopSignal = " --- SIGSTOP {";

std::string ThreadOf(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

// The threads strace saw stop, once for each time each stopped.
std::vector<std::string> StoppedThreads(const std::string& trace)
{
    std::vector<std::string> threads;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        if (line.ends_with(kStopLine))
            threads.push_back(ThreadOf(line));
    return threads;
}

// The call after which strace sent the SIGSTOP: the last of the thread that
// got it. (Any thread may be the first to tell that it stopped.)
std::string CallBeforeStop(const std::string& trace, const fs::path& folder)
{
    std::map<std::string, std::string> lastCall;   // by thread
    std::string call;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::string thread = ThreadOf(line);
        if (line.find(kStopSignal) != std::string::npos) {
            call = lastCall[thread];
            break;
        }
        // strace pads the thread's number with blanks to a fixed width.
        const std::size_t start = line.find_first_not_of(' ', thread.size());
        const std::string rest = start == std::string::npos ? std::string() : line.substr(start);
        if (!rest.starts_with("<...") && !rest.starts_with("---") && !rest.starts_with("+++"))
            lastCall[thread] = line;
    }
    std::vector<FaultPoint> points;
    if (FolderCalls(call, folder, points).empty() && !points.empty())
        return points.front().shown;
    return call.substr(0, 100) + " (outside the folder)";
}

// The process a thread belongs to; 0 when it is gone.
pid_t ProcessOf(const std::string& thread)
{
    std::ifstream status("/proc/" + thread + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Tgid:"))
            return static_cast<pid_t>(std::stol(line.substr(5)));
    return 0;
}

std::set<std::string> ThreadsOf(pid_t process)
{
    std::set<std::string> threads;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/task", ec))
        threads.insert(entry.path().filename().string());
    return threads;
}

// Lets a stopped process go on. Through a descriptor taken while it was
// surely alive (stopped), so that the signal cannot reach another process
// given the same number since; by number only where there is none.
class CStoppedProcess {
public:
    explicit CStoppedProcess(pid_t process)
        : m_process(process), m_fd(static_cast<int>(::syscall(SYS_pidfd_open, process, 0)))
    {
    }
    ~CStoppedProcess()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CStoppedProcess(const CStoppedProcess&) = delete;
    CStoppedProcess& operator=(const CStoppedProcess&) = delete;

    void Continue() const
    {
        if (m_fd >= 0)
            ::syscall(SYS_pidfd_send_signal, m_fd, SIGCONT, nullptr, 0);
        else
            ::kill(m_process, SIGCONT);
    }

private:
    pid_t m_process;
    int m_fd;
};

}   // namespace

PausedRun RunPausedAfter(const FaultPoint& point, const std::vector<std::string>& command, const fs::path& workDir,
                         const fs::path& folder, const std::function<void()>& whilePaused)
{
    const fs::path tracePath = workDir / "pause-trace.txt";
    const std::string inject = point.call + ":signal=SIGSTOP:when=" + std::to_string(point.number);
    std::vector<std::string> argv = {
        "strace", "-f", "-y", "-o", tracePath.string(), "-e", "trace=" + point.call, "-e", "inject=" + inject};
    argv.insert(argv.end(), command.begin(), command.end());
    fs::remove(tracePath);   // what an earlier run stopped at is not this one's

    PausedRun paused;
    std::atomic<bool> done{false};
    std::thread runner([&] {
        paused.run = RunProcess(argv, workDir, workDir, TracedEnvironment());
        done = true;
    });
    const auto pollPause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };

    // Until the process stops, or ends without getting there.
    std::string trace;
    std::vector<std::string> stopped;
    while (!done && stopped.empty()) {
        pollPause();
        trace = ReadText(tracePath);
        stopped = StoppedThreads(trace);
    }
    if (stopped.empty()) {
        runner.join();
        return paused;
    }

    const pid_t process = ProcessOf(stopped.front());
    if (process == 0) {
        paused.problem = "the stopped thread " + stopped.front() + " is gone";
    } else {
        const CStoppedProcess held(process);
        // Every thread stands still before the test acts: one may still be
        // finishing a call it was in when the first stopped.
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            const std::vector<std::string> now = StoppedThreads(trace);
            const std::set<std::string> stoppedSet(now.begin(), now.end());
            bool all = true;
            for (const std::string& thread : ThreadsOf(process))
                all = all && stoppedSet.contains(thread);
            if (all)
                break;
            if (done || std::chrono::steady_clock::now() > deadline) {
                paused.problem = "not every thread of the process stopped";
                break;
            }
            pollPause();
            trace = ReadText(tracePath);
        }
        paused.heldAfter = CallBeforeStop(trace, folder);
        if (paused.problem.empty())
            whilePaused();
        std::size_t handled = StoppedThreads(ReadText(tracePath)).size();
        held.Continue();
        // Later threads reaching the same call number stop it again.
        while (!done) {
            pollPause();
            if (const std::size_t count = StoppedThreads(ReadText(tracePath)).size(); count > handled) {
                handled = count;
                held.Continue();
            }
        }
    }
    runner.join();
    return paused;
}

}   // namespace crash_test
