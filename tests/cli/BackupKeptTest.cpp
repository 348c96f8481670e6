// An import that writes nothing, because its write fails or because nothing
// changes, leaves the save file and an older backup of it exactly as they
// were: the backup may give way only to a write that happened.
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "CliTestSupport.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
const QString kBackup = QStringLiteral("SV03D.E5S.bak");

#ifdef _WIN32
// The file's index (what Windows has for an inode) and its modification
// time, in the system's own units.
struct FileIdentity {
    std::uint64_t inode = 0;
    struct {
        std::uint64_t tv_sec = 0;   // FILETIME's whole value: 100 ns since 1601
        int tv_nsec = 0;
    } modified;
};

// Opens the entry itself (a folder too, a link not followed) for its facts.
HANDLE OpenForFacts(const QString& path, DWORD access)
{
    return ::CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}
#else
struct FileIdentity {
    ino_t inode = 0;
    struct timespec modified {};
};
#endif

class BackupKeptTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_TRUE(WriteDisk(kBackup, m_older));
        // An old modification time, so that any write to the file shows.
#ifdef _WIN32
        const HANDLE file = OpenForFacts(PathOf(kFile), FILE_WRITE_ATTRIBUTES);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::uint64_t old = (1000000000ULL + 11644473600ULL) * 10000000ULL;   // as on POSIX, from 1601
        const FILETIME time{DWORD(old), DWORD(old >> 32)};
        const bool set = ::SetFileTime(file, nullptr, &time, &time);
        ::CloseHandle(file);
        ASSERT_TRUE(set);
#else
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(PathOf(kFile)).constData(), times, 0), 0);
#endif
        m_identity = Identity();
        m_entries = Entries();
    }

    FileIdentity Identity() const
    {
#ifdef _WIN32
        const HANDLE file = OpenForFacts(PathOf(kFile), FILE_READ_ATTRIBUTES);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        BY_HANDLE_FILE_INFORMATION facts{};
        EXPECT_TRUE(::GetFileInformationByHandle(file, &facts));
        ::CloseHandle(file);
        FileIdentity identity;
        identity.inode = std::uint64_t(facts.nFileIndexHigh) << 32 | facts.nFileIndexLow;
        identity.modified.tv_sec =
            std::uint64_t(facts.ftLastWriteTime.dwHighDateTime) << 32 | facts.ftLastWriteTime.dwLowDateTime;
        return identity;
#else
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(PathOf(kFile)).constData(), &st), 0);
        return {st.st_ino, st.st_mtim};
#endif
    }

    // The file was neither replaced nor written, its backup is the older
    // one, and nothing else is in the folder.
    void ExpectNothingWritten() const
    {
        EXPECT_TRUE(SameBytes(DiskBytes(kFile), FixtureBytes(kFile)));
        const FileIdentity now = Identity();
        EXPECT_EQ(now.inode, m_identity.inode) << "the file was replaced";
        EXPECT_TRUE(now.modified.tv_sec == m_identity.modified.tv_sec
                    && now.modified.tv_nsec == m_identity.modified.tv_nsec)
            << "the file was written";
        EXPECT_TRUE(SameBytes(DiskBytes(kBackup), m_older)) << "the older backup was replaced";
        EXPECT_EQ(Entries(), m_entries);
    }

    const QByteArray m_older = Patched(FixtureBytes(kFile), layout::kMoney, QByteArray("\x39\x30\x00\x00", 4));
    FileIdentity m_identity;
    QStringList m_entries;
};

// Writes fail ------------------------------------------------------------------

struct FailedWriteCase {
    const char* name;
    bool readOnlyFolder;             // what makes the write fail: the folder's permissions (not for root),
    std::function<void()> inChild;   // or this, run in the tool's process before it starts
    QString reason;                  // the system's words for it
};

void PrintTo(const FailedWriteCase& c, std::ostream* os)
{
    *os << c.name;
}

// Run in the tool's process: a file size limit far below a save file's size
// (POSIX only).
std::function<void()> SmallFileSizeLimit()
{
#ifdef _WIN32
    return {};
#else
    return [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
#endif
}

class FailedWriteTest : public BackupKeptTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, LeavesFileAndOlderBackup)
{
    const FailedWriteCase& c = GetParam();
#ifdef _WIN32
    GTEST_SKIP() << (c.readOnlyFolder ? "the read-only attribute of a folder does not stop writes in it on Windows"
                                      : "Windows has no file size limit (setrlimit) to set for a process");
#endif
    if (c.readOnlyFolder && RunningAsRoot())
        GTEST_SKIP() << "as root, permissions do not stop a write";
    if (c.readOnlyFolder) {
        ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    const auto tool = Start({QStringLiteral("import"), kFile, QStringLiteral("-")}, {}, c.inChild);
    const CliResult result = Finish(*tool, R"({"money": 7})");
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Cannot write ") + kFile) && result.err.contains(c.reason))
        << result.err.toStdString();
    ExpectNothingWritten();
}

INSTANTIATE_TEST_SUITE_P(Failing, FailedWriteTest,
                         ::testing::Values(
                             // A file size limit far below a save file's size: the new content
                             // cannot be written whoever runs the tool.
                             FailedWriteCase{"FileSizeLimit", false, SmallFileSizeLimit(),
                                             QStringLiteral("File too large")},
                             FailedWriteCase{"ReadOnlyFolder", true, {}, QStringLiteral("Permission denied")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing changes -----------------------------------------------------------------

TEST_F(BackupKeptTest, ImportThatChangesNothingWritesNothing)
{
    const QByteArray exported = QJsonDocument(Export(kFile)).toJson();
    const QByteArray sameMoney = R"({"money": )" + QByteArray::number(I32(FixtureBytes(kFile), layout::kMoney)) + '}';
    for (const QByteArray& json : {QByteArray("{}"), sameMoney, exported}) {
        SCOPED_TRACE(json.left(60).toStdString());
        const CliResult result = Import(kFile, json);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        ExpectNothingWritten();
    }
    // Nor is a backup made when there was none.
    ASSERT_TRUE(QFile::remove(PathOf(kBackup)));
    const CliResult result = Import(kFile, sameMoney);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(Exists(kBackup));
}

}   // namespace
