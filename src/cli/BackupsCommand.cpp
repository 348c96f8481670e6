#include "BackupsCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "BackupsReference.h"
#include "ConsoleOutput.h"
#include "DisplayWidth.h"
#include "ExitCode.h"
#include "KeptCopy.h"
#include "SaveDiff.h"
#include "model/FileRead.h"
#include "model/PathText.h"

namespace {

constexpr int kNamedFields = 3;   // field paths the table's summary names

// What the state after one changed, by the comparison behind `diff`.
struct Change {
    bool known = false;   // both sides loaded as files of the kind
    QStringList fields;
    qsizetype byteRuns = 0;
};

// One kept state, or the file as it is now: its bytes, read as strictly as a
// save file, and why they are no save of the kind (empty when they are one).
struct Content {
    std::vector<std::uint8_t> bytes;
    QString problem;
};

struct Row {
    state_history::Entry entry;
    bool first = false;
    QString problem;   // the state's own: why restore would refuse it
    Change change;
};

bool Load(const QString& path, SaveKind kind, const std::vector<std::uint8_t>& bytes, SaveDocument& document)
{
    QString ignored;
    return LoadSaveDocumentFromBytes(path, kind,
                                     QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                     document, ignored);
}

Change Compare(const QString& path, SaveKind kind, const Content& before, const Content& after)
{
    Change change;
    SaveDocument old;
    SaveDocument now;
    if (!before.problem.isEmpty() || !after.problem.isEmpty() || !Load(path, kind, before.bytes, old)
        || !Load(path, kind, after.bytes, now))
        return change;
    const SaveDiff diff = DiffSaveDocuments(old, now);
    change.known = true;
    for (const FieldChange& field : diff.fields)
        change.fields << field.path;
    change.byteRuns = qsizetype(diff.bytes.size());
    return change;
}

// What the state after this one changed, or why that cannot be told.
QString Summary(const Row& row, bool toFile)
{
    const Change& change = row.change;
    if (!row.problem.isEmpty())
        return QStringLiteral("not restorable: ") + row.problem;
    if (!change.known)
        return toFile ? QStringLiteral("cannot be compared: the file now is not a whole save")
                      : QStringLiteral("cannot be compared: the state after it is not restorable");
    QString text;
    if (change.fields.isEmpty() && change.byteRuns == 0)
        text = QStringLiteral("nothing");
    else {
        text = QStringLiteral("%1 field(s)").arg(change.fields.size());
        if (!change.fields.isEmpty()) {
            QStringList named = change.fields.mid(0, kNamedFields);
            if (change.fields.size() > kNamedFields)
                named << QStringLiteral("...");
            text += QStringLiteral(" (%1)").arg(named.join(QStringLiteral(", ")));
        }
        if (change.byteRuns > 0)
            text += QStringLiteral(", %1 byte run(s) outside them").arg(change.byteRuns);
    }
    return text + (toFile ? QStringLiteral(" changed since, in the file now") : QStringLiteral(" changed next"));
}

QString FormatTable(const QString& path, const std::vector<Row>& rows)
{
    std::vector<QStringList> lines{{QStringLiteral("N"), QStringLiteral("kept"), QStringLiteral("size"),
                                    QStringLiteral(""), QStringLiteral("what the state after it changed")}};
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        lines.push_back({QString::number(it->entry.number), ShownTime(it->entry.time), QString::number(it->entry.size),
                         it->first ? QStringLiteral("first") : QString(), Summary(*it, it == rows.rbegin())});
    return QStringLiteral("%1: %2 state(s) kept in %3, newest first; put one back with "
                          "talvenor-cli restore %1 --from N\n")
               .arg(path)
               .arg(rows.size())
               .arg(QLatin1StringView(state_history::kFolderName))
           + FormatColumns(lines, {ColumnAlign::Right, ColumnAlign::Left, ColumnAlign::Right, ColumnAlign::Left});
}

QJsonObject ToJson(const QString& path, SaveKind kind, const std::vector<Row>& rows)
{
    QJsonArray states;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        QJsonObject state{{QStringLiteral("number"), qint64(it->entry.number)},
                          {QStringLiteral("time"), ShownTime(it->entry.time)},
                          {QStringLiteral("size"), qint64(it->entry.size)},
                          {QStringLiteral("name"), QString::fromStdString(it->entry.name)},
                          {QStringLiteral("first"), it->first},
                          {QStringLiteral("problem"), it->problem.isEmpty() ? QJsonValue() : QJsonValue(it->problem)}};
        // The state after it: the next one kept, or the file as it is now.
        const auto next = it.base();
        state[QStringLiteral("next")] =
            next == rows.end() ? QJsonValue(QStringLiteral("file")) : QJsonValue(qint64(next->entry.number));
        if (it->change.known) {
            state[QStringLiteral("changedFields")] = QJsonArray::fromStringList(it->change.fields);
            state[QStringLiteral("changedByteRuns")] = it->change.byteRuns;
        } else {
            state[QStringLiteral("changedFields")] = QJsonValue::Null;
            state[QStringLiteral("changedByteRuns")] = QJsonValue::Null;
        }
        states.append(state);
    }
    return {{QStringLiteral("file"), path},
            {QStringLiteral("kind"), SaveKindName(kind)},
            {QStringLiteral("folder"), QString::fromLatin1(state_history::kFolderName)},
            {QStringLiteral("states"), states}};
}

}   // namespace

int RunBackups(const QString& path, SaveKind kind, BackupsFormat format)
{
    FileHistory history;
    QString errorText;
    if (!ReadFileHistory(path, history, errorText)) {
        PrintError(errorText);
        return kExitFileError;
    }
    // Each state is read as restore reads it, so that one it would refuse is
    // shown as such rather than compared.
    std::vector<Content> contents;
    for (const state_history::Entry& entry : history.entries) {
        std::string error;
        Content& content = contents.emplace_back();
        if (!state_history::Read(history.gameFolder, entry, content.bytes, error))
            content.problem = QString::fromStdString(error);
        else
            LoadsAsKind(path, kind, content.bytes, content.problem);
    }
    // The file as it is now is what the newest state gave way to.
    Content current;
    std::string error;
    if (ReadWholeFile(history.gameFolder / PathFromText(history.fileName), 0, current.bytes, error) != kLoadOk)
        current.problem = QString::fromStdString(error);
    else
        LoadsAsKind(path, kind, current.bytes, current.problem);

    std::vector<Row> rows;
    for (std::size_t i = 0; i < history.entries.size(); ++i)
        rows.push_back({history.entries[i], i == 0, contents[i].problem,
                        Compare(path, kind, contents[i], i + 1 < contents.size() ? contents[i + 1] : current)});
    if (format == BackupsFormat::Json)
        PrintOutput(QString::fromUtf8(QJsonDocument(ToJson(path, kind, rows)).toJson(QJsonDocument::Indented)));
    else if (rows.empty())
        PrintOutput(QStringLiteral("%1: no earlier state is kept in %2 yet\n")
                        .arg(path, QLatin1StringView(state_history::kFolderName)));
    else
        PrintOutput(FormatTable(path, rows));
    return kExitOk;
}
