// Game folders on a USB stick or a memory card are FAT or exFAT: no hard
// links, and some file systems do not know renameat2's flags either. Every
// command that writes must work there all the same, and leave what it leaves
// where links work: the same files, backups and history states, byte for
// byte, and nothing else. strace makes every link fail as such a file
// system does (EPERM), and renameat2 too (EINVAL) where the command uses it.
#include <gtest/gtest.h>

#include <set>

#include "SaveScenarios.h"

namespace {

using namespace crash_test;

// strace with its options: every link fails, and with noRenameFlags every renameat2.
std::vector<std::string> WithoutLinks(const fs::path& traceFile, bool noRenameFlags)
{
    const std::string traced = std::string("trace=link,linkat") + (noRenameFlags ? ",renameat2" : "");
    std::vector<std::string> strace = {
        "strace", "-f", "-qq", "-o", traceFile.string(), "-e", traced, "-e", "inject=link,linkat:error=EPERM"};
    if (noRenameFlags)
        strace.insert(strace.end(), {"-e", "inject=renameat2:error=EINVAL"});
    return strace;
}

bool Calls(const Baseline& baseline, const std::set<std::string>& calls)
{
    for (const FaultPoint& point : baseline.points)
        if (calls.contains(point.call))
            return true;
    return false;
}

class NoHardLinks : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (const std::string& whyNot = WhyNoTracing(); !whyNot.empty())
            GTEST_SKIP() << whyNot;
    }

    // The save on a fresh copy of the prepared folder, with no link working.
    static void Check(const Scenario& scenario, const Baseline& baseline, bool noRenameFlags)
    {
        model_test::CTempFolder run;
        const RunPaths paths = CopyPrepared(baseline, run.Path());
        const fs::path trace = paths.root / "trace.txt";
        const ProcessResult saved = RunTraced(WithoutLinks(trace, noRenameFlags), scenario.save(paths), paths);
        EXPECT_TRUE(saved.ExitedWith(0)) << saved.Describe();
        if (Calls(baseline, {"link", "linkat"})) {
            EXPECT_NE(ReadText(trace).find("(INJECTED)"), std::string::npos) << "no link was made to fail";
        }
        const FolderState now = ReadFolder(paths.game);
        EXPECT_EQ(DifferingNames(now, baseline.after), std::vector<std::string>{})
            << "not as where links work; left: " << Names(now) << "\n  where links work: " << Names(baseline.after);
        EXPECT_EQ(model_test::Leftovers(paths.game), std::vector<std::string>{});
    }
};

TEST_P(NoHardLinks, SameEndStateAsWithLinks)
{
    const Scenario& scenario = ScenarioNamed(GetParam());
    std::string problem;
    const Baseline* baseline = BaselineOf(scenario, problem);
    ASSERT_NE(baseline, nullptr) << problem;
    {
        SCOPED_TRACE("link and linkat fail with EPERM");
        Check(scenario, *baseline, false);
    }
    if (Calls(*baseline, {"renameat2"})) {
        SCOPED_TRACE("link and linkat fail with EPERM, renameat2 with EINVAL");
        Check(scenario, *baseline, true);
    }
}

// Every command that writes: a file edited, imported, its backup restored
// (also where the file is missing), a state of the history restored, and the
// editor's save of a battle (three files together).
INSTANTIATE_TEST_SUITE_P(Saves, NoHardLinks,
                         ::testing::Values("CliSet", "CliImport", "CliRestore", "CliRestoreMissing",
                                           "CliRestoreFirstState", "BattleSave"),
                         [](const auto& info) { return std::string(info.param); });

}   // namespace
