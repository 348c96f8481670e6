// The model's file-system calls on Windows, through the wide-character Win32
// API so that a game folder with any characters in its path works (a narrow
// path would go through the ANSI code page and lose Hangul on most systems).
#include "model/FileSystem.h"
#include "model/SharedFolderLocks.h"

#include "model/PathText.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <io.h>

namespace platform {

namespace {

// Where a lock file of CFolderLock lives while a save runs (see there).
const wchar_t kLockName[] = L".talvenor-writing.lock";

std::string Utf8(const wchar_t* text, int length)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The system's text for an error, in UTF-8, without the closing period and
// line break, so that it reads like strerror() inside the model's sentences.
std::string SystemError(DWORD error = ::GetLastError())
{
    wchar_t* text = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8(text, static_cast<int>(length)) : std::string();
    if (text)
        ::LocalFree(text);
    while (!message.empty()
           && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    if (message.empty())
        message = "system error " + std::to_string(error);
    return message;
}

// The name to hand to the system. Win32 refuses paths of MAX_PATH characters
// or more (folders: 248) unless they are absolute and carry the \\?\ prefix,
// which also turns off the system's own clean-up of "." and ".." and "/": so
// a long path is made absolute and normal first.
std::wstring Native(const fs::path& path)
{
    std::wstring name = path.native();
    if (name.size() < 248 || name.starts_with(L"\\\\?\\"))
        return name;
    std::error_code ec;
    fs::path full = fs::absolute(path, ec);
    if (ec)
        return name;
    std::wstring text = full.lexically_normal().make_preferred().native();
    if (text.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + text.substr(2);
    return L"\\\\?\\" + text;
}

bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_DRIVE;
}

// A handle closed when it goes out of scope.
class CHandle {
public:
    explicit CHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~CHandle() { Reset(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (Valid())
            ::CloseHandle(m_handle);
        m_handle = handle;
    }
    HANDLE Release()
    {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE m_handle;
};

// The class's int members hold C runtime descriptors that own the handle:
// _close() closes the handle with them.
int ToDescriptor(HANDLE handle)
{
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), 0);
    if (fd < 0)
        ::CloseHandle(handle);
    return fd;
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// Share modes that never stand in the way of the game or another program
// reading, writing, renaming or deleting the file while the model has it open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE Open(const fs::path& path, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    return ::CreateFileW(Native(path).c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// What an open handle tells of its file. Symbolic links and junctions are
// the "name surrogate" reparse points; other reparse points (cloud files,
// deduplicated files) hold data like any file.
bool FactsOf(HANDLE handle, FileFacts& facts, std::string& errorText)
{
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        errorText = "cannot measure: " + SystemError();
        return false;
    }
    facts = {};
    facts.exists = true;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        facts.isLink = ::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)
                       && IsReparseTagNameSurrogate(tag.ReparseTag);
    }
    facts.isFolder = !facts.isLink && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.isRegular = !facts.isLink && !facts.isFolder && ::GetFileType(handle) == FILE_TYPE_DISK;
    facts.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    facts.device = info.dwVolumeSerialNumber;
    facts.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    // Windows has the read-only attribute where POSIX has permission bits.
    facts.mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    if (facts.isFolder)
        facts.mode |= 0111;
    return true;
}

bool WriteAll(HANDLE handle, std::span<const std::uint8_t> bytes, std::string& errorText)
{
    const std::size_t allowed = TakeWriteBudget(bytes.size());
    std::size_t done = 0;
    while (done < allowed) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(allowed - done, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr)) {
            errorText = SystemError();
            return false;
        }
        if (written == 0) {
            errorText = SystemError(ERROR_DISK_FULL);
            return false;
        }
        done += written;
    }
    if (allowed < bytes.size()) {
        errorText = std::strerror(ENOSPC);   // the simulated full disk, in the words of the test seam
        return false;
    }
    return true;
}

