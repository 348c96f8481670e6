// talvenor-cli import of arbitrary JSON onto fresh copies of demo files. The
// input's first byte picks the file (its value modulo 3: slot, battle,
// common), the rest is the JSON. An import that fails leaves the file
// byte-identical and writes nothing else; one that succeeds keeps the old
// file as the backup, and importing the same JSON again changes nothing.
#include <QString>

#include <algorithm>
#include <array>

#include "ExitCode.h"
#include "FileCommands.h"
#include "FuzzSupport.h"
#include "model/SafeWrite.h"

namespace {

using namespace fuzz;

struct ImportTarget {
    SaveKind kind;
    const char* fileName;   // its name in the demo folder, kept in the scratch folder
    Bytes original;
};

std::array<ImportTarget, 3>& Targets()
{
    static std::array<ImportTarget, 3> targets = [] {
        std::array<ImportTarget, 3> loaded{{
            {SaveKind::Slot, "SV02D.E5S", {}},     // a battle under way, with bytes after the head
            {SaveKind::Battle, "SV02S.E5S", {}},
            {SaveKind::Common, "SVCMN.E5S", {}},
        }};
        for (ImportTarget& target : loaded) {
            target.original = ReadBytes(FixtureDir() / target.fileName);
            Check(!target.original.empty(), "the demo folder holds the files to import onto");
        }
        return loaded;
    }();
    return targets;
}

Names Sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

int Import(const std::string& path, SaveKind kind, const std::string& jsonPath)
{
    return RunImport(QString::fromStdString(path), kind, QString::fromStdString(jsonPath));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const ImportTarget& target = Targets()[data[0] % Targets().size()];
    const CScratchFolder& scratch = Scratch();
    scratch.Empty();
    ResetBackupsForTesting();
    const std::string name = target.fileName;
    const std::string path = scratch.File(name).string();
    const std::string jsonPath = scratch.File("import.json").string();
    WriteBytes(path, target.original);
    WriteBytes(jsonPath, data + 1, size - 1);

    const int exitCode = Import(path, target.kind, jsonPath);
    const Bytes imported = ReadBytes(path);
    if (exitCode != kExitOk) {
        Check(exitCode == kExitBadInput, "an import onto a readable, writable file fails only for its JSON");
        Check(imported == target.original, "an import that fails leaves the file byte-identical");
        Check(scratch.FileNames() == Sorted({name, "import.json"}), "an import that fails writes no file");
        return 0;
    }
    Check(scratch.FileNames() == Sorted({name, name + ".bak", "import.json"}),
          "an import that succeeds writes the file and its backup, and nothing else");
    Check(ReadBytes(path + ".bak") == target.original, "the backup holds the file as it was before the import");
    Check(imported.size() == target.original.size(), "an import keeps the file's length");

    Check(Import(path, target.kind, jsonPath) == kExitOk, "an import that succeeded succeeds again on its result");
    Check(ReadBytes(path) == imported, "importing the same JSON a second time changes nothing");
    return 0;
}
