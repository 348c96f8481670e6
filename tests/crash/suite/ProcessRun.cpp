/*
 * Runs a program to its end with standard input from /dev/null and its output sent to stdout.txt
 * and stderr.txt in outputDir, then reads both files back into the result. RunProcess looks up a
 * bare program name with FindInPath, builds the environment with Environment, and turns both lists
 * into null-ended pointer arrays with Pointers before forking. The child makes itself a process
 * group leader, so one kill of the negated pid ends it and everything it started. The parent polls
 * waitpid every millisecond until the child ends or the deadline passes.
 */
#include "ProcessRun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace crash_test {

namespace {

// environ with each of extra replacing the variable of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** var = environ; *var; ++var) {
        const std::string entry = *var;
        // The name keeps its '=', so "PATH=" does not match an extra "PATHX=1".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || e.starts_with(name);
        if (!replaced)
            env.push_back(entry);
    }
    // Extras are appended after the kept entries, so each extra appears once even when it replaced
    // nothing.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The pointers point into strings, so they stay valid only while strings is neither changed nor
// destroyed.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}   // namespace

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProcessResult::Describe() const
{
    std::string text = !started   ? "did not start"
                       : timedOut ? "did not end in time"
                       : exited   ? "exit " + std::to_string(exitCode)
                                  : "killed by signal " + std::to_string(signal);
    if (!err.empty())
        text += "; stderr: " + err.substr(0, 400);
    return text;
}

fs::path FindInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // Using <= also checks the empty entry after a trailing ':'. For "/a::/b" it checks "/a/name",
    // then "name" relative to the working directory, then "/b/name".
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const fs::path& workDir, const fs::path& outputDir,
                         const std::vector<std::string>& extraEnv, int timeoutSeconds)
{
    ProcessResult result;
    std::vector<std::string> args = argv;
    // A name not found becomes an empty path, so execve fails and the child exits 127.
    if (!args.empty() && args[0].find('/') == std::string::npos)
        args[0] = FindInPath(args[0]).string();
    std::vector<std::string> env = Environment(extraEnv);
    // Both arrays are built before fork, so the child does not allocate.
    const std::vector<char*> argp = Pointers(args);
    const std::vector<char*> envp = Pointers(env);
    const fs::path outPath = outputDir / "stdout.txt";
    const fs::path errPath = outputDir / "stderr.txt";

    // Only async-signal-safe calls between fork and exec.
    const pid_t pid = ::fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        ::setpgid(0, 0);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        // The original descriptors close on exec, but the dup2 copies on 0 to 2 stay open. A setup
        // failure looks like the program exiting 127.
        if (out < 0 || err < 0 || in < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0
            || ::chdir(workDir.c_str()) != 0)
            ::_exit(127);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
    }
    result.started = true;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // A waitpid error returns with exited false and no output read.
        if (done < 0)
            return result;
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // Output is read even after a timeout kill, so a killed run still shows what it printed.
    result.out = ReadText(outPath);
    result.err = ReadText(errPath);
    return result;
}

}   // namespace crash_test
