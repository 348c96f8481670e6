// A save whose rename of a file fails, and a save killed at that very
// rename, end alike. The failing commit undoes the save itself; after the
// kill, the next run undoes it from the journal; both take the one roll-back
// (model/SaveSteps.h), and both leave every file as before the save, byte
// for byte. The one difference is by design: the killed save had kept the
// files' previous contents in the history on the disk before its first
// rename, and they stay there, while a commit that undoes itself whole
// drops them again.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <signal.h>

#include "SaveScenarios.h"

namespace {

using namespace crash_test;

const std::string kJournal = ".talvenor-journal";
const std::string kHistory = "talvenor-backups/";

struct RenameCase {
    const char* name;
    const char* file;                         // whose rename fails, or where the save is killed
    std::vector<std::string> renamedBefore;   // holding their new content by then, in the save's order
    std::size_t failingPutBacks;              // renames of the commit's own roll-back that fail too
};

void PrintTo(const RenameCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The battle save's rename of file's new content over it.
const FaultPoint* RenameOf(const Baseline& baseline, const std::string& file)
{
    for (const FaultPoint& point : baseline.points)
        if (point.call.starts_with("rename")
            && point.shown.ends_with("(DIR/." + file + ".*.talvenor-new, DIR/" + file + ")"))
            return &point;
    return nullptr;
}

// strace failing the point's call with EIO, and the count - 1 calls of that name after it.
std::vector<std::string> FailingFrom(const FaultPoint& point, std::size_t count, const fs::path& traceFile)
{
    const std::string last = std::to_string(point.number + static_cast<int>(count) - 1);
    return {"strace", "-f",
            "-qq",    "-y",
            "-o",     traceFile.string(),
            "-e",     "trace=" + point.call,
            "-e",     "inject=" + point.call + ":error=EIO:when=" + std::to_string(point.number) + ".." + last};
}

// What the next run says it did: the driver's recovery, on standard output.
std::string UndoneNotice(const RunPaths& paths, const std::vector<std::string>& putBack)
{
    if (putBack.empty())
        return "";
    return "A save in " + paths.game.string()
           + " was interrupted before it was done (the program writing it "
             "stopped or the computer went off). It has now been undone; these files are back as they were "
             "before it: "
           + Join(putBack) + ".\n";
}

class FailedOrKilledRename : public ::testing::TestWithParam<RenameCase> {
protected:
    void SetUp() override
    {
        if (const std::string& whyNot = WhyNoTracing(); !whyNot.empty())
            GTEST_SKIP() << whyNot;
    }
};

TEST_P(FailedOrKilledRename, BothLeaveTheFolderAsBeforeTheSave)
{
    const RenameCase& c = GetParam();
    const Scenario& scenario = ScenarioNamed("BattleSave");
    std::string problem;
    const Baseline* baseline = BaselineOf(scenario, problem);
    ASSERT_NE(baseline, nullptr) << problem;
    const FaultPoint* point = RenameOf(*baseline, c.file);
    ASSERT_NE(point, nullptr) << "the battle save renames no new content over " << c.file;
    // The states the save keeps in the history, each what its file held before it.
    std::vector<std::string> states;
    for (const std::string& name : DifferingNames(baseline->before, baseline->after))
        if (name.starts_with(kHistory))
            states.push_back(name);
    ASSERT_EQ(states.size(), 3u) << Names(baseline->after);

    // The rename fails: the commit puts back what it replaced, the last file
    // first; what it cannot put back, the next run does.
    const auto firstStuck = c.renamedBefore.end() - static_cast<std::ptrdiff_t>(c.failingPutBacks);
    const std::vector<std::string> stuck(firstStuck, c.renamedBefore.end());
    model_test::CTempFolder failedRun;
    const RunPaths failed = CopyPrepared(*baseline, failedRun.Path());
    const fs::path failedTrace = failed.root / "trace.txt";
    const ProcessResult save =
        RunTraced(FailingFrom(*point, 1 + c.failingPutBacks, failedTrace), scenario.save(failed), failed);
    ASSERT_EQ(InjectedCall(ReadText(failedTrace), Fault::Error, failed.game, *point), point->shown);
    EXPECT_TRUE(save.ExitedWith(1)) << save.Describe();
    std::string expectedError =
        "Cannot write " + (failed.game / c.file).string() + ": cannot replace the file (Input/output error).";
    if (!stuck.empty()) {
        std::vector<std::string> shown;
        for (auto it = stuck.rbegin(); it != stuck.rend(); ++it)
            shown.push_back((failed.game / *it).string() + " (Input/output error)");
        expectedError += " These files could not be put back yet: " + Join(shown)
                         + "; they are put back the next time Talvenor writes in this folder.";
    } else {
        expectedError +=
            c.renamedBefore.empty() ? " No file was changed." : " Every file written was put back as it was.";
    }
    EXPECT_EQ(save.err, expectedError + "\n");
    const FolderState afterSave = ReadFolder(failed.game);
    if (stuck.empty()) {
        EXPECT_EQ(DifferingNames(afterSave, baseline->before), std::vector<std::string>{})
            << "the commit that failed did not leave the folder as before it: " << Names(afterSave);
    } else {
        EXPECT_TRUE(afterSave.contains(kJournal)) << "the journal stays while a file is not back";
    }
    const ProcessResult afterFailure = RunProcess(scenario.nextRun(failed), failed.root, failed.root);
    EXPECT_TRUE(afterFailure.ExitedWith(0)) << afterFailure.Describe();
    EXPECT_EQ(afterFailure.out, UndoneNotice(failed, stuck));

    // Killed at the same rename: the next run finds the journal, and the files
    // renamed before with their new content, and undoes the save.
    model_test::CTempFolder killedRun;
    const RunPaths killed = CopyPrepared(*baseline, killedRun.Path());
    const fs::path killedTrace = killed.root / "trace.txt";
    const ProcessResult crash =
        RunTraced(InjectingStrace(*point, Fault::Kill, killedTrace), scenario.save(killed), killed);
    ASSERT_EQ(InjectedCall(ReadText(killedTrace), Fault::Kill, killed.game, *point), point->shown);
    ASSERT_EQ(crash.signal, SIGKILL) << crash.Describe();
    const FolderState left = ReadFolder(killed.game);
    EXPECT_TRUE(left.contains(kJournal)) << Names(left);
    for (const std::string& file : c.renamedBefore)
        EXPECT_TRUE(left.contains(file) && left.at(file) == baseline->after.at(file))
            << file << " does not hold its new content when the save is killed";
    const ProcessResult afterKill = RunProcess(scenario.nextRun(killed), killed.root, killed.root);
    EXPECT_TRUE(afterKill.ExitedWith(0)) << afterKill.Describe();
    EXPECT_EQ(afterKill.out, UndoneNotice(killed, c.renamedBefore));

    // Both as before the save, and the same byte for byte, but for the
    // history states that a save that got as far as its renames keeps.
    const FolderState failedEnd = ReadFolder(failed.game);
    const FolderState killedEnd = ReadFolder(killed.game);
    EXPECT_EQ(Mismatch(failedEnd, baseline->before, baseline->before), "");
    EXPECT_EQ(Mismatch(killedEnd, baseline->before, baseline->before), "");
    EXPECT_EQ(DifferingNames(failedEnd, killedEnd), stuck.empty() ? states : std::vector<std::string>{})
        << "after the failure: " << Names(failedEnd) << "\n  after the kill: " << Names(killedEnd);
    EXPECT_EQ(DifferingNames(killedEnd, baseline->before), states);
}

// The battle save renames the slot, the battle file and the common file in
// that order: killed or failed at the first, nothing is replaced yet; at the
// third, two files are.
INSTANTIATE_TEST_SUITE_P(Saves, FailedOrKilledRename,
                         ::testing::Values(RenameCase{"FirstFile", "SV02D.E5S", {}, 0},
                                           RenameCase{"SecondFile", "SV02S.E5S", {"SV02D.E5S"}, 0},
                                           RenameCase{"ThirdFile", "SVCMN.E5S", {"SV02D.E5S", "SV02S.E5S"}, 0},
                                           // The roll-back's first put-back fails too: the commit
                                           // leaves it to the next run, as after a kill.
                                           RenameCase{
                                               "ThirdFileAndAPutBack", "SVCMN.E5S", {"SV02D.E5S", "SV02S.E5S"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
