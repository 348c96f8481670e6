#include "SaveScenarios.h"

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include <signal.h>

namespace crash_test {

namespace {

const std::string kCli = TALVENOR_BIN_DIR "/talvenor-cli";
const std::string kDriver = TALVENOR_BIN_DIR "/crash_save_driver";
const std::string kEditedSlot = "SV03D.E5S";

fs::path MoneyJson(const RunPaths& paths)
{
    return paths.root / "money.json";
}

void WriteMoneyJson(const RunPaths& paths)
{
    std::ofstream(MoneyJson(paths)) << R"({"money": 4321})" << '\n';
}

// The driver: a battle saved from the editor, slot, battle and common file at once.
std::vector<std::string> DriverSave(const RunPaths& paths)
{
    return {kDriver, "save", paths.game.string()};
}

std::vector<std::string> DriverOverwrite(const RunPaths& paths)
{
    return {kDriver, "overwrite", paths.game.string()};
}

std::vector<std::string> DriverRecover(const RunPaths& paths)
{
    return {kDriver, "recover", paths.game.string()};
}

std::vector<std::string> CliImport(const RunPaths& paths)
{
    return {kCli, "import", (paths.game / kEditedSlot).string(), MoneyJson(paths).string()};
}

// A backup to restore: the edited slot's first import keeps it as .bak.
void ImportBeforeRestore(const RunPaths& paths)
{
    WriteMoneyJson(paths);
    const ProcessResult imported = RunProcess(CliImport(paths), paths.root, paths.root);
    if (!imported.ExitedWith(0))
        throw std::runtime_error("the import before the restore failed: " + imported.Describe());
}

// Writes the backup into the file, and keeps what the file held as .bak.1.
std::vector<std::string> CliRestore(const RunPaths& paths)
{
    return {kCli, "restore", (paths.game / kEditedSlot).string()};
}

std::vector<std::string> CliList(const RunPaths& paths)
{
    return {kCli, "list", paths.game.string()};
}

// One field of the edited slot, refused when another program wrote the file
// since the tool read it, or written over it all the same.
std::vector<std::string> CliSet(const RunPaths& paths)
{
    return {kCli, "set", (paths.game / kEditedSlot).string(), "consumables[0]=1"};
}

std::vector<std::string> CliSetForced(const RunPaths& paths)
{
    std::vector<std::string> command = CliSet(paths);
    command.push_back("--force");
    return command;
}

// The restore then writes a file that is not there.
void ImportAndRemove(const RunPaths& paths)
{
    ImportBeforeRestore(paths);
    fs::remove(paths.game / kEditedSlot);
}

// The slot's first state in the history (the import kept it) back into the slot.
std::vector<std::string> CliRestoreFirstState(const RunPaths& paths)
{
    return {kCli, "restore", (paths.game / kEditedSlot).string(), "--from", "1"};
}

// The folder a run works in: root, and the game folder in it, as strace
// shows their paths (absolute, links resolved).
RunPaths PathsIn(const fs::path& root)
{
    const fs::path resolved = fs::canonical(root);
    return {resolved, resolved / "game"};
}

// Where the uninterrupted save ends, and that the run after it has nothing to say.
std::string RecordSave(const Scenario& scenario, Baseline& baseline, const RunPaths& paths, const fs::path& trace)
{
    const ProcessResult saved = RunTraced(CountingStrace(trace), scenario.save(paths), paths);
    if (!saved.ExitedWith(0))
        return "the save fails with no fault injected: " + saved.Describe();
    baseline.after = ReadFolder(paths.game);
    if (baseline.after == baseline.before)
        return "the save changed nothing";
    // A backup this save made holds what its file held before the save.
    for (const auto& [name, bytes] : baseline.after) {
        if (name.ends_with(".bak") && !baseline.before.contains(name)) {
            const auto original = baseline.before.find(name.substr(0, name.size() - 4));
            if (original == baseline.before.end() || original->second != bytes)
                return "the save's backup " + name + " is not what its file held";
        }
    }
    const ProcessResult next = RunProcess(scenario.nextRun(paths), paths.root, paths.root);
    const std::string& notice = scenario.noticeOnStdout ? next.out : next.err;
    if (!next.ExitedWith(0) || !notice.empty())
        return "the run after a save that nothing interrupted: " + next.Describe() + "; says: " + notice;
    if (const std::string mismatch = Mismatch(ReadFolder(paths.game), baseline.after, baseline.before);
        !mismatch.empty())
        return "the run after a save that nothing interrupted changed the folder: " + mismatch;
    return {};
}

// Kills the save in the prepared folder, and records the calls of the
// recovery after it, which must finish or undo it as the scenario says.
std::string Interrupt(const Scenario& scenario, Baseline& baseline)
{
    const Interruption& interruption = *scenario.interruption;
    const RunPaths prepared = PathsIn(baseline.prepared.Path());
    const fs::path killTrace = prepared.root / "kill-trace.txt";
    const ProcessResult killed =
        RunTraced(InjectingStrace(interruption.at, Fault::Kill, killTrace), scenario.save(prepared), prepared);
    fs::remove(killTrace);
    if (killed.signal != SIGKILL)
        return "the save was not killed at " + interruption.at.call + " #" + std::to_string(interruption.at.number)
               + ": " + killed.Describe();

    model_test::CTempFolder run;
    const RunPaths paths = CopyPrepared(baseline, run.Path());
    const fs::path trace = paths.root / "trace.txt";
    const ProcessResult recovered = RunTraced(CountingStrace(trace), scenario.nextRun(paths), paths);
    if (!recovered.ExitedWith(0))
        return "the recovery of the killed save: " + recovered.Describe();
    const FolderState& expected = interruption.finished ? baseline.after : baseline.before;
    if (const std::string mismatch = Mismatch(ReadFolder(paths.game), expected, baseline.before); !mismatch.empty())
        return std::string("the recovery of the killed save does not ") + (interruption.finished ? "finish" : "undo")
               + " it: " + mismatch;
    return FolderCalls(ReadText(trace), paths.game, baseline.points);
}

std::string MakeBaseline(const Scenario& scenario, Baseline& baseline)
{
    const RunPaths prepared = PathsIn(baseline.prepared.Path());
    fs::create_directory(prepared.game);
    model_test::CopyFixture(prepared.game);
    if (scenario.prepare)
        scenario.prepare(prepared);
    baseline.before = ReadFolder(prepared.game);

    model_test::CTempFolder run;
    const RunPaths paths = CopyPrepared(baseline, run.Path());
    const fs::path trace = paths.root / "trace.txt";
    if (std::string problem = RecordSave(scenario, baseline, paths, trace); !problem.empty())
        return problem;
    if (scenario.interruption)
        return Interrupt(scenario, baseline);   // the faults go into the recovery
    return FolderCalls(ReadText(trace), paths.game, baseline.points);
}

}   // namespace

const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"BattleSave", nullptr, DriverSave, DriverRecover, true, std::nullopt},
        {"CliImport", WriteMoneyJson, CliImport, CliList, false, std::nullopt},
        {"CliRestore", ImportBeforeRestore, CliRestore, CliList, false, std::nullopt},
        // The battle save killed as it replaces its second file (the first
        // holds the new content), and as it keeps the first backup (all three
        // do): the recovery, faulted in turn, must undo the one, finish the other.
        {"BattleRecoveryUndoing", nullptr, DriverSave, DriverRecover, true, Interruption{{"rename", 2, "", {}}, false}},
        {"BattleRecoveryFinishing", nullptr, DriverSave, DriverRecover, true,
         Interruption{{"rename", 4, "", {}}, true}},
    };
    return scenarios;
}

