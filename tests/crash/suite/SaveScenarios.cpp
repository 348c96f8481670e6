#include "SaveScenarios.h"

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "ProcessRun.h"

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

// A backup to restore: the edited slot's first import keeps it as .bak.
void ImportBeforeRestore(const RunPaths& paths)
{
    WriteMoneyJson(paths);
    const ProcessResult imported =
        RunProcess({kCli, "import", (paths.game / kEditedSlot).string(), MoneyJson(paths).string()},
                   paths.root, paths.root);
    if (!imported.ExitedWith(0))
        throw std::runtime_error("the import before the restore failed: " + imported.Describe());
}

// The driver: a battle saved from the editor, slot, battle and common file at once.
std::vector<std::string> DriverSave(const RunPaths& paths)
{
    return {kDriver, "save", paths.game.string()};
}

std::vector<std::string> DriverRecover(const RunPaths& paths)
{
    return {kDriver, "recover", paths.game.string()};
}

std::vector<std::string> CliImport(const RunPaths& paths)
{
    return {kCli, "import", (paths.game / kEditedSlot).string(), MoneyJson(paths).string()};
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

// The folder a run works in: root, and the game folder in it, as strace
// shows their paths (absolute, links resolved).
RunPaths PathsIn(const fs::path& root)
{
    const fs::path resolved = fs::canonical(root);
    return {resolved, resolved / "game"};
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
    std::vector<std::string> command = CountingStrace(trace);
    for (std::string& arg : scenario.command(paths))
        command.push_back(std::move(arg));
    const ProcessResult saved = RunProcess(command, paths.root, paths.root, TracedEnvironment());
    if (!saved.ExitedWith(0))
        return "the save fails with no fault injected: " + saved.Describe();
    baseline.after = ReadFolder(paths.game);
    if (baseline.after == baseline.before)
        return "the save changed nothing";
    // A backup this save made holds what its file held before the save.
    for (const auto& [name, bytes] : baseline.after)
        if (name.ends_with(".bak") && !baseline.before.contains(name)) {
            const auto original = baseline.before.find(name.substr(0, name.size() - 4));
            if (original == baseline.before.end() || original->second != bytes)
                return "the save's backup " + name + " is not what its file held";
        }

    // With nothing to put right, the next run says nothing and leaves all as it is.
    const ProcessResult next = RunProcess(scenario.nextRun(paths), paths.root, paths.root);
    const std::string& notice = scenario.noticeOnStdout ? next.out : next.err;
    if (!next.ExitedWith(0) || !notice.empty())
        return "the run after a save that nothing interrupted: " + next.Describe() + "; says: " + notice;
    if (const std::string mismatch = Mismatch(ReadFolder(paths.game), baseline.after, baseline.before);
        !mismatch.empty())
        return "the run after a save that nothing interrupted changed the folder: " + mismatch;

    std::string problem;
    FolderCalls(ReadText(trace), paths.game, baseline.points, problem);
    return problem;
}

} // namespace

const std::vector<Scenario>& Scenarios()
{
    static const std::vector<Scenario> scenarios = {
        {"BattleSave", nullptr, DriverSave, DriverRecover, true},
        {"CliImport", WriteMoneyJson, CliImport, CliList, false},
        {"CliRestore", ImportBeforeRestore, CliRestore, CliList, false},
    };
    return scenarios;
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

} // namespace crash_test
