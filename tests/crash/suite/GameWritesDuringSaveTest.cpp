// The game saves whenever the player asks, also while Talvenor is writing the
// same file, and it writes in place: the same file opened, truncated and
// written. Whenever that happens during our write, what the game wrote must
// survive. Without --force the file ends with the game's bytes: either our
// write was refused (exit 1, every file of the save as the game left it) or
// the game wrote after our new file was in place, and so into it. With
// --force our edit may win, but then the game's bytes are both NAME.bak and a
// state in the history. The moments are every flush, link and rename of the
// commit, where strace holds the program still; the game writes then.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "PausedRun.h"
#include "SaveScenarios.h"
#include "model/FileLayout.h"

namespace {

using namespace crash_test;
using model_test::Bytes;

const std::string kHistory = "talvenor-backups/";
// The marks of the game's write during the save, and of its next save.
constexpr std::int32_t kGameSave = 777000;
constexpr std::int32_t kNextGameSave = 888000;
// The system calls at which the commit's steps end: every one is a moment
// at which a writer beside it may get in.
const std::set<std::string> kCommitCalls = {"fsync", "fdatasync", "rename", "renameat", "renameat2", "link", "linkat"};

void PutInt32(Bytes& bytes, std::int64_t offset, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(static_cast<std::size_t>(offset + i)) =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

std::int32_t GetInt32(const Bytes& bytes, std::int64_t offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{bytes.at(static_cast<std::size_t>(offset + i))} << (8 * i);
    return static_cast<std::int32_t>(value);
}

bool IsSlotFile(const std::string& name)
{
    return name.size() == 9 && name.ends_with("D.E5S");
}

// What the game saves over a file, marked: a slot with the mark as its
// money, another file with its last byte changed by the mark's. Either tells
// the game's bytes apart from the file's earlier content, from what the save
// writes, and from a game save with another mark.
Bytes GameVersion(const std::string& name, Bytes bytes, std::int32_t mark)
{
    if (IsSlotFile(name))
        PutInt32(bytes, file_layout::kMoneyOffset, mark);
    else
        bytes.back() ^= static_cast<std::uint8_t>(mark);
    return bytes;
}

// The way the game writes: the file itself opened, emptied and written.
std::string WriteInPlace(const fs::path& path, const Bytes& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "the game cannot open " + path.string();
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written ? std::string() : "the game cannot write " + path.string();
}

struct RaceCase {
    const char* name;
    const char* scenario;     // ScenarioNamed()
    const char* gameWrites;   // the file the game rewrites meanwhile
    bool forced;              // ChangedFiles::Overwrite
};

void PrintTo(const RaceCase& c, std::ostream* os)
{
    *os << c.name;
}

// What the folder may hold after a race: the states a save nothing disturbed
// starts and ends with, and what the game wrote over one file.
struct States {
    const Baseline& baseline;
    std::string written;   // the file the game wrote
    Bytes game;            // what the game wrote there

    std::string Describe(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        if (name == written && bytes == game)
            return "the game's bytes";
        if (baseline.before.contains(name) && bytes == baseline.before.at(name))
            return "its bytes from before the save";
        if (baseline.after.contains(name) && bytes == baseline.after.at(name))
            return "the save's bytes";
        return "other bytes";
    }

    // The file a state in the history keeps: "talvenor-backups/SV03D.E5S.0001" -> "SV03D.E5S".
    static std::string KeptFile(const std::string& name)
    {
        const std::string kept = name.substr(kHistory.size());
        return kept.substr(0, kept.rfind('.'));
    }

    // Whether the history holds a state of file with these bytes.
    static bool HistoryHolds(const FolderState& now, const std::string& file, const Bytes& bytes)
    {
        for (const auto& [name, kept] : now)
            if (name.starts_with(kHistory) && KeptFile(name) == file && kept == bytes)
                return true;
        return false;
    }
};

// The files the save changes: its group.
std::vector<std::string> GroupOf(const Baseline& baseline)
{
    std::vector<std::string> group;
    for (const std::string& name : DifferingNames(baseline.before, baseline.after))
        if (!name.ends_with(".bak") && !name.starts_with(kHistory))
            group.push_back(name);
    return group;
}

// Empty when the folder is in a state the race may leave; otherwise why not.
std::string Verdict(const RaceCase& c, const States& states, const ProcessResult& run, const FolderState& now)
{
    const Baseline& baseline = states.baseline;
    std::string wrong;
    const auto note = [&](const std::string& what) { wrong += "\n    " + what; };
    const auto holds = [&](const std::string& name, const Bytes& bytes) {
        return now.contains(name) && now.at(name) == bytes;
    };
    // What name holds, told as one of the states of file (a backup holds one of its file's).
    const auto shown = [&](const std::string& name, const std::string& file) {
        return now.contains(name) ? states.Describe(file, now.at(name)) : std::string("nothing");
    };

    // Refused: with --force too, as long as nothing is lost.
    const bool written = run.ExitedWith(0);
    if (!written && !run.ExitedWith(1))
        note("the save ended " + run.Describe());
    if (run.ExitedWith(1) && !c.forced && run.err.find("another program") == std::string::npos)
        note("the save was refused without saying another program wrote the file: " + run.Describe());

    const std::vector<std::string> group = GroupOf(baseline);
    std::set<std::string> checked;
    for (const std::string& file : group) {
        const std::string backup = file + ".bak";
        checked.insert({file, backup});
        const Bytes& before = baseline.before.at(file);
        if (file == states.written) {
            // Overwritten as asked, with what the game wrote kept.
            const bool overwritten = written && c.forced && holds(file, baseline.after.at(file))
                                     && holds(backup, states.game) && States::HistoryHolds(now, file, states.game);
            if (!holds(file, states.game) && !overwritten)
                note("the game's write is lost: " + file + " holds " + shown(file, file) + ", " + backup + " holds "
                     + shown(backup, file)
                     + (States::HistoryHolds(now, file, states.game) ? "" : ", the history lacks it"));
        } else if (!holds(file, written ? baseline.after.at(file) : before)) {
            note(file + " holds " + shown(file, file) + " after the save " + (written ? "was written" : "was refused"));
        }
        // What a written file held before is its backup (the first write of the run).
        if (written && !holds(backup, before) && !(file == states.written && holds(backup, states.game)))
            note(backup + " holds " + shown(backup, file));
        if (!written && now.contains(backup))
            note("a refused save left " + backup);
        if (written && !States::HistoryHolds(now, file, before) && !States::HistoryHolds(now, file, states.game))
            note("the history keeps no state of " + file + " from before the save");
    }

    for (const auto& [name, bytes] : now) {
        if (name.starts_with(".") || name.find("/.") != std::string::npos)
            note("left behind: " + name);
        else if (name.starts_with(kHistory)) {
            const std::string file = States::KeptFile(name);
            const bool fromBefore = baseline.before.contains(file) && bytes == baseline.before.at(file);
            if (!fromBefore && !(file == states.written && bytes == states.game))
                note("the history holds " + states.Describe(file, bytes) + " as " + name);
        } else if (!checked.contains(name) && (!baseline.before.contains(name) || baseline.before.at(name) != bytes))
            note(name + " should not have changed");
    }
    return wrong;
}

class GameWritesDuringSave : public ::testing::TestWithParam<RaceCase> {
protected:
    void SetUp() override
    {
        if (const std::string& whyNot = WhyNoTracing(); !whyNot.empty())
            GTEST_SKIP() << whyNot;
    }
};

// Holds the save still after the point's call, lets the game write, and
// judges the end. Empty when all is well.
std::string RaceAt(const RaceCase& c, const Scenario& scenario, const States& states, const FaultPoint& point)
{
    model_test::CTempFolder run;
    const RunPaths paths = CopyPrepared(states.baseline, run.Path());
    std::string gameProblem;
    const PausedRun paused = RunPausedAfter(point, scenario.save(paths), paths.root, paths.game, [&] {
        gameProblem = WriteInPlace(paths.game / states.written, states.game);
    });
    if (!paused.problem.empty() || !gameProblem.empty())
        return paused.problem + gameProblem;
    if (paused.heldAfter.empty())
        return "the save never made this call: " + paused.run.Describe();
    if (paused.heldAfter.ends_with("(outside the folder)"))
        return "the save was held after another call than listed: " + paused.heldAfter;
    std::string wrong = Verdict(c, states, paused.run, ReadFolder(paths.game));

    // The game's next saves must change nothing but the files themselves: a
    // backup or a state in the history that is still the file (a second name
    // for it) would change with them.
    const FolderState left = ReadFolder(paths.game);
    const std::vector<std::string> group = GroupOf(states.baseline);
    for (const std::string& file : group)
        if (left.contains(file))
            WriteInPlace(paths.game / file, GameVersion(file, left.at(file), kNextGameSave));
    for (const std::string& name : DifferingNames(left, ReadFolder(paths.game)))
        if (std::find(group.begin(), group.end(), name) == group.end())
            wrong += "\n    the game's next save changed " + name + " too";
    return wrong.empty() ? wrong
                         : "held after " + paused.heldAfter + ", the game wrote " + states.written + "; the save ended "
                               + paused.run.Describe() + ":" + wrong;
}

TEST_P(GameWritesDuringSave, AtEveryStepOfTheCommitTheGamesWriteSurvives)
{
    const RaceCase& c = GetParam();
    const Scenario& scenario = ScenarioNamed(c.scenario);
    std::string problem;
    const Baseline* baseline = BaselineOf(scenario, problem);
    ASSERT_NE(baseline, nullptr) << problem;
    const States states{*baseline, c.gameWrites,
                        GameVersion(c.gameWrites, baseline->before.at(c.gameWrites), kGameSave)};
    ASSERT_NE(states.game, baseline->before.at(c.gameWrites));
    ASSERT_NE(states.game, baseline->after.at(c.gameWrites)) << "the game must write what the save does not";

    std::vector<FaultPoint> points;
    for (const FaultPoint& point : baseline->points)
        if (kCommitCalls.contains(point.call))
            points.push_back(point);
    ASSERT_FALSE(points.empty());

    // Two at a time: each run mostly waits for its flushes.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> verdicts(points.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < points.size(); i = next++)
            verdicts[i] = RaceAt(c, scenario, states, points[i]);
    };
    std::thread helper(work);
    work();
    helper.join();
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(verdicts[i], "") << points[i].call << " #" << points[i].number << ": " << points[i].shown;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%zu moments in %.1f s\n", points.size(), took.count());
}

INSTANTIATE_TEST_SUITE_P(Saves, GameWritesDuringSave,
                         ::testing::Values(RaceCase{"CliSet", "CliSet", "SV03D.E5S", false},
                                           RaceCase{"CliSetForced", "CliSetForced", "SV03D.E5S", true},
                                           RaceCase{"BattleSaveGameWritesSlot", "BattleSave", "SV02D.E5S", false},
                                           RaceCase{"BattleSaveGameWritesCommon", "BattleSave", "SVCMN.E5S", false},
                                           RaceCase{"BattleSaveForcedGameWritesBattle", "BattleSaveForced", "SV02S.E5S",
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game and `set` in two loops side by side, with no one holding either
// still: each game write puts its own number into the money (which set does
// not touch), and just before the next write the game reads it back; any
// other number there means a set put an older file over the game's write.
// The game writes in bursts with quiet gaps about as long as a set takes, so
// that sets get past their check of the file and the game writes while they
// replace it: writing all the time, the game would only ever be refused.
TEST(GameWritesBesideSetLoop, NoGameWriteIsLost)
{
    constexpr int kGameWrites = 600;
    constexpr int kBurst = 10;
    // Where a set is slow (a sanitizer build), fewer writes, to keep the test short.
    constexpr auto kLongest = std::chrono::seconds(10);
    const std::string slot = "SV03D.E5S";
    model_test::CTempFolder root;
    const fs::path game = fs::canonical(root.Path()) / "game";
    const fs::path setOutput = fs::canonical(root.Path()) / "set";
    fs::create_directories(game);
    fs::create_directories(setOutput);
    model_test::CopyFixture(game);
    const Bytes original = model_test::ReadBytes(game / slot);
    // A set, and how long it took.
    const auto runSet = [&](int count, std::int64_t& micros) {
        const auto setStart = std::chrono::steady_clock::now();
        const ProcessResult set = RunProcess({TALVENOR_BIN_DIR "/talvenor-cli", "set", (game / slot).string(),
                                              "consumables[0]=" + std::to_string(count % 99 + 1)},
                                             root.Path(), setOutput);
        micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - setStart).count();
        return set;
    };
    std::int64_t firstSet = 0;
    ASSERT_TRUE(runSet(0, firstSet).ExitedWith(0));

    std::atomic<bool> gameDone{false};
    std::atomic<std::int64_t> setTakes{firstSet};   // the latest set's time: the machine's load changes
    int sets = 0;
    int written = 0;
    std::string setProblem;
    std::thread setLoop([&] {
        while (!gameDone) {
            std::int64_t micros = 0;
            const ProcessResult set = runSet(++sets, micros);
            setTakes = micros;
            if (set.ExitedWith(0))
                ++written;
            else if (!set.ExitedWith(1) && setProblem.empty())
                setProblem = set.Describe();   // 1: refused, or the game was half way through writing it
        }
    });

    std::mt19937 random(20);
    std::uniform_real_distribution<double> quiet(0.3, 1.5);   // of a set's time
    std::vector<std::string> lost;
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    while (n < kGameWrites && std::chrono::steady_clock::now() - start < kLongest) {
        ++n;
        if (const std::string problem = WriteInPlace(game / slot, GameVersion(slot, original, n)); !problem.empty()) {
            lost.push_back(problem);
            break;
        }
        const auto gap = n % kBurst == 0 ? static_cast<std::int64_t>(quiet(random) * static_cast<double>(setTakes))
                                         : std::int64_t{2000};
        std::this_thread::sleep_for(std::chrono::microseconds(gap));
        const Bytes now = model_test::ReadBytes(game / slot);
        const std::int32_t money = now.size() == original.size() ? GetInt32(now, file_layout::kMoneyOffset) : -1;
        if (money != n)
            lost.push_back("write " + std::to_string(n) + " (the file holds money " + std::to_string(money) + ")");
    }
    gameDone = true;
    setLoop.join();
    const Bytes last = model_test::ReadBytes(game / slot);
    if (last.size() != original.size() || GetInt32(last, file_layout::kMoneyOffset) != n)
        lost.push_back("the last write, " + std::to_string(n) + ", once the sets were over");

    EXPECT_TRUE(lost.empty()) << lost.size() << " of " << n << " game writes lost, first: " << lost.front();
    EXPECT_EQ(setProblem, "");
    EXPECT_GT(written, 0) << "no set was written beside the game: the loops never raced";
    EXPECT_EQ(model_test::Leftovers(game), std::vector<std::string>{});
    std::printf("%d sets beside %d game writes, %d written; the last set took %lld ms\n", sets, n, written,
                static_cast<long long>(setTakes / 1000));
}

}   // namespace
