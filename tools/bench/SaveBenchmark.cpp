// How to run: configure with -DTALVENOR_BUILD_BENCHMARKS=ON, build the target
// talvenor-bench and start <build>/bin/talvenor-bench [GAME_DIR] (Google
// Benchmark's own flags such as --benchmark_repetitions work too). It copies
// GAME_DIR (by default the demo game folder) into a fresh temporary folder,
// picks the largest slot file, that slot's battle file and the common file,
// and times two ways of loading and rewriting those three files: through the
// model (LoadSlotFile / LoadBattleFileFrom / Load, one byte of each changed,
// then the three written as one group, as the editor's Save does), and the
// floor, which reads the same bytes and writes them durably with nothing
// else (temporary file, fsync, rename). At the end it prints the ratio of the
// two medians; the target is 1.5 or less. With --save-once=model or
// --save-once=floor it makes one such save and exits (KIND:N makes N), for
// counting its system calls (tools/bench.sh runs it under strace -c). The model keeps a .bak of each file
// the first time it overwrites it in a process; that happens once before the
// timing starts, so both sides are measured in the steady state.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/CommonFile.h"
#include "model/SaveFile.h"

namespace fs = std::filesystem;

namespace {

struct BenchFiles {
    fs::path folder;
    std::string slot;
    std::string battle;   // empty when the slot has no battle file
    std::string common;
};

BenchFiles g_files;

// ---- the model --------------------------------------------------------------

// As the editor saves: the three files loaded, one byte of each changed
// (so that every save has something to write) and written as one group.
void LoadAndSaveThroughModel(const BenchFiles& files)
{
    CSaveFile slot;
    CSaveFile battle;
    CCommonFile common;
    if (slot.LoadSlotFile(files.slot) != kLoadOk)
        throw std::runtime_error(files.slot + ": " + slot.GetErrorText());
    if (!files.battle.empty() && !battle.LoadBattleFileFrom(files.battle))
        throw std::runtime_error(files.battle + ": " + battle.GetErrorText());
    if (common.Load(files.common) != 0)
        throw std::runtime_error(files.common + ": " + common.GetErrorText());
    slot.SetHistoricalPercent(slot.GetHistoricalPercent() ^ 1);
    battle.SetSeason(battle.GetSeason() ^ 1);
    common.SetEndingSeen(0, common.GetEndingSeen(0) ^ 1);
    CWriteGroup group;
    battle.AddTo(group);
    slot.AddTo(group);
    common.AddTo(group);
    if (group.Commit() != CommitResult::Written)
        throw std::runtime_error(group.GetErrorText());
}

// ---- the floor: the least any durable rewrite has to do ---------------------

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteDurably(const std::string& path, const std::vector<char>& bytes)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0
        || ::close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error(path + ": the floor's write failed");
}

void LoadAndSaveFloor(const BenchFiles& files)
{
    for (const std::string* path : {&files.slot, &files.battle, &files.common})
        if (!path->empty())
            WriteDurably(*path, ReadAll(*path));
}

void BM_Model(benchmark::State& state)
{
    for (auto _ : state)
        LoadAndSaveThroughModel(g_files);
}

void BM_Floor(benchmark::State& state)
{
    for (auto _ : state)
        LoadAndSaveFloor(g_files);
}

// fsync dominates both and its latency drifts with the disk's other work, so
// many short repetitions are taken, interleaved (see main), and compared by median.
BENCHMARK(BM_Model)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(15)->ReportAggregatesOnly(true);

// Shows the usual table and keeps each benchmark's median for the ratio.
class CMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::optional<double> Median(const std::string& name) const
    {
        const auto found = m_medians.find(name);
        return found == m_medians.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    std::map<std::string, double> m_medians;
};

// Copies the game folder and picks the files: the largest slot file, its
// battle file, the common file.
BenchFiles PrepareFolder(const fs::path& gameDir)
{
    std::mt19937 random(std::random_device{}());
    BenchFiles files;
    files.folder = fs::temp_directory_path() / ("talvenor-bench-" + std::to_string(random()));
    fs::create_directories(files.folder);
    std::uintmax_t largest = 0;
    for (int slot = 0; slot < 10; ++slot) {
        const fs::path source = gameDir / SlotFileName(slot);
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(source, ec);
        if (!ec && size >= kSlotHeadSize && size > largest) {
            largest = size;
            files.slot = (files.folder / SlotFileName(slot)).string();
            files.battle = fs::exists(gameDir / BattleFileName(slot)) ? (files.folder / BattleFileName(slot)).string()
                                                                      : std::string();
        }
    }
    files.common = (files.folder / kCommonFileName).string();
    for (const std::string* path : {&files.slot, &files.battle, &files.common})
        if (!path->empty())
            fs::copy_file(gameDir / fs::path(*path).filename(), *path);
    return files;
}

}   // namespace

int main(int argc, char** argv)
{
    // Repetitions of the two benchmarks take turns in random order unless the
    // command line says otherwise, so that a slow spell of the disk does not
    // fall on one side only.
    std::vector<char*> arguments(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    arguments.push_back(nullptr);
    argc = static_cast<int>(arguments.size()) - 1;
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    std::string once;
    if (argc > 1 && std::string(argv[1]).starts_with("--save-once=")) {
        once = std::string(argv[1]).substr(12);
        std::copy(argv + 2, argv + argc + 1, argv + 1);
        --argc;
    }
    const fs::path gameDir = argc > 1 ? fs::path(argv[1]) : fs::path(TALVENOR_FIXTURE_DIR);
    try {
        g_files = PrepareFolder(gameDir);
        if (g_files.slot.empty())
            throw std::runtime_error(gameDir.string() + ": no slot file to measure");
        std::cout << "Files: " << g_files.slot << " (" << fs::file_size(g_files.slot) << " bytes), "
                  << (g_files.battle.empty()
                          ? std::string("no battle file")
                          : g_files.battle + " (" + std::to_string(fs::file_size(g_files.battle)) + " bytes)")
                  << ", " << g_files.common << " (" << fs::file_size(g_files.common) << " bytes)\n";
        if (!once.empty()) {
            // KIND or KIND:N, N saves one after another: the first save of a
            // file in a process keeps more, so a count of N=2 less N=1 is a
            // save in the steady state.
            const std::size_t colon = once.find(':');
            const int saves = colon == std::string::npos ? 1 : std::stoi(once.substr(colon + 1));
            const std::string kind = once.substr(0, colon);
            if (kind != "model" && kind != "floor")
                throw std::runtime_error("--save-once takes model or floor, not " + once);
            for (int i = 0; i < saves; ++i)
                kind == "model" ? LoadAndSaveThroughModel(g_files) : LoadAndSaveFloor(g_files);
            std::error_code ec;
            fs::remove_all(g_files.folder, ec);
            return 0;
        }
        // The first save of each file in this process makes its .bak; do it
        // now so that the timed runs see the steady state.
        LoadAndSaveThroughModel(g_files);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }

    CMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::optional<double> model = reporter.Median("BM_Model");
    const std::optional<double> floor = reporter.Median("BM_Floor");
    if (model && floor && *floor > 0)
        std::cout << "Ratio model / floor (medians, steady state with backups made): " << *model / *floor
                  << " (target 1.5 or less)\n";
    std::error_code ec;
    fs::remove_all(g_files.folder, ec);
    return 0;
}
