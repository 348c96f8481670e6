#include "FolderRecovery.h"

#include <QSet>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ConsoleOutput.h"
#include "model/SafeWrite.h"
#include "text/PathString.h"

namespace fs = std::filesystem;

namespace {

// What is left of the one wait a command may spend on other writers.
int g_waitLeftMs = platform::kFolderLockWaitMs;

// The folder as the safe write names it: the real folder the file's name is in.
fs::path FolderOf(const QString& path, bool isFolder, std::error_code& ec)
{
    const fs::path given = PathFromQString(path);
    const fs::path folder = isFolder ? given : fs::absolute(given, ec).parent_path();
    return ec ? fs::path() : fs::canonical(folder, ec);
}

void Recover(const fs::path& folder)
{
    const std::string notice = RecoverInterruptedSave(folder);
    if (!notice.empty())
        PrintError(QString::fromStdString(notice));
}

}   // namespace

bool CFolderHold::Take(const QString& path, bool isFolder)
{
    Release();
    m_busy = false;
    m_errorText.clear();
    std::error_code ec;
    const fs::path folder = FolderOf(path, isFolder, ec);
    if (ec) {
        m_errorText =
            QStringLiteral("%1: its folder cannot be found (%2)").arg(path, QString::fromStdString(ec.message()));
        return false;
    }
    const QString shown = QStringFromPath(folder);
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    m_lock.emplace();
    const auto tell = [&] {
        PrintError(QStringLiteral("Waiting for another program writing save files in %1...").arg(shown));
    };
    const bool taken =
        m_lock->Acquire(folder, g_waitLeftMs, error, platform::CFolderLock::Sharing::WithinProcess, tell);
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    g_waitLeftMs = std::max(0, g_waitLeftMs - static_cast<int>(waited));
    if (taken)
        return true;
    m_busy = m_lock->WasBusy();
    m_errorText = QString::fromStdString(error);
    m_lock.reset();
    return false;
}

void RecoverFolderOf(const QString& path, bool isFolder)
{
    std::error_code ec;
    const fs::path folder = FolderOf(path, isFolder, ec);
    static QSet<QString> done;
    if (ec || done.contains(QStringFromPath(folder)))
        return;
    done.insert(QStringFromPath(folder));
    CFolderHold hold;
    if (!hold.Take(path, isFolder) && hold.Busy()) {
        PrintError(hold.ErrorText() + QStringLiteral("; reading the files as they are"));
        return;
    }
    Recover(folder);
}

bool HoldAndRecoverFolderOf(CFolderHold& hold, const QString& path)
{
    if (!hold.Take(path)) {
        if (hold.Busy()) {
            PrintError(hold.ErrorText());
            return false;
        }
        return true;
    }
    std::error_code ec;
    Recover(FolderOf(path, false, ec));
    return true;
}
