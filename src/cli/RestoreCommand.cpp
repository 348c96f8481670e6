#include "RestoreCommand.h"

#include <filesystem>
#include <string>
#include <vector>

#include "BackupsReference.h"
#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "KeptCopy.h"
#include "model/FileRead.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"
#include "text/PathString.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Shown(const fs::path& path)
{
    return QStringFromPath(path);
}

bool Read(const fs::path& path, Bytes& bytes, CFileStamp* stamp = nullptr)
{
    std::string errorText;
    if (ReadWholeFile(path, 0, bytes, errorText, stamp) == kLoadOk)
        return true;
    PrintError(Text(errorText));
    return false;
}

// FILE.bak.1, FILE.bak.2, ...: the first that does not exist.
fs::path FreeKeepName(const fs::path& backup)
{
    for (int n = 1;; ++n) {
        const fs::path candidate = fs::path(backup).concat(".").concat(std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

// Writes the group, refusing a file another program wrote since it was
// read; false after saying why and that FILE is as it was.
bool Commit(CWriteGroup& group, const QString& unchanged)
{
    const CommitResult result = group.Commit(ChangedFiles::Refuse);
    if (!group.GetRecoveryNotice().empty())
        PrintError(Text(group.GetRecoveryNotice()));
    if (result == CommitResult::Written)
        return true;
    PrintError(Text(group.GetErrorText()));
    PrintError(unchanged);
    return false;
}

}   // namespace

int RunRestore(const QString& path, SaveKind kind)
{
    const fs::path file = PathFromQString(path);
    // The safe write keeps the backup beside the file a link points to.
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec))
        target = fs::canonical(file, ec);
    if (ec)
        target = file;
    const fs::path backup = fs::path(target).concat(".bak");
    const QString unchanged = QStringLiteral("%1 was not changed").arg(path);

    Bytes saved;
    QString reason;
    bool missing = false;
    if (!ReadKeptCopy(backup, path, kind, saved, reason, &missing)) {
        PrintError((missing ? QStringLiteral("%1: there is no backup %2 to restore; ").arg(path, Shown(backup))
                            : QStringLiteral("%1: no backup to restore: %2: %3; ").arg(path, Shown(backup), reason))
                   + unchanged);
        return kExitFileError;
    }

    const fs::file_status status = fs::symlink_status(file, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        PrintError(QStringLiteral("%1: cannot be read (%2); ").arg(path, Text(ec.message())) + unchanged);
        return kExitFileError;
    }
    const bool exists = fs::exists(status);
    Bytes current;
    CFileStamp stamp;
    if (exists && !Read(file, current, &stamp)) {
        PrintError(unchanged);
        return kExitFileError;
    }
    if (exists && current == saved) {
        PrintOutput(QStringLiteral("%1 already equals %2; nothing to restore\n").arg(path, Shown(backup)));
        return kExitOk;
    }

    // What FILE holds is kept as FILE.bak.N in the same step that replaces
    // it, so that neither can be lost without the other.
    CWriteGroup group;
    fs::path kept;
    if (exists) {
        kept = FreeKeepName(backup);
        group.Add(kept, current, {}, nullptr);
    }
    // This write must not make FILE.bak a copy of what is being replaced:
    // that content is in FILE.bak.N already.
    KeepNoBackupOf(file);
    group.Add(file, saved, {}, &stamp);
    if (!Commit(group, unchanged))
        return kExitFileError;
    PrintOutput(kept.empty() ? QStringLiteral("%1: restored from %2\n").arg(path, Shown(backup))
                             : QStringLiteral("%1: restored from %2; what it held is kept as %3\n")
                                   .arg(path, Shown(backup), Shown(kept)));
    return kExitOk;
}

int RunRestoreFrom(const QString& path, SaveKind kind, const QString& which)
{
    const QString unchanged = QStringLiteral("%1 was not changed").arg(path);
    state_history::Entry entry;
    Bytes saved;
    QString problem;
    if (!ReadHistoryState(path, kind, which, entry, saved, problem)) {
        PrintError(problem);
        PrintError(unchanged);
        return kExitFileError;
    }
    const QString state = QStringLiteral("state %1 (kept %2)").arg(entry.number).arg(ShownTime(entry.time));

    const fs::path file = PathFromQString(path);
    std::error_code ec;
    const bool exists = fs::exists(fs::symlink_status(file, ec));
    Bytes current;
    CFileStamp stamp;
    if (exists && !Read(file, current, &stamp)) {
        PrintError(unchanged);
        return kExitFileError;
    }
    if (exists && current == saved) {
        PrintOutput(QStringLiteral("%1 already holds %2; nothing to restore\n").arg(path, state));
        return kExitOk;
    }
    CWriteGroup group;
    group.Add(file, saved, {}, &stamp);
    if (!Commit(group, unchanged))
        return kExitFileError;
    FileHistory history;
    if (!exists || !ReadFileHistory(path, history, problem) || history.entries.empty()) {
        PrintOutput(QStringLiteral("%1: restored %2\n").arg(path, state));
        return kExitOk;
    }
    PrintOutput(QStringLiteral("%1: restored %2; what it held is kept as state %3\n")
                    .arg(path, state)
                    .arg(history.entries.back().number));
    return kExitOk;
}
