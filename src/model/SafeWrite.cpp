// Writing save files so that a failure at any moment (full disk, read-only
// file, crash) leaves the player's original file as it was.
#include "model/SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "model/FileRead.h"
#include "model/SaveFile.h"

namespace fs = std::filesystem;

namespace {

using Part = std::span<const std::uint8_t>;

// Bytes a test lets the durable writes put out before they fail; -1: no limit.
long long g_writeBudget = -1;

// Files whose content before this run has been kept as NAME.bak (or that did
// not exist before this run), by their resolved path.
std::set<std::string>& HandledFiles()
{
    static std::set<std::string> files;
    return files;
}

// The platform's call that forces a file's data onto the disk.
bool FlushToDisk(std::FILE* file)
{
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

bool WritePart(std::FILE* file, Part part)
{
    std::size_t allowed = part.size();
    if (g_writeBudget >= 0 && static_cast<unsigned long long>(g_writeBudget) < part.size())
        allowed = static_cast<std::size_t>(g_writeBudget);
    if (g_writeBudget >= 0)
        g_writeBudget -= static_cast<long long>(allowed);
    if (allowed > 0 && std::fwrite(part.data(), 1, allowed, file) != allowed)
        return false;
    if (allowed < part.size()) {
        errno = ENOSPC;   // the simulated full disk
        return false;
    }
    return true;
}

// Removes the temporary file unless the write got as far as renaming it.
class CTemporaryFile {
public:
    explicit CTemporaryFile(fs::path path) : m_path(std::move(path)) {}
    ~CTemporaryFile()
    {
        if (!m_committed) {
            std::error_code ec;
            fs::remove(m_path, ec);
        }
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;
    const fs::path& Path() const { return m_path; }
    void Commit() { m_committed = true; }

private:
    fs::path m_path;
    bool m_committed = false;
};

// Writes the parts to a temporary file beside target, forces them onto the
// disk and renames the result over target. On failure returns the reason.
std::optional<std::string> WriteDurably(const fs::path& target, std::initializer_list<Part> parts,
                                        std::optional<fs::perms> permissions)
{
    CTemporaryFile temporary(fs::path(target).concat(".tmp"));
    FilePtr file(std::fopen(temporary.Path().string().c_str(), "wb"));
    if (!file) {
        const std::string reason = LastSystemError();
        return "cannot create the temporary file " + temporary.Path().string() + " (" + reason + ")";
    }
    for (Part part : parts)
        if (!WritePart(file.get(), part))
            return "writing failed (" + LastSystemError() + ")";
    if (std::fflush(file.get()) != 0 || !FlushToDisk(file.get()))
        return "writing failed (" + LastSystemError() + ")";
    if (std::fclose(file.release()) != 0)
        return "writing failed (" + LastSystemError() + ")";

    std::error_code ec;
    if (permissions) {
        fs::permissions(temporary.Path(), *permissions, ec);
        if (ec)
            return "cannot keep the file's permissions (" + ec.message() + ")";
    }
    fs::rename(temporary.Path(), target, ec);
    if (ec)
        return "cannot replace the file (" + ec.message() + ")";
    temporary.Commit();
    return std::nullopt;
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> rest, std::string& errorText)
{
    const std::string unchanged = " The file was not changed.";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        errorText = "Cannot write " + path + ": " + ec.message() + "." + unchanged;
        return false;
    }

    if (!fs::exists(status)) {
        if (const auto reason = WriteDurably(path, {head, rest}, std::nullopt)) {
            errorText = "Cannot write " + path + ": " + *reason + ".";
            return false;
        }
        // What was there before this run is "nothing": no backup to make later.
        HandledFiles().insert(fs::weakly_canonical(path, ec).string());
        errorText.clear();
        return true;
    }

    if (!fs::is_regular_file(status)) {
        errorText = "Cannot write " + path + ": it is not a file." + unchanged;
        return false;
    }
    // Renaming over a read-only file would succeed, so ask the file itself.
    if (FilePtr probe{std::fopen(path.c_str(), "r+b")}; !probe) {
        const std::string reason = LastSystemError();
        errorText = "Cannot write " + path + ": the file cannot be opened for writing (" + reason + ")."
                    + unchanged;
        return false;
    }

    // Write through a symbolic link to the file it names.
    fs::path target = fs::canonical(path, ec);
    if (ec)
        target = path;
    const fs::perms permissions = status.permissions();

    const std::string key = target.string();
    if (!HandledFiles().contains(key)) {
        std::vector<std::uint8_t> previous;
        std::string readError;
        if (ReadWholeFile(path, 0, previous, readError) != kLoadOk) {
            errorText = "Cannot keep a backup of " + path + ": " + readError + "." + unchanged;
            return false;
        }
        const fs::path backup = fs::path(target).concat(".bak");
        if (const auto reason = WriteDurably(backup, {previous}, permissions)) {
            errorText = "Cannot keep a backup of " + path + " as " + backup.string() + ": " + *reason + "."
                        + unchanged;
            return false;
        }
        HandledFiles().insert(key);
    }

    if (const auto reason = WriteDurably(target, {head, rest}, permissions)) {
        errorText = "Cannot write " + path + ": " + *reason + "." + unchanged;
        return false;
    }
    errorText.clear();
    return true;
}

void KeepNoBackupOf(const std::string& path)
{
    // The same key as WriteFileSafely takes for an existing file.
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec)
        target = path;
    HandledFiles().insert(target.string());
}

void ResetBackupsForTesting()
{
    HandledFiles().clear();
}

void FailWritesAfterForTesting(long long bytes)
{
    g_writeBudget = bytes;
}
