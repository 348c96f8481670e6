#include "FileCommands.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "ImportKinds.h"
#include "JsonExport.h"

namespace {

QString JsonLabel(const QString& jsonPath)
{
    return jsonPath == u"-" ? QStringLiteral("standard input") : jsonPath;
}

bool ReadJsonText(const QString& jsonPath, QByteArray& text)
{
    QFile file(jsonPath);
    const bool opened = jsonPath == u"-" ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened) {
        PrintError(QStringLiteral("%1: cannot be read (%2)").arg(JsonLabel(jsonPath), file.errorString()));
        return false;
    }
    text = file.readAll();
    return true;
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

int RunImport(const QString& path, SaveKind kind, const QString& jsonPath)
{
    SaveDocument document;
    if (!LoadForCommand(path, kind, document))
        return kExitFileError;
    QByteArray text;
    if (!ReadJsonText(jsonPath, text))
        return kExitFileError;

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

    CImportPlan plan;
    PlanImport(json.object(), document, plan);
    if (!plan.Apply()) {
        for (const QString& problem : plan.Problems())
            PrintError(problem);
        PrintError(QStringLiteral("%1: nothing was written").arg(path));
        return kExitBadInput;
    }
    QString errorText;
    if (!StoreSaveDocument(document, errorText)) {
        PrintError(errorText.isEmpty() ? path + QStringLiteral(": cannot be written") : errorText);
        return kExitFileError;
    }
    return kExitOk;
}
