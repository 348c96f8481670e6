#include "SetCommand.h"

#include "ExitCode.h"
#include "FileCommands.h"
#include "ImportKinds.h"
#include "JsonExport.h"
#include "SetAssignments.h"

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
    if (!plan.Apply())
        return RefuseEdit(path, plan.Problems(), plan.Problems().size());
    if (const QStringList unstored = edits.Unstored(ExportSaveDocument(document)); !unstored.isEmpty())
        return RefuseEdit(path, unstored, unstored.size());
    if (!plan.HasEdits())
        return kExitOk;
    return WriteEditedDocument(document, path, changed);
}
