// A save that fails or is killed at any system call touching the game folder
// leaves, once the next run has put it right, every file as it was or every
// file as the save wrote it, byte for byte, with nothing else left in the
// folder; the save's exit status tells which, and the next run says so when
// it finished or undid something. Faults come from strace, so the programs
// tested are the ones players run, with no hook in them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include <signal.h>

#include "ProcessRun.h"
#include "SaveScenarios.h"

namespace crash_test {

// How gtest shows a fault in the names of the tests.
void PrintTo(Fault fault, std::ostream* os)
{
    *os << (fault == Fault::Error ? "EIO" : "SIGKILL");
}

}   // namespace crash_test

namespace {

using namespace crash_test;

const char* const kJournal = ".talvenor-journal";

class CrashConsistency : public ::testing::TestWithParam<std::tuple<std::size_t, Fault>> {
protected:
    void SetUp() override
    {
        if (const std::string& whyNot = WhyNoTracing(); !whyNot.empty())
            GTEST_SKIP() << whyNot;
    }

    // Injects the fault at the point in a fresh copy of the prepared folder,
    // runs the next run, and checks what they leave.
    void Check(const Scenario& scenario, const Baseline& baseline, const FaultPoint& point, Fault fault) const;
};

void CrashConsistency::Check(const Scenario& scenario, const Baseline& baseline, const FaultPoint& point,
                             Fault fault) const
{
    // On a loaded machine a run now and then makes its calls in another
    // order than the listing run did, and the fault lands on another call;
    // the point is tried again on a fresh copy before that counts as a miss.
    constexpr int kAttempts = 3;
    std::unique_ptr<model_test::CTempFolder> run;
    RunPaths paths;
    ProcessResult faulted;
    std::string hit;
    for (int attempt = 0; attempt < kAttempts && hit != point.shown; ++attempt) {
        run = std::make_unique<model_test::CTempFolder>();
        paths = CopyPrepared(baseline, run->Path());
        const fs::path trace = paths.root / "trace.txt";
        faulted = RunTraced(InjectingStrace(point, fault, trace), scenario.Faulted(paths), paths);
        hit = InjectedCall(ReadText(trace), fault, paths.game, point);
    }
    // Without this, a point that missed would pass without testing anything.
    ASSERT_EQ(hit, point.shown) << "the fault was meant for this call; the faulted run " << faulted.Describe();
    if (fault == Fault::Kill) {
        ASSERT_EQ(faulted.signal, SIGKILL) << faulted.Describe();
    } else {
        ASSERT_TRUE(faulted.ExitedWith(0) || faulted.ExitedWith(1))
            << "a failing system call must be reported, not crash the program: " << faulted.Describe();
    }
    const FolderState left = ReadFolder(paths.game);

    const ProcessResult next = RunProcess(scenario.nextRun(paths), paths.root, paths.root);
    EXPECT_TRUE(next.ExitedWith(0)) << "the next run: " << next.Describe();
    const FolderState now = ReadFolder(paths.game);
    const std::string notOld = Mismatch(now, baseline.before, baseline.before);
    const std::string notNew = Mismatch(now, baseline.after, baseline.before);
    const bool allOld = notOld.empty();
    const bool allNew = notNew.empty();
    EXPECT_TRUE(allOld || allNew) << "after the next run the folder is neither as before the save nor as after it."
                                  << "\n  the faulted run: " << faulted.Describe() << "\n  it left: " << Names(left)
                                  << "\n  against before: " << notOld << "\n  against after: " << notNew;

    // A recovery always ends with 0: what it did, it tells in words.
    if (!scenario.interruption && faulted.ExitedWith(0)) {
        EXPECT_TRUE(allNew) << "the save said it was done, but the next run left the files as before";
        // Done means done: the new content is in place already, not only once the next run has been.
        for (const std::string& name : DifferingNames(baseline.before, baseline.after)) {
            if (!name.ends_with(".bak")) {
                EXPECT_TRUE(left.contains(name) && left.at(name) == baseline.after.at(name))
                    << name << " does not hold its new content when the save says it is done";
            }
        }
    }
    if (!scenario.interruption && faulted.ExitedWith(1)) {
        EXPECT_TRUE(allOld) << "the save said it failed, but its files hold the new content";
        EXPECT_FALSE(faulted.err.empty()) << "the save failed without saying why";
    }

    // The next run put something right when it changed a file of the save
    // (not a leftover of it), or finished a save the journal describes.
    bool putRight = left.contains(kJournal) && allNew;
    for (const std::string& name : DifferingNames(left, now))
        putRight = putRight || baseline.before.contains(name) || baseline.after.contains(name);
    const std::string& notice = scenario.noticeOnStdout ? next.out : next.err;
    if (putRight) {
        EXPECT_FALSE(notice.empty()) << "the next run put the save right without a word; the faulted run left: "
                                     << Names(left);
    } else {
        EXPECT_TRUE(notice.empty()) << "the next run had nothing to put right, yet says: " << notice;
    }
}

TEST_P(CrashConsistency, EveryFaultLeavesTheFilesAllOldOrAllNew)
{
    const auto [index, fault] = GetParam();
    const Scenario& scenario = Scenarios()[index];
    std::string problem;
    const Baseline* baseline = BaselineOf(scenario, problem);
    ASSERT_NE(baseline, nullptr) << problem;

    const auto start = std::chrono::steady_clock::now();
    int injected = 0;
    for (const FaultPoint& point : baseline->points) {
        if (!WorthInjecting(fault, point.call))
            continue;
        ++injected;
        SCOPED_TRACE(point.call + " #" + std::to_string(point.number) + ": " + point.shown);
        Check(scenario, *baseline, point, fault);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%d fault points of %zu calls in %.1f s\n", injected, baseline->points.size(), took.count());
    EXPECT_GT(injected, 0);
}

std::string NameOf(const ::testing::TestParamInfo<std::tuple<std::size_t, Fault>>& info)
{
    return std::string(Scenarios()[std::get<0>(info.param)].name)
           + (std::get<1>(info.param) == Fault::Error ? "FailingCall" : "KilledAtCall");
}

INSTANTIATE_TEST_SUITE_P(Saves, CrashConsistency,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Scenarios().size()),
                                            ::testing::Values(Fault::Error, Fault::Kill)),
                         NameOf);

}   // namespace
