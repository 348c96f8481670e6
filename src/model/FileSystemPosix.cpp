// The model's file-system calls on POSIX systems.
#include "model/FileSystem.h"
#include "model/SharedFolderLocks.h"

#include "model/RunTogether.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string SystemError(int error = errno)
{
    return std::strerror(error);
}

FileFacts FactsOf(const struct stat& st)
{
    FileFacts facts;
    facts.exists = true;
    facts.isLink = S_ISLNK(st.st_mode);
    facts.isRegular = S_ISREG(st.st_mode);
    facts.isFolder = S_ISDIR(st.st_mode);
    facts.size = static_cast<std::uint64_t>(st.st_size);
    facts.device = static_cast<std::uint64_t>(st.st_dev);
    facts.inode = static_cast<std::uint64_t>(st.st_ino);
    facts.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
    facts.owner = static_cast<std::uint32_t>(st.st_uid);
    facts.group = static_cast<std::uint32_t>(st.st_gid);
    return facts;
}

// A descriptor closed when it goes out of scope.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : m_fd(fd) {}
    ~CDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::string& errorText)
{
    const std::size_t allowed = TakeWriteBudget(bytes.size());
    std::size_t done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            errorText = SystemError(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (allowed < bytes.size()) {
        errorText = SystemError(ENOSPC);   // the simulated full disk
        return false;
    }
    return true;
}

// Opens path for reading without ever blocking: O_NONBLOCK makes the open of
// a FIFO without a writer return at once; anything but a regular file is then
// refused before a single read.
ReadStatus OpenRegular(const fs::path& path, bool followLink, int& fd, FileFacts& facts, std::string& errorText)
{
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW);
    fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT) {
            errorText = SystemError(error);
            return ReadStatus::Missing;
        }
        if (error == ELOOP) {
            errorText = "it is a symbolic link";
            return ReadStatus::NotRegular;
        }
        errorText = SystemError(error);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        errorText = "cannot measure: " + SystemError();
        return ReadStatus::Failed;
    }
    facts = FactsOf(st);
    if (!facts.isRegular) {
        errorText = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file (a device, pipe or socket)";
        return ReadStatus::NotRegular;
    }
    // Reads must wait for the disk like any other read.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return ReadStatus::Ok;
}

ReadStatus ReadUpTo(int fd, std::size_t count, Bytes& bytes, std::string& errorText)
{
    bytes.resize(count);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, bytes.data() + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            errorText = "cannot read: " + SystemError();
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return ReadStatus::Ok;
}

}   // namespace

bool LookAt(const fs::path& path, FileFacts& facts, std::string& errorText)
{
    facts = {};
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        facts = FactsOf(st);
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR)
        return true;
    errorText = SystemError();
    return false;
}

ReadStatus ReadRegularFile(const fs::path& path, std::size_t maxSize, bool followLink, Bytes& bytes, FileFacts& facts,
                           std::string& errorText)
{
    bytes.clear();
    int fd = -1;
    const ReadStatus opened = OpenRegular(path, followLink, fd, facts, errorText);
    const CDescriptor closer(fd);
    if (opened != ReadStatus::Ok)
        return opened;
    if (facts.size > maxSize) {
        errorText = "the file is too large to be a save file (" + std::to_string(facts.size) + " bytes, at most "
                    + std::to_string(maxSize) + " expected)";
        return ReadStatus::TooLarge;
    }
    // One byte more than measured tells a file that grew while it was read.
    const ReadStatus read = ReadUpTo(fd, static_cast<std::size_t>(facts.size) + 1, bytes, errorText);
    if (read == ReadStatus::Ok && bytes.size() != facts.size) {
        errorText = "the file changed while it was read";
        bytes.clear();
        return ReadStatus::Failed;
    }
    return read;
}

ReadStatus ReadFileStart(const fs::path& path, std::size_t count, Bytes& bytes, FileFacts& facts,
                         std::string& errorText)
{
    bytes.clear();
    int fd = -1;
    const ReadStatus opened = OpenRegular(path, true, fd, facts, errorText);
    const CDescriptor closer(fd);
    if (opened != ReadStatus::Ok)
        return opened;
    return ReadUpTo(fd, count, bytes, errorText);
}

bool CanWriteFile(const fs::path& path, bool followLink, std::string& errorText)
{
    // A file its owner made read-only is refused by its mode, not only by
    // whether this process could open it: root always could.
    struct stat st {};
    const int looked = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (looked == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0) {
        errorText = "it is read-only";
        return false;
    }
    const int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW);
    const CDescriptor fd(::open(path.c_str(), flags));
    if (fd.Get() < 0) {
        errorText = SystemError();
        return false;
    }
    return true;
}

CNewFile::~CNewFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_path.empty() && !m_keep)
        ::unlink(m_path.c_str());
}

bool CNewFile::Create(const fs::path& folder, const std::string& prefix, const std::string& suffix,
                      std::string& errorText)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (CreateNamed(folder / RandomName(prefix, suffix), errorText))
            return true;
        if (errno != EEXIST)
            return false;
    }
    errorText = "cannot find a free temporary name in " + folder.string();
    return false;
}

