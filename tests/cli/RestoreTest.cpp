// `restore`: FILE.bak back into FILE through the safe write, FILE's content
// kept as FILE.bak.N, and nothing touched when it cannot be done.
#include <QJsonArray>

#include <sys/mount.h>

#include <set>

#include "CliTestSupport.h"

namespace {

class RestoreTest : public CliTest {
protected:
    CliResult Restore(const QString& name) const { return Run({QStringLiteral("restore"), name}); }

    QStringList Backups(const QString& name) const
    {
        return QDir(m_dir.path()).entryList({name + QStringLiteral(".bak*")}, QDir::Files, QDir::Name);
    }
};

// The player's round trip: edit, see what changed against the backup, undo.
TEST_F(RestoreTest, EditDiffRestoreGivesBackTheOriginalsAndKeepsTheEdit)
{
    struct Case {
        const char* file;
        QByteArray json;
        std::set<std::string> paths;   // what diff lists
    };
    const Case cases[] = {
        {"SV02D.E5S", R"({"money": 777, "officers": [{"index": 5, "level": 12, "exp": 0}]})",
         {"money", "officers[5].level", "officers[5].exp"}},
        {"SV02S.E5S", R"({"weather": 2, "units": [{"record": 1, "hp": 9}]})", {"weather", "units[1].hp"}},
        {"SVCMN.E5S", R"({"endings": [true, true, true]})", {"endings[1]", "endings[2]"}},   // 0 was seen
    };
    for (const Case& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        SCOPED_TRACE(c.file);
        const QByteArray original = DiskBytes(file);
        const CliResult imported = Import(file, c.json);
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        const QByteArray edited = DiskBytes(file);
        const QString backup = file + QStringLiteral(".bak");
        ASSERT_TRUE(SameBytes(DiskBytes(backup), original));

        const CliResult diff = Run({QStringLiteral("diff"), backup, file, QStringLiteral("--json")});
        EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(diff.out).object();
        std::set<std::string> listed;
        for (const QJsonValue& field : json["fields"].toArray())
            listed.insert(field.toObject()["path"].toString().toStdString());
        EXPECT_EQ(listed, c.paths) << diff.out.toStdString();
        EXPECT_TRUE(json["bytes"].toArray().isEmpty());

        const CliResult restored = Restore(file);
        EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(file), original));
        EXPECT_TRUE(SameBytes(DiskBytes(file + QStringLiteral(".bak.1")), edited));
        EXPECT_TRUE(SameBytes(DiskBytes(backup), original)) << "the restore must not replace the backup";
        EXPECT_EQ(Run({QStringLiteral("diff"), file, backup}).exitCode, 0);
    }
    // Every other file is as it was.
    for (const QString& name : QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files))
        EXPECT_TRUE(SameBytes(DiskBytes(name), FixtureBytes(name))) << name.toStdString();
}

TEST_F(RestoreTest, EachRestoreKeepsWhatItReplacesUnderTheNextFreeNumber)
{
    const QString file = QStringLiteral("SV03D.E5S");
    const QByteArray original = DiskBytes(file);
    QByteArrayList edits;
    for (int money : {111, 222}) {
        ASSERT_EQ(Import(file, QStringLiteral(R"({"money": %1})").arg(money).toUtf8()).exitCode, 0);
        edits.append(DiskBytes(file));
        ASSERT_EQ(Restore(file).exitCode, 0);
        EXPECT_TRUE(SameBytes(DiskBytes(file), original));
    }
    EXPECT_EQ(Backups(file), (QStringList{file + ".bak", file + ".bak.1", file + ".bak.2"}));
    EXPECT_TRUE(SameBytes(DiskBytes(file + QStringLiteral(".bak.1")), edits[0]));
    EXPECT_TRUE(SameBytes(DiskBytes(file + QStringLiteral(".bak.2")), edits[1]));
}

TEST_F(RestoreTest, NothingToRestoreLeavesEveryFileAsItWas)
{
    const QString file = QStringLiteral("SV05D.E5S");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int exitCode;
        const char* message;   // on standard error, when it fails
    };
    const Case cases[] = {
        {"no backup", [] {}, 1, "no backup"},
        {"backup is a folder", [&] { ASSERT_TRUE(QDir(m_dir.path()).mkdir(file + ".bak")); }, 1, "no backup"},
        {"backup equals the file", [&] { ASSERT_TRUE(WriteDisk(file + ".bak", DiskBytes(file))); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(PathOf(file + QStringLiteral(".bak"))).removeRecursively();
        QFile::remove(PathOf(file + QStringLiteral(".bak")));
        c.prepare();
        const CliResult result = Restore(file);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.message))) << result.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_TRUE(result.err.contains(file + QStringLiteral(" was not changed"))) << result.err.toStdString();
        }
        EXPECT_TRUE(SameBytes(DiskBytes(file), FixtureBytes(file)));
        EXPECT_FALSE(Exists(file + QStringLiteral(".bak.1")));
    }
}

TEST_F(RestoreTest, MissingFileIsWrittenFromItsBackup)
{
    const QString file = QStringLiteral("SV04D.E5S");
    const QByteArray saved = FixtureBytes(QStringLiteral("SV05D.E5S"));
    ASSERT_TRUE(WriteDisk(file + QStringLiteral(".bak"), saved));
    const CliResult result = Restore(file);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(file), saved));
    EXPECT_EQ(Backups(file), QStringList{file + QStringLiteral(".bak")});
}

// A full disk: the restore stops with a clear message and leaves the file,
// its backup and no half-written copy behind.
TEST_F(RestoreTest, FullDiskLeavesTheFileUntouched)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString disk = PathOf(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(disk)};

    const QString file = QStringLiteral("disk/SV02D.E5S");   // 24576 bytes: the file and its backup fill the disk
    const QByteArray current = FixtureBytes(QStringLiteral("SV02D.E5S"));
    const QByteArray saved = Patched(current, layout::kMoney, QByteArray(4, '\x01'));
    ASSERT_TRUE(WriteDisk(file, current));
    ASSERT_TRUE(WriteDisk(file + QStringLiteral(".bak"), saved));
    const CliResult result = Restore(file);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(file + QStringLiteral(" was not changed"))) << result.err.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(file), current));
    EXPECT_TRUE(SameBytes(DiskBytes(file + QStringLiteral(".bak")), saved));
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("SV02D.E5S"), QStringLiteral("SV02D.E5S.bak")}));
}

TEST_F(RestoreTest, VersionAndUsage)
{
    const CliResult version = Run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("talvenor-cli 1.6\n"));

    const QString help = QString::fromUtf8(Run({QStringLiteral("--help")}).out);
    EXPECT_TRUE(help.contains(QStringLiteral("talvenor-cli diff FILE OTHER"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("talvenor-cli restore FILE"))) << help.toStdString();

    const QStringList usageErrors[] = {
        {"restore"},
        {"restore", "SV02D.E5S", "SV03D.E5S"},
        {"restore", "SV02D.E5S", "--kind", "slot"},
        {"export", "SV02D.E5S", "--json"},
    };
    for (const QStringList& arguments : usageErrors) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_FALSE(result.err.isEmpty());
    }
}

} // namespace