// Opens path for reading. Unless followLink, the entry itself is opened and
// a link is refused; anything but a file on a disk (a folder, a pipe, a
// console or other device) is refused before a single read.
ReadStatus OpenRegular(const fs::path& path, bool followLink, CHandle& handle, FileFacts& facts, std::string& errorText)
{
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so that it is named as one.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN;
    handle.Reset(
        Open(path, GENERIC_READ, kShareAll, OPEN_EXISTING, flags | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT)));
    if (!handle.Valid()) {
        const DWORD error = ::GetLastError();
        errorText = SystemError(error);
        return IsMissing(error) ? ReadStatus::Missing : ReadStatus::Failed;
    }
    // A console, the NUL device or a pipe has no file information to ask for.
    if (::GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        errorText = "it is not a regular file (a device, pipe or socket)";
        return ReadStatus::NotRegular;
    }
    if (!FactsOf(handle.Get(), facts, errorText))
        return ReadStatus::Failed;
    if (facts.isLink) {
        errorText = "it is a symbolic link";
        return ReadStatus::NotRegular;
    }
    if (!followLink && !facts.isFolder) {
        // A reparse point that is no link was opened as itself: open its
        // data, and make sure it is still the same file.
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileInformationByHandle(handle.Get(), &info)
            && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            const FileFacts first = facts;
            handle.Reset(Open(path, GENERIC_READ, kShareAll, OPEN_EXISTING, flags));
            if (!handle.Valid()) {
                errorText = SystemError();
                return ReadStatus::Failed;
            }
            if (!FactsOf(handle.Get(), facts, errorText))
                return ReadStatus::Failed;
            if (facts.device != first.device || facts.inode != first.inode) {
                errorText = "the file changed while it was read";
                return ReadStatus::Failed;
            }
        }
    }
    if (!facts.isRegular) {
        errorText = facts.isFolder ? "it is a folder" : "it is not a regular file (a device, pipe or socket)";
        return ReadStatus::NotRegular;
    }
    return ReadStatus::Ok;
}

ReadStatus ReadUpTo(HANDLE handle, std::size_t count, Bytes& bytes, std::string& errorText)
{
    bytes.resize(count);
    std::size_t done = 0;
    while (done < count) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD read = 0;
        if (!::ReadFile(handle, bytes.data() + done, chunk, &read, nullptr)) {
            errorText = "cannot read: " + SystemError();
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (read == 0)
            break;
        done += read;
    }
    bytes.resize(done);
    return ReadStatus::Ok;
}

// Creates exactly path, failing when anything is there: CREATE_NEW never
// opens an existing entry, a link included, so nothing planted is followed.
HANDLE CreateExclusive(const fs::path& path, DWORD& error)
{
    const HANDLE handle = Open(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES | DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
    error = handle == INVALID_HANDLE_VALUE ? ::GetLastError() : ERROR_SUCCESS;
    return handle;
}

// The read-only attribute makes DeleteFileW and MoveFileExW refuse where
// unlink() and rename() would go ahead; the model only ever removes or
// replaces files it made or already checked, so the attribute is taken off.
bool ClearReadOnly(const std::wstring& name)
{
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
           && ::SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

}   // namespace

bool LookAt(const fs::path& path, FileFacts& facts, std::string& errorText)
{
    facts = {};
    // Reading attributes needs no access that another program's share mode could deny.
    const CHandle handle(Open(path, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    if (!handle.Valid()) {
        const DWORD error = ::GetLastError();
        if (IsMissing(error))
            return true;
        errorText = SystemError(error);
        return false;
    }
    return FactsOf(handle.Get(), facts, errorText);
}

ReadStatus ReadRegularFile(const fs::path& path, std::size_t maxSize, bool followLink, Bytes& bytes, FileFacts& facts,
                           std::string& errorText)
{
    bytes.clear();
    CHandle handle;
    const ReadStatus opened = OpenRegular(path, followLink, handle, facts, errorText);
    if (opened != ReadStatus::Ok)
        return opened;
    if (facts.size > maxSize) {
        errorText = "the file is too large to be a save file (" + std::to_string(facts.size) + " bytes, at most "
                    + std::to_string(maxSize) + " expected)";
        return ReadStatus::TooLarge;
    }
    // One byte more than measured tells a file that grew while it was read.
    const ReadStatus read = ReadUpTo(handle.Get(), static_cast<std::size_t>(facts.size) + 1, bytes, errorText);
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
    CHandle handle;
    const ReadStatus opened = OpenRegular(path, true, handle, facts, errorText);
    if (opened != ReadStatus::Ok)
        return opened;
    return ReadUpTo(handle.Get(), count, bytes, errorText);
}

bool CanWriteFile(const fs::path& path, bool followLink, std::string& errorText)
{
    const std::wstring name = Native(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)
        && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        errorText = "it has the read-only attribute";
        return false;
    }
    const CHandle handle(Open(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                              followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT));
    if (!handle.Valid()) {
        errorText = SystemError();
        return false;
    }
    if (!followLink) {
        FileFacts facts;
        if (!FactsOf(handle.Get(), facts, errorText))
            return false;
        if (facts.isLink) {
            errorText = "it is a symbolic link";
            return false;
        }
    }
    return true;
}

CNewFile::~CNewFile()
{
    if (m_fd >= 0)
        ::_close(m_fd);
    if (!m_path.empty() && !m_keep) {
        std::string ignored;
        Remove(m_path, ignored);
    }
}

bool CNewFile::Create(const fs::path& folder, const std::string& prefix, const std::string& suffix,
                      std::string& errorText)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (CreateNamed(folder / PathFromText(RandomName(prefix, suffix)), errorText))
            return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return false;
    }
    errorText = "cannot find a free temporary name in " + PathText(folder);
    return false;
}