bool CNewFile::CreateNamed(const fs::path& path, std::string& errorText)
{
    // O_EXCL with O_CREAT never follows a link planted at the name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        errorText = "cannot create " + path.string() + " (" + SystemError(error) + ")";
        errno = error;
        return false;
    }
    m_fd = fd;
    m_path = path;
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        m_facts = FactsOf(st);
    return true;
}

bool CNewFile::Write(std::span<const std::uint8_t> bytes, std::string& errorText)
{
    if (!WriteAll(m_fd, bytes, errorText)) {
        errorText = "writing failed (" + errorText + ")";
        return false;
    }
    return true;
}

namespace {

// Whether this process may give a file it owns to group.
bool IsMemberOf(std::uint32_t group)
{
    if (::getegid() == group)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int listed = ::getgroups(count, groups.data());
    groups.resize(static_cast<std::size_t>(std::max(listed, 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

}   // namespace

bool CNewFile::TakeModeAndOwner(const FileFacts& of, std::string& errorText)
{
    if (!of.exists)
        return true;   // nothing to take after: a new file as the system makes it
    // Before any content is written. The new file starts as 0666 less the
    // umask; what it ends with never depends on the umask.
    // Only root may give a file away; anyone else keeps their own ownership,
    // which is what a write by that user has always done, but takes the
    // group where they belong to it, so a folder shared by a group stays
    // writable by all of it.
    const bool root = ::geteuid() == 0;
    const bool otherGroup = of.group != m_facts.group && (root || IsMemberOf(of.group));
    if ((root && of.owner != m_facts.owner) || otherGroup)
        if (::fchown(m_fd, root ? of.owner : static_cast<uid_t>(-1), otherGroup ? of.group : static_cast<gid_t>(-1))
            != 0) {
            errorText = "cannot keep the file's owner (" + SystemError() + ")";
            return false;
        }
    if (::fchmod(m_fd, of.mode & 0777) != 0) {
        errorText = "cannot keep the file's permissions (" + SystemError() + ")";
        return false;
    }
    return true;
}

bool CNewFile::SyncAndClose(std::string& errorText)
{
    return Finish(true, errorText);
}

bool CNewFile::Close(std::string& errorText)
{
    return Finish(false, errorText);
}

bool CNewFile::Finish(bool sync, std::string& errorText)
{
    const bool synced = !sync || ::fsync(m_fd) == 0;
    const int syncError = errno;
    struct stat st {};
    if (synced && ::fstat(m_fd, &st) == 0)
        m_facts = FactsOf(st);
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    if (!synced || !closed) {
        errorText = "writing failed (" + SystemError(!synced ? syncError : closeError) + ")";
        return false;
    }
    return true;
}

bool Rename(const fs::path& from, const fs::path& to, std::string& errorText)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    errorText = SystemError();
    return false;
}

bool RenameNoReplace(const fs::path& from, const fs::path& to, std::string& errorText)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        errorText = SystemError();
        return false;
    }
    // A file system that cannot refuse in the rename itself: nothing may be
    // at the name now, and the caller's folder lock keeps other writers of
    // ours out until the rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errorText = SystemError(EEXIST);
        return false;
    }
    if (errno != ENOENT) {
        errorText = SystemError();
        return false;
    }
    return Rename(from, to, errorText);
}

bool HardLink(const fs::path& from, const fs::path& to, std::string& errorText)
{
    if (::link(from.c_str(), to.c_str()) == 0)   // link() never follows a link at from
        return true;
    errorText = SystemError();
    return false;
}

bool Remove(const fs::path& path, std::string& errorText)
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    errorText = SystemError();
    return false;
}

bool SyncFolder(const fs::path& folder, std::string& errorText)
{
    const CDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        errorText = "cannot flush the folder " + folder.string() + " (" + SystemError() + ")";
        return false;
    }
    return true;
}

namespace {

// Read-only is enough: fsync forces a file's (or folder's) data whichever way
// it was opened. O_NONBLOCK: a FIFO planted here never blocks.
int OpenToFlush(const fs::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

std::string CannotFlush(const fs::path& path, int error)
{
    return "cannot flush " + path.string() + " to the disk (" + SystemError(error) + ")";
}

}   // namespace

bool Flush(const fs::path& path, std::string& errorText)
{
    const CDescriptor fd(OpenToFlush(path));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        errorText = CannotFlush(path, errno);
        return false;
    }
    return true;
}

bool FlushTogether(const std::vector<fs::path>& paths, std::string& errorText)
{
    // Everything is opened here, and the flushes wait together, each in a
    // thread of its own: a flush mostly waits for the disk, and the waits
    // overlap only when they are issued together.
    std::vector<std::unique_ptr<CDescriptor>> fds;
    for (const fs::path& path : paths) {
        fds.push_back(std::make_unique<CDescriptor>(OpenToFlush(path)));
        if (fds.back()->Get() < 0) {
            errorText = CannotFlush(path, errno);
            return false;
        }
    }
    std::vector<int> errors(paths.size(), 0);
    run_together::Run(paths.size(), [&](std::size_t i) { errors[i] = ::fsync(fds[i]->Get()) == 0 ? 0 : errno; });
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (errors[i] != 0) {
            errorText = CannotFlush(paths[i], errors[i]);
            return false;
        }
    return true;
}

