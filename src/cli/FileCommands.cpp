#include "FileCommands.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "ImportKinds.h"
#include "JsonDuplicateKeys.h"
#include "JsonExport.h"
#include "JsonInput.h"

namespace {

// An export names the kind of its file. Imported into a file of another kind
// it would only raise a list of unknown keys, so the kind is checked first.
QString JsonKindProblem(const QJsonObject& root, SaveKind kind, const QString& path)
{
    const auto found = root.constFind(QLatin1StringView("kind"));
    if (found == root.constEnd())
        return {};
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

int RefuseImport(const QString& path, const QStringList& problems, qsizetype total)
{
    PrintProblems(problems, total);
    PrintError(QStringLiteral("%1: nothing was written").arg(path));
    return kExitBadInput;
}

void PlanImport(const QJsonObject& root, SaveDocument& document, CImportPlan& plan)
{
    switch (document.kind) {
    case SaveKind::Slot:
        PlanSlotImport(root, document.file, plan);
        break;
    case SaveKind::Battle:
        PlanBattleImport(root, document.file, plan);
        break;
    case SaveKind::Common:
        PlanCommonImport(root, document.common, plan);
        break;
    }
}

} // namespace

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
        return RefuseImport(path, DuplicateKeyProblems(duplicates), duplicates.count);
    const QJsonObject root = json.object();
    if (const QString problem = JsonKindProblem(root, document.kind, path); !problem.isEmpty())
        return RefuseImport(path, {problem}, 1);

    CImportPlan plan;
    PlanImport(root, document, plan);
    if (!plan.Apply())
        return RefuseImport(path, plan.Problems(), plan.Problems().size());
    QString errorText;
    QString recoveryNotice;
    const CommitResult result = StoreSaveDocument(document, changed, errorText, recoveryNotice);
    if (!recoveryNotice.isEmpty())
        PrintError(recoveryNotice);
    if (result == CommitResult::Written)
        return kExitOk;
    PrintError(errorText.isEmpty() ? path + QStringLiteral(": cannot be written") : errorText);
    if (result == CommitResult::Changed)
        PrintError(QStringLiteral("%1: read it again (the game most likely saved it), or give --force to "
                                  "overwrite what the other program wrote")
                       .arg(path));
    return kExitFileError;
}