const std::string& WhyNoTracing()
{
    static const std::string whyNot = [] {
        model_test::CTempFolder probe;
        return WhyNoStrace(TALVENOR_BIN_DIR "/crash_save_driver", probe.Path());
    }();
    return whyNot;
}

const Scenario& ScenarioNamed(const std::string& name)
{
    static const std::vector<Scenario> others = {
        {"CliSet", nullptr, CliSet, CliList, false, std::nullopt},
        {"CliSetForced", nullptr, CliSetForced, CliList, false, std::nullopt},
        {"BattleSaveForced", nullptr, DriverOverwrite, DriverRecover, true, std::nullopt},
        {"CliRestoreMissing", ImportAndRemove, CliRestore, CliList, false, std::nullopt},
        {"CliRestoreFirstState", ImportBeforeRestore, CliRestoreFirstState, CliList, false, std::nullopt},
    };
    for (const auto* list : {&Scenarios(), &others})
        for (const Scenario& scenario : *list)
            if (scenario.name == name)
                return scenario;
    throw std::invalid_argument("no save scenario is named " + name);
}

ProcessResult RunTraced(std::vector<std::string> strace, const std::vector<std::string>& command, const RunPaths& paths)
{
    strace.insert(strace.end(), command.begin(), command.end());
    return RunProcess(strace, paths.root, paths.root, TracedEnvironment());
}

RunPaths CopyPrepared(const Baseline& baseline, const fs::path& root)
{
    const RunPaths paths = PathsIn(root);
    fs::copy(baseline.prepared.Path(), paths.root, fs::copy_options::recursive);
    return paths;
}

const Baseline* BaselineOf(const Scenario& scenario, std::string& problem)
{
    static std::map<std::string, std::pair<std::unique_ptr<Baseline>, std::string>> made;
    auto& [baseline, why] = made[scenario.name];
    if (!baseline && why.empty()) {
        baseline = std::make_unique<Baseline>();
        try {
            why = MakeBaseline(scenario, *baseline);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (!why.empty())
            baseline.reset();
    }
    problem = why;
    return baseline.get();
}

}   // namespace crash_test
