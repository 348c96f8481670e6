// talvenor-cli import of arbitrary JSON onto fresh copies of demo files. The
// input's first byte picks the file (its value modulo 3: slot, battle,
// common), the rest is the JSON (the seeds in seeds/ are written so). An
// import that fails leaves the file byte-identical and writes nothing else.
// One that succeeds changes only fields that the JSON names, no byte outside
// every field, keeps the old file as the backup, and changes nothing more
// when the same JSON is imported again.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

#include "ExitCode.h"
#include "FileCommands.h"
#include "FuzzSupport.h"
#include "SaveDiff.h"
#include "SaveListings.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"
#include "model/StateHistory.h"

namespace {

using namespace fuzz;

struct ImportTarget {
    SaveKind kind;
    const char* fileName;   // its name in the demo folder, kept in the scratch folder
    Bytes original;
};

const std::array<ImportTarget, 3>& Targets()
{
    static const std::array<ImportTarget, 3> targets = [] {
        std::array<ImportTarget, 3> loaded{{
            {SaveKind::Slot, "SV02D.E5S", {}},   // a battle under way, with bytes after the head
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
    return RunImport(QString::fromStdString(path), kind, QString::fromStdString(jsonPath), ChangedFiles::Refuse);
}

// The element an array member names by its nameKey ("index", "record",
// "code"), as an integer; -1 when it names none.
qint64 NamedElement(const QJsonValue& element, const char* nameKey)
{
    const double name = element.toObject().value(QLatin1StringView(nameKey)).toDouble(-1);
    return name == std::trunc(name) && std::abs(name) < 1e15 ? qint64(name) : -1;
}

// The key paths of the export that the JSON names: a top-level key names
// everything under it; an officer, unit or treasure element names only the
// keys it holds, under its place in the export. The turn is stored as two
// bytes, so naming currentTurn names turnIndex too.
QStringList NamedPaths(const QJsonObject& root)
{
    QStringList named;
    const auto addElements = [&](const QString& array, const char* nameKey, auto placeOf) {
        for (const QJsonValue& element : root.value(array).toArray()) {
            const qint64 place = placeOf(NamedElement(element, nameKey));
            for (const QString& key : element.toObject().keys())
                named << QStringLiteral("%1[%2].%3").arg(array).arg(place).arg(key);
        }
    };
    const auto itself = [](qint64 name) { return name; };
    const std::vector<int> treasureCodes = TreasureCodes();
    const auto treasurePlace = [&](qint64 code) {
        return qint64(std::find(treasureCodes.begin(), treasureCodes.end(), code) - treasureCodes.begin());
    };
    for (const QString& key : root.keys()) {
        if (key == u"officers")
            addElements(key, "index", itself);
        else if (key == u"units")
            addElements(key, "record", itself);
        else if (key == u"treasures")
            addElements(key, "code", treasurePlace);
        else
            named << key;
    }
    if (root.contains(u"currentTurn"))
        named << QStringLiteral("turnIndex");
    return named;
}

bool IsNamed(const QString& path, const QStringList& named)
{
    return std::any_of(named.begin(), named.end(), [&](const QString& prefix) {
        return path.startsWith(prefix)
               && (path.size() == prefix.size() || path[prefix.size()] == u'.' || path[prefix.size()] == u'[');
    });
}

SaveDocument Document(const ImportTarget& target, const Bytes& bytes)
{
    SaveDocument document;
    QString errorText;
    Check(LoadSaveDocumentFromBytes(QString::fromLatin1(target.fileName), target.kind,
                                    QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                    document, errorText),
          "the file an import wrote loads");
    return document;
}

// Every field that the import changed is one the JSON names, and every byte
// it changed lies in such a field.
void CheckOnlyNamedFieldsChanged(const ImportTarget& target, const Bytes& imported, const std::uint8_t* json,
                                 std::size_t jsonSize)
{
    const QJsonObject root =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(json), qsizetype(jsonSize))).object();
    const QStringList named = NamedPaths(root);
    const SaveDiff diff = DiffSaveDocuments(Document(target, target.original), Document(target, imported));
    for (const FieldChange& change : diff.fields)
        if (!IsNamed(change.path, named)) {
            std::fprintf(stderr, "changed but not named: %s\n", qPrintable(change.path));
            Check(false, "an import changes only the fields that the JSON names");
        }
    for (const ByteChange& change : diff.bytes)
        if (change.within.isEmpty() || !IsNamed(change.within, named)) {
            std::fprintf(stderr, "bytes %lld..%lld changed within \"%s\"\n", change.offset,
                         change.offset + change.length - 1, qPrintable(change.within));
            Check(false, "an import changes no byte outside the fields that the JSON names");
        }
}

// The history of a file that one import changed: its one state, the file
// as it was.
void CheckHistoryHoldsOnly(const fs::path& folder, const std::string& name, const Bytes& original)
{
    std::vector<state_history::Entry> entries;
    std::string errorText;
    Check(state_history::List(folder, name, entries, errorText) && entries.size() == 1,
          "an import that changes a file keeps one state of it in the history");
    Bytes kept;
    Check(state_history::Read(folder, entries.front(), kept, errorText) && kept == original,
          "the state kept in the history is the file as it was before the import");
}

}   // namespace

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
    if (imported == target.original) {
        Check(scratch.FileNames() == Sorted({name, "import.json"}),
              "an import that changes nothing writes nothing, not even a backup");
    } else {
        Check(scratch.FileNames() == Sorted({name, name + ".bak", "import.json", state_history::kFolderName}),
              "an import that succeeds writes the file, its backup and its history, and nothing else");
        Check(ReadBytes(path + ".bak") == target.original, "the backup holds the file as it was before the import");
        CheckHistoryHoldsOnly(scratch.Path(), name, target.original);
    }
    Check(imported.size() == target.original.size(), "an import keeps the file's length");
    CheckOnlyNamedFieldsChanged(target, imported, data + 1, size - 1);

    Check(Import(path, target.kind, jsonPath) == kExitOk, "an import that succeeded succeeds again on its result");
    Check(ReadBytes(path) == imported, "importing the same JSON a second time changes nothing");
    return 0;
}
