// Run as root (a game installed for all users, a sudo by mistake), an import
// must not leave the player's save file owned by root: the new file gets the
// owner, group and mode of the one it replaces, and a backup a write creates
// those of the file it keeps.
#include <sys/stat.h>

#include "CliTestSupport.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
const QString kBackup = QStringLiteral("SV03D.E5S.bak");

class OwnerKeptTest : public CliTest {
protected:
    ::testing::AssertionResult Owned(const QString& name, uid_t owner, gid_t group, mode_t mode) const
    {
        struct stat st {};
        if (::lstat(QFile::encodeName(PathOf(name)).constData(), &st) != 0)
            return ::testing::AssertionFailure() << name.toStdString() << " is missing";
        if (st.st_uid != owner || st.st_gid != group || (st.st_mode & 07777) != mode)
            return ::testing::AssertionFailure() << name.toStdString() << " is " << st.st_uid << ":" << st.st_gid
                                                 << " mode " << QString::number(st.st_mode & 07777, 8).toStdString();
        return ::testing::AssertionSuccess();
    }
};

TEST_F(OwnerKeptTest, ImportAsRootKeepsOwnerGroupAndMode)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    // A group unlike the owner tells the two apart.
    const std::pair<uid_t, gid_t> owners[] = {{1234, 1234}, {1234, 4321}};
    for (const auto& [owner, group] : owners) {
        SCOPED_TRACE(std::to_string(owner) + ":" + std::to_string(group));
        ASSERT_TRUE(WriteDisk(kFile, FixtureBytes(kFile)));
        QFile::remove(PathOf(kBackup));
        const QByteArray path = QFile::encodeName(PathOf(kFile));
        ASSERT_EQ(::chown(path.constData(), owner, group), 0);
        ASSERT_EQ(::chmod(path.constData(), 0640), 0);
        const QStringList before = Entries();

        const CliResult result = Import(kFile, R"({"money": 7})");
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(kFile),
                              Patched(FixtureBytes(kFile), layout::kMoney, QByteArray("\x07\x00\x00\x00", 4))));
        EXPECT_TRUE(Owned(kFile, owner, group, 0640));
        EXPECT_TRUE(SameBytes(DiskBytes(kBackup), FixtureBytes(kFile)));
        EXPECT_TRUE(Owned(kBackup, owner, group, 0640));
        EXPECT_EQ(Entries(), WithEntry(WithEntry(before, kBackup), QStringLiteral("talvenor-backups")));
    }
}

TEST_F(OwnerKeptTest, RestoreAsRootKeepsWhatItReplacesAsTheFilesOwnerKeptIt)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    // The file's owner, group and mode differ from every other save's and the
    // folder's: the kept content is the file's, so it takes the file's.
    for (const QString& name : Entries())
        ASSERT_EQ(::chown(QFile::encodeName(PathOf(name)).constData(), 1000, 1000), 0);
    ASSERT_EQ(::chown(QFile::encodeName(m_dir.path()).constData(), 1000, 1000), 0);
    const QByteArray restored = Patched(FixtureBytes(kFile), layout::kMoney, QByteArray("\x2a\x00\x00\x00", 4));
    ASSERT_TRUE(WriteDisk(kBackup, restored));
    const QByteArray path = QFile::encodeName(PathOf(kFile));
    ASSERT_EQ(::chown(path.constData(), 1234, 4321), 0);
    ASSERT_EQ(::chmod(path.constData(), 0600), 0);

    const CliResult result = Run({QStringLiteral("restore"), kFile});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString kept = kBackup + QStringLiteral(".1");
    EXPECT_TRUE(SameBytes(DiskBytes(kept), FixtureBytes(kFile)));
    EXPECT_TRUE(Owned(kept, 1234, 4321, 0600));
    EXPECT_TRUE(SameBytes(DiskBytes(kFile), restored));
    EXPECT_TRUE(Owned(kFile, 1234, 4321, 0600));
}

}   // namespace
