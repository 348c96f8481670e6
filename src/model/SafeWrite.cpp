// Writing save files so that a failure at any moment (full disk, read-only
// file, crash) leaves the player's original file as it was.
#include "model/SafeWrite.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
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

// Writes the parts to the temporary file and forces them onto the disk, with
// the given permissions. On failure returns the reason.
std::optional<std::string> FillTemporary(const CTemporaryFile& temporary, std::initializer_list<Part> parts,
                                         std::optional<fs::perms> permissions)
{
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

    if (permissions) {
        std::error_code ec;
        fs::permissions(temporary.Path(), *permissions, ec);
        if (ec)
            return "cannot keep the file's permissions (" + ec.message() + ")";
    }
    return std::nullopt;
}

// Renames the filled temporary file over target, in one step.
std::optional<std::string> ReplaceWith(CTemporaryFile& temporary, const fs::path& target)
{
    std::error_code ec;
    fs::rename(temporary.Path(), target, ec);
    if (ec)
        return "cannot replace the file (" + ec.message() + ")";
    temporary.Commit();
    return std::nullopt;
}

// Writes the parts to a temporary file beside target, forces them onto the
// disk and renames the result over target. On failure returns the reason.
std::optional<std::string> WriteDurably(const fs::path& target, std::initializer_list<Part> parts,
                                        std::optional<fs::perms> permissions)
{
    CTemporaryFile temporary(fs::path(target).concat(".tmp"));
    if (auto reason = FillTemporary(temporary, parts, permissions))
        return reason;
    return ReplaceWith(temporary, target);
}

const std::string kUnchanged = " The file was not changed.";

// Keeps target's content before this run as NAME.bak, once per run. On
// failure returns the message.
std::optional<std::string> KeepBackup(const std::string& path, const fs::path& target, fs::perms permissions)
{
    const std::string key = target.string();
    if (HandledFiles().contains(key))
        return std::nullopt;
    std::vector<std::uint8_t> previous;
    std::string readError;
    if (ReadWholeFile(path, 0, previous, readError) != kLoadOk)
        return "Cannot keep a backup of " + path + ": " + readError + "." + kUnchanged;
    const fs::path backup = fs::path(target).concat(".bak");
    if (const auto reason = WriteDurably(backup, {previous}, permissions))
        return "Cannot keep a backup of " + path + " as " + backup.string() + ": " + *reason + "." + kUnchanged;
    HandledFiles().insert(key);
    return std::nullopt;
}

// A write of an open group: its new content is on the disk beside the file.
struct PendingWrite {
    std::string path;   // as the caller named it, for messages
    fs::path target;
    std::unique_ptr<CTemporaryFile> temporary;
    std::optional<fs::perms> permissions;   // none: the file did not exist
};

struct WriteGroupState {
    std::vector<PendingWrite> pending;
    bool failed = false;
};

WriteGroupState* g_group = nullptr;

// Writes (or, in an open group, prepares) the new content of target. On
// failure returns the message.
std::optional<std::string> WriteTarget(const std::string& path, const fs::path& target, Part head, Part rest,
                                       std::optional<fs::perms> permissions)
{
    if (!g_group) {
        if (permissions)
            if (auto message = KeepBackup(path, target, *permissions))
                return message;
        if (const auto reason = WriteDurably(target, {head, rest}, permissions))
            return "Cannot write " + path + ": " + *reason + "." + (permissions ? kUnchanged : "");
        if (!permissions)   // what was there before this run is "nothing": no backup to make later
            HandledFiles().insert(target.string());
        return std::nullopt;
    }
    // A second write of the same file in one group replaces the first.
    std::erase_if(g_group->pending, [&](const PendingWrite& write) { return write.target == target; });
    auto temporary = std::make_unique<CTemporaryFile>(fs::path(target).concat(".tmp"));
    if (const auto reason = FillTemporary(*temporary, {head, rest}, permissions))
        return "Cannot write " + path + ": " + *reason + "." + (permissions ? kUnchanged : "");
    g_group->pending.push_back({path, target, std::move(temporary), permissions});
    return std::nullopt;
}

} // namespace

bool WriteFileSafely(const std::string& path, std::span<const std::uint8_t> head,
                     std::span<const std::uint8_t> rest, std::string& errorText)
{
    const auto fail = [&errorText](std::string message) {
        if (g_group)
            g_group->failed = true;
        errorText = std::move(message);
        return false;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found)
        return fail("Cannot write " + path + ": " + ec.message() + "." + kUnchanged);

    if (!fs::exists(status)) {
        fs::path fresh = fs::weakly_canonical(path, ec);
        if (ec || fresh.empty())
            fresh = path;
        if (auto message = WriteTarget(path, fresh, head, rest, std::nullopt))
            return fail(std::move(*message));
        errorText.clear();
        return true;
    }

    if (!fs::is_regular_file(status))
        return fail("Cannot write " + path + ": it is not a file." + kUnchanged);
    // Renaming over a read-only file would succeed, so ask the file itself.
    if (FilePtr probe{std::fopen(path.c_str(), "r+b")}; !probe) {
        const std::string reason = LastSystemError();
        return fail("Cannot write " + path + ": the file cannot be opened for writing (" + reason + ")."
                    + kUnchanged);
    }

    // Write through a symbolic link to the file it names.
    fs::path target = fs::canonical(path, ec);
    if (ec)
        target = path;
    if (auto message = WriteTarget(path, target, head, rest, status.permissions()))
        return fail(std::move(*message));
    errorText.clear();
    return true;
}

CWriteGroup::CWriteGroup()
{
    g_group = new WriteGroupState;
}

CWriteGroup::~CWriteGroup()
{
    delete g_group;   // the temporary files of what was not committed go with it
    g_group = nullptr;
}

bool CWriteGroup::Commit(std::string& errorText)
{
    std::vector<PendingWrite> pending = std::move(g_group->pending);
    g_group->pending.clear();
    if (g_group->failed) {
        errorText = "No file was written, because a file of the same save could not be written.";
        return false;
    }
    // Every backup first: a backup that cannot be kept stops the save before
    // any file is replaced.
    for (const PendingWrite& write : pending)
        if (write.permissions)
            if (auto message = KeepBackup(write.path, write.target, *write.permissions)) {
                errorText = *message + " No other file was written either.";
                return false;
            }
    std::string replaced;
    for (PendingWrite& write : pending) {
        if (const auto reason = ReplaceWith(*write.temporary, write.target)) {
            errorText = "Cannot write " + write.path + ": " + *reason + "."
                        + (replaced.empty() ? " No file was written." : " Already written:" + replaced + ".");
            return false;
        }
        if (!write.permissions)
            HandledFiles().insert(write.target.string());
        replaced += " " + write.path;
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
