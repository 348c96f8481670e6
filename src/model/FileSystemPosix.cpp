// The model's file-system calls on POSIX systems.
#include "model/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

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

} // namespace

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

ReadStatus ReadRegularFile(const fs::path& path, std::size_t maxSize, bool followLink, Bytes& bytes,
                           FileFacts& facts, std::string& errorText)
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

bool CNewFile::TakeModeAndOwner(const FileFacts& of, std::string& errorText)
{
    // Before any content is written: the new file starts with the usual
    // permissions of a new file (0666 less the umask).
    // Only root may give a file away; anyone else keeps their own ownership,
    // which is what a write by that user has always done.
    if (::geteuid() == 0 && (of.owner != m_facts.owner || of.group != m_facts.group))
        if (::fchown(m_fd, of.owner, of.group) != 0) {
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
    const bool synced = ::fsync(m_fd) == 0;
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

bool MakeFolder(const fs::path& path, bool& created, std::string& errorText)
{
    created = ::mkdir(path.c_str(), 0777) == 0;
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
        errorText = path.string() + (S_ISLNK(st.st_mode) ? " is a symbolic link, not a folder"
                                                         : " is there but is not a folder");
        return false;
    }
    return true;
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
    std::tm local {};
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

CFolderLock::~CFolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);   // closing the descriptor releases the lock
}

bool CFolderLock::Acquire(const fs::path& folder, int waitMs, std::string& errorText)
{
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        errorText = "cannot open the folder " + folder.string() + " (" + SystemError() + ")";
        return false;
    }
    for (int waited = 0;; waited += 20) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        // Some network and foreign file systems keep no locks: write as before.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            errorText = "cannot lock the folder " + folder.string() + " (" + SystemError() + ")";
            break;
        }
        if (waited >= waitMs) {
            errorText = "another program is writing save files in " + folder.string() + " right now";
            break;
        }
        ::usleep(20000);
    }
    ::close(m_fd);
    m_fd = -1;
    return false;
}

} // namespace platform