bool CNewFile::CreateNamed(const fs::path& path, std::string& errorText)
{
    DWORD error = ERROR_SUCCESS;
    const HANDLE handle = CreateExclusive(path, error);
    if (handle == INVALID_HANDLE_VALUE) {
        errorText = "cannot create " + PathText(path) + " (" + SystemError(error) + ")";
        ::SetLastError(error);   // Create tells a name taken from any other failure
        return false;
    }
    FileFacts facts;
    FactsOf(handle, facts, errorText);
    m_fd = ToDescriptor(handle);
    if (m_fd < 0) {
        ::DeleteFileW(Native(path).c_str());
        errorText = "cannot create " + PathText(path) + " (out of file descriptors)";
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return false;
    }
    m_path = path;
    m_facts = facts;
    return true;
}

bool CNewFile::Write(std::span<const std::uint8_t> bytes, std::string& errorText)
{
    if (!WriteAll(HandleOf(m_fd), bytes, errorText)) {
        errorText = "writing failed (" + errorText + ")";
        return false;
    }
    return true;
}

bool CNewFile::TakeModeAndOwner(const FileFacts& of, std::string& errorText)
{
    if (!of.exists)
        return true;   // nothing to take after: a new file as the system makes it
    // The owner and the access control list come from the folder, as for any
    // new file there; of the permission bits Windows has only the read-only
    // attribute. It is set through the open handle, which keeps its write
    // access for the content that follows.
    if ((of.mode & 0222) != 0)
        return true;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_READONLY;
    if (!::SetFileInformationByHandle(HandleOf(m_fd), FileBasicInfo, &basic, sizeof basic)) {
        errorText = "cannot keep the file's read-only attribute (" + SystemError() + ")";
        return false;
    }
    m_facts.mode = of.mode;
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
    const HANDLE handle = HandleOf(m_fd);
    const bool synced = !sync || ::FlushFileBuffers(handle) != 0;
    const DWORD syncError = ::GetLastError();
    std::string ignored;
    if (synced)
        FactsOf(handle, m_facts, ignored);
    const bool closed = ::_close(m_fd) == 0;
    m_fd = -1;
    if (!synced || !closed) {
        errorText = "writing failed (" + (synced ? std::string("cannot close the file") : SystemError(syncError)) + ")";
        return false;
    }
    return true;
}