std::vector<std::string> ListFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

bool MakeFolder(const fs::path& path, const FileFacts& like, bool& created, std::string& errorText)
{
    // Made open to this user alone, then given like's owner and bits through
    // its own descriptor: the umask never decides, and the folder is never
    // more open than it ends up.
    created = ::mkdir(path.c_str(), like.exists ? 0700 : 0777) == 0;
    if (!created && errno != EEXIST) {
        errorText = "cannot make the folder " + path.string() + " (" + SystemError() + ")";
        return false;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        errorText = "cannot look at " + path.string() + " (" + SystemError() + ")";
        return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        errorText = path.string()
                    + (S_ISLNK(st.st_mode) ? " is a symbolic link, not a folder" : " is there but is not a folder");
        return false;
    }
    if (!created || !like.exists)
        return true;
    const auto undo = [&](const std::string& what) {
        errorText = "cannot give the new folder " + path.string() + " its " + what + " (" + SystemError() + ")";
        ::rmdir(path.c_str());
        created = false;
        return false;
    };
    // O_NOFOLLOW: a link swapped in since the mkdir is refused, never followed.
    const CDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0)
        return undo("owner and permissions");
    const bool root = ::geteuid() == 0;
    const bool otherOwner = root && like.owner != st.st_uid;
    const bool otherGroup = like.group != st.st_gid && (root || IsMemberOf(like.group));
    if ((otherOwner || otherGroup)
        && ::fchown(fd.Get(), otherOwner ? like.owner : static_cast<uid_t>(-1),
                    otherGroup ? like.group : static_cast<gid_t>(-1))
               != 0)
        return undo("owner");
    // After the owner: a change of owner may clear the set-id bits.
    if (::fchmod(fd.Get(), like.mode & 07777) != 0)
        return undo("permissions");
    return true;
}

bool CanWriteInFolder(const fs::path& path, std::string& errorText)
{
    // The effective ids decide, as they do for the writes that follow.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    errorText = SystemError();
    return false;
}

bool RemoveFolder(const fs::path& path, std::string& errorText)
{
    if (::rmdir(path.c_str()) == 0)
        return true;
    errorText = SystemError();
    return false;
}

std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    if (!::localtime_r(&now, &local) || std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0)
        return "00000000-000000";
    return text;
}

bool ListFolder(const fs::path& folder, std::vector<std::string>& names, std::string& errorText)
{
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        errorText = "cannot read the folder " + folder.string() + " (" + SystemError() + ")";
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int error = errno;
    ::closedir(dir);
    if (error != 0) {
        errorText = "cannot read the folder " + folder.string() + " (" + SystemError(error) + ")";
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

using namespace shared_locks;

CFolderLock::~CFolderLock()
{
    if (m_shared) {
        const std::lock_guard<std::mutex> guard(SharedLocksMutex());
        const auto found = SharedLocks().find({m_device, m_inode});
        if (found != SharedLocks().end() && --found->second.holders == 0) {
            ::close(found->second.fd);   // closing the descriptor releases the lock
            SharedLocks().erase(found);
        }
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFolderLock::Acquire(const fs::path& folder, int waitMs, std::string& errorText, Sharing sharing,
                          const std::function<void()>& stillWaiting)
{
    m_busy = false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        errorText = "cannot open the folder " + folder.string() + " (" + SystemError() + ")";
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const FolderId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    const auto share = [&](SharedLock& lock) {
        ++lock.holders;
        m_shared = true;
        m_device = id.first;
        m_inode = id.second;
        return true;
    };
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        int error = 0;
        {
            const std::lock_guard<std::mutex> guard(SharedLocksMutex());
            auto& shared = SharedLocks();
            if (const auto found = shared.find(id); found != shared.end()) {
                ::close(fd);
                return share(found->second);
            }
            // Some network and foreign file systems keep no locks: write as before.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) {
                if (sharing == Sharing::Alone) {
                    m_fd = fd;
                    return true;
                }
                shared[id].fd = fd;
                return share(shared[id]);
            }
            error = errno;
        }
        if (error != EWOULDBLOCK && error != EINTR) {
            errorText = "cannot lock the folder " + folder.string() + " (" + SystemError(error) + ")";
            break;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (waited >= waitMs) {
            errorText = "another program is writing save files in " + folder.string() + " right now";
            m_busy = true;
            break;
        }
        if (!told && waited >= kFolderLockNoticeMs && stillWaiting) {
            told = true;
            stillWaiting();
        }
        ::usleep(20000);
    }
    ::close(fd);
    return false;
}

}   // namespace platform
