#include "FileCommands.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>

#include <algorithm>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "FolderRecovery.h"
#include "ImportKinds.h"
#include "JsonDuplicateKeys.h"
#include "JsonExport.h"
#include "JsonInput.h"
#include "WriteReport.h"

namespace {

// The top-level keys that an export of the kind has, besides "kind" and "size".
QSet<QString> TopLevelKeys(SaveKind kind)
{
    QSet<QString> keys;
    for (const FieldNode& member : FileFields(kind).members)
        keys.insert(QString::fromLatin1(member.key.data(), qsizetype(member.key.size())));
    return keys;
}

// The kind whose file a JSON without "kind" was plainly made for: every key
// it has belongs to that kind and none to the file's own.
std::optional<SaveKind> KindOfKeys(const QJsonObject& root, SaveKind own)
{
    QStringList keys = root.keys();
    keys.removeAll(QStringLiteral("size"));
    if (keys.isEmpty())
        return std::nullopt;
    const QSet<QString> ownKeys = TopLevelKeys(own);
    for (SaveKind other : {SaveKind::Slot, SaveKind::Battle, SaveKind::Common}) {
        if (other == own)
            continue;
        const QSet<QString> otherKeys = TopLevelKeys(other);
        const auto theirs = [&](const QString& key) { return otherKeys.contains(key) && !ownKeys.contains(key); };
        if (std::all_of(keys.cbegin(), keys.cend(), theirs))
            return other;
    }
    return std::nullopt;
}

// An export names the kind of its file. Imported into a file of another kind
// it would only raise a list of unknown keys, so the kind is checked first,
// and a JSON without its kind is known by its keys.
QString JsonKindProblem(const QJsonObject& root, SaveKind kind, const QString& path)
{
    const auto found = root.constFind(QLatin1StringView("kind"));
    if (found == root.constEnd()) {
        if (const std::optional<SaveKind> keysKind = KindOfKeys(root, kind))
            return QStringLiteral("this JSON is for a %1 file (its keys are a %1 file's); %2 is a %3 file")
                .arg(SaveKindName(*keysKind), path, SaveKindName(kind));
        return {};
    }
    if (!found->isString())
        return QStringLiteral("kind: %1 is not a string (slot, battle or common)").arg(DescribeJson(*found));
    const std::optional<SaveKind> jsonKind = SaveKindFromName(found->toString());
    if (!jsonKind)
        return QStringLiteral("kind: %1 is not one of slot, battle, common").arg(DescribeJson(*found));
    if (*jsonKind != kind)
        return QStringLiteral("this JSON is a %1 file's export; %2 is a %3 file")
            .arg(SaveKindName(*jsonKind), path, SaveKindName(kind));
    return {};
}

// QJsonDocument keeps the last member of a key given twice; which one was
// meant cannot be known, so the JSON is refused rather than half applied.
QStringList DuplicateKeyProblems(const JsonDuplicateKeys& duplicates)
{
    QStringList problems;
    for (const QString& key : duplicates.paths)
        problems << key + QStringLiteral(": duplicate key");
    return problems;
}

}   // namespace

int RefuseEdit(const QString& path, const QStringList& problems, qsizetype total)
{
    PrintProblems(problems, total);
    PrintError(QStringLiteral("%1: nothing was written").arg(path));
    return kExitBadInput;
}

int WriteEditedDocument(SaveDocument& document, const QString& path, ChangedFiles changed)
{
    // Shares the command's hold of the folder when it has one; an import,
    // which lets the folder go while it reads its JSON, takes it again here.
    CFolderHold hold;
    if (!hold.Take(path) && hold.Busy()) {
        PrintError(hold.ErrorText());
        PrintError(QStringLiteral("%1: nothing was written").arg(path));
        return kExitFileError;
    }
    // What the history held before, under the hold: the state this write
    // keeps is the one that follows.
    const CWriteReport report(path, document.kind);
    QString errorText;
    QString recoveryNotice;
    const CommitResult result = StoreSaveDocument(document, changed, errorText, recoveryNotice);
    if (!recoveryNotice.isEmpty())
        PrintError(recoveryNotice);
    if (result == CommitResult::Written) {
        PrintOutput(report.Written(document));
        return kExitOk;
    }
    PrintError(errorText.isEmpty() ? path + QStringLiteral(": cannot be written") : errorText);
    if (result == CommitResult::Changed)
        PrintError(QStringLiteral("%1: read it again (the game most likely saved it), or give --force to "
                                  "overwrite what the other program wrote")
                       .arg(path));
    return kExitFileError;
}

bool LoadForCommand(const QString& path, SaveKind kind, SaveDocument& document)
{
    QString errorText;
    if (LoadSaveDocument(path, kind, document, errorText))
        return true;
    PrintError(errorText.isEmpty() ? path + QStringLiteral(": cannot be read") : errorText);
    return false;
}

int RunExport(const QString& path, SaveKind kind)
{
    SaveDocument document;
    if (!LoadForCommand(path, kind, document))
        return kExitFileError;
    PrintOutput(QJsonDocument(ExportSaveDocument(document)).toJson(QJsonDocument::Indented));
    return kExitOk;
}

int RunImport(const QString& path, SaveKind kind, const QString& jsonPath, ChangedFiles changed)
{
    SaveDocument document;
    if (!LoadForCommand(path, kind, document))
        return kExitFileError;
    QByteArray text;
    if (const int read = ReadJsonText(jsonPath, text); read != kExitOk)
        return read;

    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        PrintError(QStringLiteral("%1: malformed JSON at offset %2: %3")
                       .arg(JsonLabel(jsonPath))
                       .arg(parseError.offset)
                       .arg(parseError.errorString()));
        return kExitBadInput;
    }
    if (!json.isObject()) {
        PrintError(QStringLiteral("%1: the JSON must be an object").arg(JsonLabel(jsonPath)));
        return kExitBadInput;
    }

    const JsonDuplicateKeys duplicates = FindDuplicateKeys(text, kShownProblems);
    if (duplicates.count > 0)
        return RefuseEdit(path, DuplicateKeyProblems(duplicates), duplicates.count);
    const QJsonObject root = json.object();
    if (const QString problem = JsonKindProblem(root, document.kind, path); !problem.isEmpty())
        return RefuseEdit(path, {problem}, 1);

    CImportPlan plan;
    PlanDocumentImport(root, document, plan);
    if (!plan.Apply())
        return RefuseEdit(path, plan.Problems(), plan.Problems().size());
    return WriteEditedDocument(document, path, changed);
}
