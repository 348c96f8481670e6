#include "WriteReport.h"

#include <QFileInfo>

#include <filesystem>
#include <string>
#include <vector>

#include "BackupsReference.h"
#include "SaveDiff.h"
#include "model/FileRead.h"
#include "text/PathString.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray ByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool ReadBytes(const fs::path& path, Bytes& bytes)
{
    std::string ignored;
    return ReadWholeFile(path, 0, bytes, ignored) == kLoadOk;
}

// "2 field(s)", and the byte runs no field accounts for when there are any,
// as `backups` counts what a state changed.
QString ChangeCount(const SaveDiff& diff)
{
    QString text = QStringLiteral("%1 field(s)").arg(diff.fields.size());
    if (!diff.bytes.empty())
        text += QStringLiteral(" and %1 byte run(s) outside them").arg(diff.bytes.size());
    return text;
}

}   // namespace

CWriteReport::CWriteReport(const QString& path, SaveKind kind) : m_path(path), m_kind(kind)
{
    FileHistory history;
    QString ignored;
    if (ReadFileHistory(path, history, ignored) && !history.entries.empty())
        m_newestState = history.entries.back().number;
}

QString CWriteReport::NothingWritten(const QString& path)
{
    return QStringLiteral("%1: 0 field(s) changed; nothing was written\n").arg(path);
}

QString CWriteReport::Written(const SaveDocument& loaded) const
{
    FileHistory history;
    QString ignored;
    const bool hasHistory = ReadFileHistory(m_path, history, ignored);
    // The safe write keeps FILE.bak and the history beside the file a link
    // leads to; beside FILE as it was named otherwise.
    const bool throughLink = QFileInfo(m_path).isSymLink();
    const QString folder = m_path.left(m_path.size() - QFileInfo(m_path).fileName().size());
    // inGameFolder with '/' as FILE is usually named, on Windows too.
    const auto shown = [&](const QString& inGameFolder) {
        return throughLink && hasHistory
                   ? QStringFromPath(history.gameFolder / PathFromText(inGameFolder.toStdString()))
                   : folder + inGameFolder;
    };

    Bytes now;
    if (!hasHistory || !ReadBytes(history.gameFolder / PathFromText(history.fileName), now))
        return {};
    // A write keeps exactly one new state of a file of the game's; a file of
    // another name has no history, and was written when it changed.
    const state_history::Entry* state =
        !history.entries.empty() && history.entries.back().number > m_newestState ? &history.entries.back() : nullptr;
    if (!state && (!history.entries.empty() || ByteArray(now) == loaded.bytes))
        return NothingWritten(m_path);

    // Counted against what the write replaced, which is what the kept copy
    // holds: with --force that is what another program wrote meanwhile.
    const fs::path backupName = PathFromText(history.fileName + ".bak");
    Bytes before;
    std::string error;
    const bool keptRead = state ? state_history::Read(history.gameFolder, *state, before, error)
                                : ReadBytes(history.gameFolder / backupName, before);
    SaveDocument old;
    SaveDocument written;
    QString loadError;
    const bool compared = keptRead && LoadSaveDocumentFromBytes(m_path, m_kind, ByteArray(before), old, loadError)
                          && LoadSaveDocumentFromBytes(m_path, m_kind, ByteArray(now), written, loadError);
    QString text = m_path + QStringLiteral(": ");
    text += compared ? ChangeCount(DiffSaveDocuments(old, written)) + QStringLiteral(" changed")
                     : QStringLiteral("written");
    text += QStringLiteral("; what it held is kept as ") + shown(QString::fromStdString(history.fileName + ".bak"));
    if (state)
        text += QStringLiteral(" and as state %1, %2")
                    .arg(state->number)
                    .arg(shown(QString::fromLatin1(state_history::kFolderName) + u'/'
                               + QString::fromStdString(state->name)));
    return text + u'\n';
}