bool Rename(const fs::path& from, const fs::path& to, std::string& errorText)
{
    // WRITE_THROUGH returns only once the rename is on the disk: together
    // with NTFS's journal of folder changes, what SyncFolder cannot do.
    const std::wstring target = Native(to);
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    if (::MoveFileExW(Native(from).c_str(), target.c_str(), flags))
        return true;
    DWORD error = ::GetLastError();
    if (error == ERROR_ACCESS_DENIED && ClearReadOnly(target)) {
        if (::MoveFileExW(Native(from).c_str(), target.c_str(), flags))
            return true;
        error = ::GetLastError();
    }
    errorText = SystemError(error);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        errorText += " (another program may have " + PathText(to.filename()) + " open)";
    return false;
}

bool RenameNoReplace(const fs::path& from, const fs::path& to, std::string& errorText)
{
    // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
    if (::MoveFileExW(Native(from).c_str(), Native(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return true;
    errorText = SystemError();
    return false;
}

bool HardLink(const fs::path& from, const fs::path& to, std::string& errorText)
{
    if (::CreateHardLinkW(Native(to).c_str(), Native(from).c_str(), nullptr))
        return true;
    errorText = SystemError();
    return false;
}

bool Remove(const fs::path& path, std::string& errorText)
{
    const std::wstring name = Native(path);
    if (::DeleteFileW(name.c_str()))
        return true;
    DWORD error = ::GetLastError();
    if (IsMissing(error))
        return true;
    if (error == ERROR_ACCESS_DENIED && ClearReadOnly(name)) {
        if (::DeleteFileW(name.c_str()))
            return true;
        error = ::GetLastError();
    }
    errorText = SystemError(error);
    return false;
}

bool SyncFolder(const fs::path&, std::string&)
{
    // Windows cannot flush a folder: FlushFileBuffers refuses folder handles.
    // NTFS journals its folder changes, and renames are made with
    // MOVEFILE_WRITE_THROUGH, which is as far as Windows goes.
    return true;
}

bool Flush(const fs::path& path, std::string& errorText)
{
    FileFacts facts;
    if (!LookAt(path, facts, errorText))
        return false;
    if (facts.isFolder)
        return true;   // no folder flush on Windows (see SyncFolder)
    // FlushFileBuffers wants a handle that may write; the file is not changed.
    const CHandle handle(Open(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT));
    if (handle.Get() == INVALID_HANDLE_VALUE || !::FlushFileBuffers(handle.Get())) {
        errorText = "cannot flush " + PathText(path) + " to the disk (" + SystemError() + ")";
        return false;
    }
    return true;
}

bool FlushTogether(const std::vector<fs::path>& paths, std::string& errorText)
{
    // Windows flushes files only (see Flush): one after another.
    for (const fs::path& path : paths)
        if (!Flush(path, errorText))
            return false;
    return true;
}

bool ListFolder(const fs::path& folder, std::vector<std::string>& names, std::string& errorText)
{
    names.clear();
    WIN32_FIND_DATAW entry{};
    const HANDLE find =
        ::FindFirstFileExW(Native(folder / L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE) {
        errorText = "cannot read the folder " + PathText(folder) + " (" + SystemError() + ")";
        return false;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8(name.c_str(), static_cast<int>(name.size())));
    } while (::FindNextFileW(find, &entry));
    const DWORD error = ::GetLastError();
    ::FindClose(find);
    if (error != ERROR_NO_MORE_FILES) {
        names.clear();
        errorText = "cannot read the folder " + PathText(folder) + " (" + SystemError(error) + ")";
        return false;
    }
    std::sort(names.begin(), names.end());
    return true;
}

std::vector<std::string> ListFolder(const fs::path& folder)
{
    std::vector<std::string> names;
    std::string ignored;
    ListFolder(folder, names, ignored);
    return names;
}

bool MakeFolder(const fs::path& path, const FileFacts&, bool& created, std::string& errorText)
{
    // The new folder inherits the access list of the folder it is in, as any
    // folder made there does: Windows has no owner or permission bits to copy.
    created = ::CreateDirectoryW(Native(path).c_str(), nullptr) != 0;
    if (!created && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        errorText = "cannot make the folder " + PathText(path) + " (" + SystemError() + ")";
        return false;
    }
    FileFacts facts;
    std::string error;
    if (!LookAt(path, facts, error) || !facts.exists) {
        errorText = "cannot look at " + PathText(path) + " (" + (error.empty() ? "it is gone" : error) + ")";
        return false;
    }
    if (facts.isLink || !facts.isFolder) {
        errorText =
            PathText(path) + (facts.isLink ? " is a symbolic link, not a folder" : " is there but is not a folder");
        return false;
    }
    return true;
}

bool CanWriteInFolder(const fs::path&, std::string&)
{
    // Windows decides by the folder's access list at each write, and its
    // refusal there gives the reason.
    return true;
}

bool RemoveFolder(const fs::path& path, std::string& errorText)
{
    // RemoveDirectoryW takes away a link or junction itself, never what it leads to.
    if (::RemoveDirectoryW(Native(path).c_str()))
        return true;
    errorText = SystemError();
    return false;
}

std::string LocalTimeText()
{
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    char text[32] = {};
    std::snprintf(text, sizeof text, "%04u%02u%02u-%02u%02u%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                  local.wMinute, local.wSecond);
    return text;
}

using namespace shared_locks;

CFolderLock::~CFolderLock()
{
    if (m_shared) {
        const std::lock_guard<std::mutex> guard(SharedLocksMutex());
        const auto found = SharedLocks().find({m_device, m_inode});
        if (found != SharedLocks().end() && --found->second.holders == 0) {
            ::_close(found->second.fd);   // the system deletes the lock file with its last handle
            SharedLocks().erase(found);
        }
    }
    if (m_fd >= 0)
        ::_close(m_fd);
}

// Windows locks no folder, so the lock is a file in it, opened with no
// sharing at all: a second opener anywhere (another process, another
// computer on a shared folder) gets a sharing violation until it is closed.
// FILE_FLAG_DELETE_ON_CLOSE removes it when the handle goes, even when the
// process is killed, so nothing is left behind.
bool CFolderLock::Acquire(const fs::path& folder, int waitMs, std::string& errorText, Sharing sharing,
                          const std::function<void()>& stillWaiting)
{
    m_busy = false;
    FileFacts facts;
    std::string lookError;
    const bool looked = LookAt(folder, facts, lookError);
    if (!looked || !facts.exists) {
        errorText =
            "cannot open the folder " + PathText(folder) + " (" + (looked ? "it is not there" : lookError) + ")";
        return false;
    }
    const FolderId id{facts.device, facts.inode};
    const auto share = [&](SharedLock& lock) {
        ++lock.holders;
        m_shared = true;
        m_device = id.first;
        m_inode = id.second;
        return true;
    };
    const fs::path lock = folder / kLockName;
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        DWORD error = 0;
        {
            const std::lock_guard<std::mutex> guard(SharedLocksMutex());
            auto& shared = SharedLocks();
            if (const auto found = shared.find(id); found != shared.end())
                return share(found->second);
            const DWORD flags = FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT;
            const HANDLE handle = Open(lock, GENERIC_READ | GENERIC_WRITE | DELETE, 0, OPEN_ALWAYS, flags);
            if (handle != INVALID_HANDLE_VALUE) {
                const int fd = ToDescriptor(handle);
                if (fd < 0) {
                    errorText = "cannot lock the folder " + PathText(folder) + " (out of file descriptors)";
                    return false;
                }
                if (sharing == Sharing::Alone) {
                    m_fd = fd;
                    return true;
                }
                shared[id].fd = fd;
                return share(shared[id]);
            }
            error = ::GetLastError();
        }
        // A lock file whose holder has just closed it is refused with "access
        // denied" until the system has deleted it.
        const bool held =
            error == ERROR_SHARING_VIOLATION
            || (error == ERROR_ACCESS_DENIED && ::GetFileAttributesW(Native(lock).c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!held) {
            errorText = "cannot lock the folder " + PathText(folder) + " (" + SystemError(error) + ")";
            return false;
        }
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        if (waited >= waitMs) {
            errorText = "another program is writing save files in " + PathText(folder) + " right now";
            m_busy = true;
            return false;
        }
        if (!told && waited >= kFolderLockNoticeMs && stillWaiting) {
            told = true;
            stillWaiting();
        }
        ::Sleep(20);
    }
}

}   // namespace platform
