#include "JsonInput.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "ConsoleOutput.h"
#include "ExitCode.h"

namespace {

int CannotBeRead(const QString& jsonPath, const QFile& file)
{
    PrintError(QStringLiteral("%1: cannot be read (%2)").arg(JsonLabel(jsonPath), file.errorString()));
    return kExitFileError;
}

}   // namespace

QString JsonLabel(const QString& jsonPath)
{
    return jsonPath == u"-" ? QStringLiteral("standard input") : jsonPath;
}

int ReadJsonText(const QString& jsonPath, QByteArray& text)
{
    const bool fromStandardInput = jsonPath == u"-";
    // Opening a FIFO waits for a writer and reading a device may never end;
    // only a regular file is known to hold a JSON that ends.
    const QFileInfo info(jsonPath);
    if (!fromStandardInput && info.exists() && !info.isFile()) {
        PrintError(
            QStringLiteral("%1: not a regular file; give a JSON file, or \"-\" for standard input").arg(jsonPath));
        return kExitBadInput;
    }
    QFile file(jsonPath);
#ifdef _WIN32
    // Qt for Windows takes a read from a FILE* that has seen the end of a
    // pipe for a read error; through the descriptor the end reads as empty.
    const bool opened =
        fromStandardInput ? file.open(_fileno(stdin), QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
#else
    const bool opened = fromStandardInput ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
#endif
    if (!opened)
        return CannotBeRead(jsonPath, file);
    // One byte beyond the cap tells a JSON that is too large from one that
    // fills it exactly, without waiting for the end of endless input.
    text.clear();
    while (text.size() <= kMaxJsonSize) {
        const QByteArray chunk = file.read(kMaxJsonSize + 1 - text.size());
        if (chunk.isEmpty())
            break;
        text += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        return CannotBeRead(jsonPath, file);
    if (text.size() > kMaxJsonSize) {
        PrintError(QStringLiteral("%1: the JSON is larger than %2 MiB; nothing was written")
                       .arg(JsonLabel(jsonPath))
                       .arg(kMaxJsonSize / (1024 * 1024)));
        return kExitBadInput;
    }
    return kExitOk;
}
