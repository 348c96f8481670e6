#include "KeptCopy.h"

#include "model/FileStamp.h"
#include "model/FileSystem.h"

bool LoadsAsKind(const QString& file, SaveKind kind, const std::vector<std::uint8_t>& bytes, QString& reason)
{
    SaveDocument document;
    QString error;
    if (LoadSaveDocumentFromBytes(file, kind,
                                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                  document, error))
        return true;
    // The loader names the file it was given; the reason is the rest.
    const QString named = file + QStringLiteral(": ");
    if (error.startsWith(named))
        error.remove(0, named.size());
    reason = QStringLiteral("it does not load as a %1 file (%2)").arg(SaveKindName(kind), error);
    return false;
}

bool ReadKeptCopy(const std::filesystem::path& path, const QString& file, SaveKind kind,
                  std::vector<std::uint8_t>& bytes, QString& reason, bool* missing)
{
    platform::FileFacts facts;
    std::string error;
    const platform::ReadStatus status = platform::ReadRegularFile(path, kMaxSaveFileSize, false, bytes, facts, error);
    if (missing)
        *missing = status == platform::ReadStatus::Missing;
    if (status != platform::ReadStatus::Ok) {
        bytes.clear();
        reason = QString::fromStdString(error);
        return false;
    }
    if (LoadsAsKind(file, kind, bytes, reason))
        return true;
    bytes.clear();
    return false;
}
