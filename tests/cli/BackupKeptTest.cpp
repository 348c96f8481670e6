// An import that writes nothing, because its write fails or because nothing
// changes, leaves the save file and an older backup of it exactly as they
// were: the backup may give way only to a write that happened.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "CliTestSupport.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
const QString kBackup = QStringLiteral("SV03D.E5S.bak");

struct FileIdentity {
    ino_t inode = 0;
    struct timespec modified {};
};

class BackupKeptTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_TRUE(WriteDisk(kBackup, m_older));
        // An old modification time, so that any write to the file shows.
        const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(PathOf(kFile)).constData(), times, 0), 0);
        m_identity = Identity();
        m_entries = Entries();
    }

    FileIdentity Identity() const
    {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(PathOf(kFile)).constData(), &st), 0);
        return {st.st_ino, st.st_mtim};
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

class FailedWriteTest : public BackupKeptTest, public ::testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, LeavesFileAndOlderBackup)
{
    const FailedWriteCase& c = GetParam();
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
                             FailedWriteCase{"FileSizeLimit", false,
                                             [] {
                                                 ::signal(SIGXFSZ, SIG_IGN);
                                                 const struct rlimit limit = {4096, 4096};
                                                 ::setrlimit(RLIMIT_FSIZE, &limit);
                                             },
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

} // namespace
