#include "DiffCommand.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "BackupsReference.h"
#include "ConsoleOutput.h"
#include "DisplayWidth.h"
#include "ExitCode.h"
#include "FileCommands.h"
#include "SaveDiff.h"

namespace {

// Bytes shown of a long run in the table; the JSON has them all.
constexpr qsizetype kShownBytes = 16;

QString ValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("-");
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        return QString::number(value.toInteger());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

QString HexText(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("-");
    QString text = QString::fromLatin1(bytes.left(kShownBytes).toHex(' '));
    return bytes.size() > kShownBytes ? text + QStringLiteral(" ...") : text;
}

QString RunLabel(const ByteChange& run)
{
    return run.length == 1 ? QStringLiteral("byte %1").arg(run.offset)
                           : QStringLiteral("bytes %1..%2").arg(run.offset).arg(run.offset + run.length - 1);
}

// Names are Korean: the columns are padded by the width they take on a
// terminal, not by their count of characters.
std::vector<QStringList> TableRows(const SaveDiff& diff)
{
    std::vector<QStringList> rows{
        {QStringLiteral("field"), QStringLiteral("name"), QStringLiteral("old"), QStringLiteral("new")}};
    for (const FieldChange& change : diff.fields)
        rows.push_back({change.path, change.name.trimmed(), ValueText(change.oldValue), ValueText(change.newValue)});
    for (const ByteChange& run : diff.bytes)
        rows.push_back({RunLabel(run),
                        run.within.isEmpty() ? QStringLiteral("(no field)") : QStringLiteral("(in %1)").arg(run.within),
                        HexText(run.oldBytes), HexText(run.newBytes)});
    return rows;
}

QString Summary(const QString& path, const QString& otherPath, const SaveDiff& diff)
{
    return QStringLiteral("%1 -> %2: %3 field(s) and %4 byte run(s) outside them differ\n")
        .arg(path, otherPath)
        .arg(diff.fields.size())
        .arg(diff.bytes.size());
}

}   // namespace

int RunDiff(const QString& path, const QString& otherPath, SaveKind kind, DiffFormat format)
{
    SaveDocument before;
    SaveDocument after;
    if (!LoadFileOrState(path, kind, before) || !LoadFileOrState(otherPath, kind, after))
        return kExitFileError;
    const SaveDiff diff = DiffSaveDocuments(before, after);
    if (format == DiffFormat::Json)
        PrintOutput(QJsonDocument(SaveDiffToJson(diff, kind)).toJson(QJsonDocument::Indented));
    else if (diff.IsEmpty())
        PrintOutput(QStringLiteral("%1 and %2 are identical\n").arg(path, otherPath));
    else
        PrintOutput(Summary(path, otherPath, diff) + FormatColumns(TableRows(diff)));
    return diff.IsEmpty() ? kExitOk : kExitDifferent;
}
