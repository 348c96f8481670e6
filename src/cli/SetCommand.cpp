#include "SetCommand.h"

#include "ExitCode.h"
#include "FileCommands.h"
#include "ImportKinds.h"
#include "JsonExport.h"
#include "SetAssignments.h"

#include <QHash>

namespace {

// A tie that a [*] assignment breaks, it breaks for every element alike: one
// line with the [*] fix says so, where one line per officer would bury it.
QStringList CollapseEveryHints(const QStringList& problems)
{
    static const QString kAdd = QStringLiteral(": add ");
    QStringList collapsed;
    QHash<QString, qsizetype> firstLine;   // hint -> its line in collapsed
    QHash<QString, int> repeats;
    for (const QString& problem : problems) {
        const qsizetype at = problem.lastIndexOf(kAdd);
        const QString hint = at < 0 ? QString() : problem.mid(at);
        if (!hint.contains(QStringLiteral("[*]"))) {
            collapsed << problem;
        } else if (!firstLine.contains(hint)) {
            firstLine.insert(hint, collapsed.size());
            collapsed << problem;
        } else {
            ++repeats[hint];
        }
    }
    for (auto it = repeats.cbegin(); it != repeats.cend(); ++it) {
        QString& line = collapsed[firstLine.value(it.key())];
        line.insert(line.size() - it.key().size(), QStringLiteral(" (and %1 more like it)").arg(it.value()));
    }
    return collapsed;
}

} // namespace

int RunSet(const QString& path, SaveKind kind, const QStringList& assignments, ChangedFiles changed)
{
    SaveDocument document;
    if (!LoadForCommand(path, kind, document))
        return kExitFileError;

    // The file's own export with the assignments written in goes through the
    // import, so set holds every value to exactly what an import allows.
    CSetAssignments edits(ExportSaveDocument(document));
    for (const QString& assignment : assignments)
        edits.Assign(assignment);
    if (!edits.Problems().isEmpty())
        return RefuseEdit(path, edits.Problems(), edits.Problems().size());

    CImportPlan plan;
    plan.SetGivenField([&edits](const QString& field) { return edits.IsAssigned(field); });
    plan.SetAddHint([&edits](const QString& field, qint64 value, const QString& cause) {
        return edits.AddHint(field, value, cause);
    });
    PlanDocumentImport(edits.Json(), document, plan);
    if (!plan.Apply()) {
        const QStringList problems = CollapseEveryHints(plan.Problems());
        return RefuseEdit(path, problems, problems.size());
    }
    if (const QStringList unstored = edits.Unstored(ExportSaveDocument(document)); !unstored.isEmpty())
        return RefuseEdit(path, unstored, unstored.size());
    if (!plan.HasEdits())
        return kExitOk;
    return WriteEditedDocument(document, path, changed);
}
