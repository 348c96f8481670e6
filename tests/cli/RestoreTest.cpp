// `restore`: FILE.bak back into FILE through the safe write, FILE's content
// kept as FILE.bak.N, and nothing touched when it cannot be done.
#include <QJsonArray>

#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <set>

#include "CliTestSupport.h"

namespace {

class RestoreTest : public CliTest {
protected:
    CliResult Restore(const QString& name) const { return Run({QStringLiteral("restore"), name}); }

    // Matches FILE.bak and FILE.bak.N, files only, sorted by name. Two restores give FILE.bak,
    // FILE.bak.1 and FILE.bak.2.
    QStringList Backups(const QString& name) const
    {
        return QDir(m_dir.path()).entryList({name + QStringLiteral(".bak*")}, QDir::Files, QDir::Name);
    }
};

// The player's round trip: edit, see what changed against the backup, undo.
TEST_F(RestoreTest, EditDiffRestoreGivesBackTheOriginalsAndKeepsTheEdit)
{
    // One import per slot or common file, with the field paths diff --json must report against the
    // backup.
    struct Case {
        const char* file;
        QByteArray json;
        std::set<std::string> paths;   // what diff lists
    };
    const Case cases[] = {
        {"SV02D.E5S",
         R"({"money": 777, "officers": [{"index": 5, "level": 12, "exp": 0}]})",
         {"money", "officers[5].level", "officers[5].exp"}},
        {"SV02S.E5S", R"({"weather": 2, "units": [{"record": 1, "hp": 9}]})", {"weather", "units[1].hp"}},
        {"SVCMN.E5S", R"({"endings": [true, true, true]})", {"endings[1]", "endings[2]"}},   // 0 was seen
    };
    // The first import of each file creates FILE.bak holding the original, checked before diff and
    // restore rely on it.
    for (const Case& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        SCOPED_TRACE(c.file);
        const QByteArray original = DiskBytes(file);
        const CliResult imported = Import(file, c.json);
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        const QByteArray edited = DiskBytes(file);
        const QString backup = file + QStringLiteral(".bak");
        ASSERT_TRUE(SameBytes(DiskBytes(backup), original));

        // Exit 3 with the listed fields means the files differ. An empty "bytes" array means each
        // changed byte belongs to some named field.
        const CliResult diff = Run({QStringLiteral("diff"), backup, file, QStringLiteral("--json")});
        EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(diff.out).object();
        std::set<std::string> listed;
        for (const QJsonValue& field : json["fields"].toArray())
            listed.insert(field.toObject()["path"].toString().toStdString());
        EXPECT_EQ(listed, c.paths) << diff.out.toStdString();
        EXPECT_TRUE(json["bytes"].toArray().isEmpty());

        // Restore writes FILE.bak back into FILE and keeps the edited content as FILE.bak.1.
        // FILE.bak itself stays, so diff of the two then exits 0.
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
    // In each round the import backs up the original into FILE.bak again, since the file was
    // restored. The restore then keeps the edit under the next free number: .bak.1 in the first
    // round and .bak.2 in the second.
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
    // Only a backup equal to the file succeeds, with nothing to replace and so no FILE.bak.1. A
    // folder named FILE.bak counts as no backup.
    const Case cases[] = {
        {"no backup", [] {}, 1, "no backup"},
        {"backup is a folder", [&] { ASSERT_TRUE(QDir(m_dir.path()).mkdir(file + ".bak")); }, 1, "no backup"},
        {"backup equals the file", [&] { ASSERT_TRUE(WriteDisk(file + ".bak", DiskBytes(file))); }, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears a .bak folder or file the previous case left, so each case starts from the bare
        // fixture.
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
    // The backup holds another slot's bytes, so the check proves FILE came from the backup. With
    // nothing replaced, no FILE.bak.N is made.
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
#ifdef _WIN32
    GTEST_SKIP() << "a small file system to fill is mounted with mount(2) and tmpfs, which Windows has not";
#else
    if (!RunningAsRoot())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString disk = PathOf(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    // A 64k tmpfs holds 65536 bytes. The file and its backup take 2 × 24576 = 49152, leaving
    // 16384, too little for a third full copy, so the write of the restored content fails.
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Unmounts on every way out of the test, an ASSERT failure after this point included.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(disk)};

    const QString file = QStringLiteral("disk/SV02D.E5S");   // 24576 bytes: the file and its backup fill the disk
    const QByteArray current = FixtureBytes(QStringLiteral("SV02D.E5S"));
    // The backup differs from the file in the money field, so restore has content to write.
    const QByteArray saved = Patched(current, layout::kMoney, QByteArray(4, '\x01'));
    ASSERT_TRUE(WriteDisk(file, current));
    ASSERT_TRUE(WriteDisk(file + QStringLiteral(".bak"), saved));
    const CliResult result = Restore(file);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(file + QStringLiteral(" was not changed"))) << result.err.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(file), current));
    EXPECT_TRUE(SameBytes(DiskBytes(file + QStringLiteral(".bak")), saved));
    // Hidden entries are listed too, so a temporary copy or a FILE.bak.1 left on the full disk
    // would show up here.
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("SV02D.E5S"), QStringLiteral("SV02D.E5S.bak")}));
#endif
}

// What can stand where a kept copy (FILE.bak, or a state of the history) is
// read. None of it may reach the save file: restore refuses it, and diff and
// backups show it for what it is.
enum class Planted {
    Link,        // to a file of someone else's, outside the game folder
    Fifo,        // a read waits on it for ever
    Huge,        // larger than any save
    Truncated,   // the first 100 bytes of the slot: a free slot once restored
    OtherKind,   // the common file's bytes, too short for a slot file
};
enum class KeptAt { Backup, HistoryState };

struct KeptCopyCase {
    const char* name;
    KeptAt at;
    Planted planted;
    const char* reason;    // what standard error says of it
    // true only where a history state is still listed by backups, as one restore refuses.
    bool listed = false;   // a state: backups lists it, as one restore refuses
};

void PrintTo(const KeptCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reuses RestoreTest, and adds a history folder and ways to put a bad entry where a kept copy is
// read.
class BadKeptCopyTest : public RestoreTest, public ::testing::WithParamInterface<KeptCopyCase> {
protected:
    // The history state that "--from 1" and FILE@1 reach in this test.
    static constexpr const char* kStateName = "SV03D.E5S.0001.20261212-181900";

    // With no name this is the history folder itself.
    QString HistoryPath(const QString& name = {}) const { return PathOf(QStringLiteral("talvenor-backups/") + name); }

    QStringList HistoryNames() const
    {
        return QDir(HistoryPath()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A GTEST_SKIP here only returns from Plant and marks the test skipped, so the test checks
    // IsSkipped before going on.
    void Plant(Planted planted, const QString& path, const QByteArray& slot,
               [[maybe_unused]] const OutsideFile& secret) const   // unused where links cannot be planted
    {
        QFile file(path);
        switch (planted) {
        case Planted::Link:
#ifdef _WIN32
            GTEST_SKIP() << "QFile::link makes a shortcut on Windows, no symbolic link";
#else
            ASSERT_TRUE(QFile::link(secret.Path(), path));
            break;
#endif
        case Planted::Fifo:
#ifdef _WIN32
            GTEST_SKIP() << "Windows has no FIFOs in folders";
#else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
            break;
#endif
        // One byte past 1 MiB, 1048577 bytes: the original save's bytes, then a hole that resize
        // leaves sparse.
        case Planted::Huge:   // the slot's bytes, then zeros up to one byte past the cap, sparse
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(slot) == slot.size());
            ASSERT_TRUE(file.resize((qint64(1) << 20) + 1));
            break;
        case Planted::Truncated:
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(slot.left(100)) == 100);
            break;
        case Planted::OtherKind:
            // The common file's bytes, copied from the game folder, stand where a slot file is
            // expected.
            ASSERT_TRUE(QFile::copy(PathOf(QStringLiteral("SVCMN.E5S")), path));
            break;
        }
    }
};

TEST_P(BadKeptCopyTest, IsRefusedAndNeverReachesTheSaveFile)
{
    const KeptCopyCase& c = GetParam();
    const QString file = QStringLiteral("SV03D.E5S");
    const QByteArray original = DiskBytes(file);
    const OutsideFile secret("root's secret, never to be put into a save\n");
    // The history folder is made here so a state can be planted in it.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("talvenor-backups")));
    const bool atBackup = c.at == KeptAt::Backup;
    Plant(c.planted, atBackup ? PathOf(file + QStringLiteral(".bak")) : HistoryPath(QLatin1StringView(kStateName)),
          original, secret);
    if (IsSkipped())   // a kind of entry this system cannot plant
        return;
    // Taken after planting, so the checks below require the tool itself to add, remove or replace
    // nothing.
    const QStringList entries = Entries();
    const QStringList history = HistoryNames();
    const QString reason = QLatin1StringView(c.reason);

    // A bad backup is reached by plain restore, a bad state by --from 1.
    const CliResult restored = RunPromptly(
        atBackup ? QStringList{QStringLiteral("restore"), file}
                 : QStringList{QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("1")});
    EXPECT_EQ(restored.exitCode, 1) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.isEmpty()) << restored.out.toStdString();
    EXPECT_TRUE(restored.err.contains(reason)) << restored.err.toStdString();
    EXPECT_TRUE(restored.err.contains(file + QStringLiteral(" was not changed"))) << restored.err.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(file), original));
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(HistoryNames(), history);
    EXPECT_TRUE(secret.Untouched());
    // A backup case ends here, since diff and backups are checked only on states.
    if (atBackup)
        return;

    // A state that is no save is not compared, and the listing says why.
    const CliResult diff = RunPromptly({QStringLiteral("diff"), file + QStringLiteral("@1"), file});
    EXPECT_EQ(diff.exitCode, 1) << diff.err.toStdString();
    EXPECT_TRUE(diff.err.contains(reason)) << diff.err.toStdString();
    const CliResult listed = RunPromptly({QStringLiteral("backups"), file});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    // A listed state shows "not restorable: " with its reason. An entry that is no state at all
    // leaves the history with "no earlier state is kept".
    const QString shown = c.listed ? QStringLiteral("not restorable: ") : QStringLiteral("no earlier state is kept");
    EXPECT_TRUE(QString::fromUtf8(listed.out).contains(shown)) << listed.out.toStdString();
    if (c.listed) {
        EXPECT_TRUE(QString::fromUtf8(listed.out).contains(reason)) << listed.out.toStdString();
    }
    EXPECT_TRUE(SameBytes(DiskBytes(file), original));
    EXPECT_EQ(Entries(), entries);
    EXPECT_EQ(HistoryNames(), history);
}

// Links, FIFOs and huge entries in the history are no state at all, so "--from 1" finds nothing.
// Truncated and other-kind states are listed but refused.
INSTANTIATE_TEST_SUITE_P(
    Planted, BadKeptCopyTest,
    ::testing::Values(
        KeptCopyCase{"BackupIsALink", KeptAt::Backup, Planted::Link, "it is a symbolic link"},
        KeptCopyCase{"BackupIsAFifo", KeptAt::Backup, Planted::Fifo, "not a regular file"},
        KeptCopyCase{"BackupIsHuge", KeptAt::Backup, Planted::Huge, "too large"},
        KeptCopyCase{"BackupIsTruncated", KeptAt::Backup, Planted::Truncated, "does not load as a slot file"},
        KeptCopyCase{"BackupIsAnotherKind", KeptAt::Backup, Planted::OtherKind, "does not load as a slot file"},
        // The history holds regular files no larger than a save: anything
        // else there is no state of it.
        KeptCopyCase{"StateIsALink", KeptAt::HistoryState, Planted::Link, "no earlier state is kept"},
        KeptCopyCase{"StateIsAFifo", KeptAt::HistoryState, Planted::Fifo, "no earlier state is kept"},
        KeptCopyCase{"StateIsHuge", KeptAt::HistoryState, Planted::Huge, "no earlier state is kept"},
        KeptCopyCase{"StateIsTruncated", KeptAt::HistoryState, Planted::Truncated, "does not load as a slot file",
                     true},
        KeptCopyCase{"StateIsAnotherKind", KeptAt::HistoryState, Planted::OtherKind, "does not load as a slot file",
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// --from takes "first" or a number from 1; anything else is bad input, told
// alike, while a number of a state that is not kept is a file not there.
TEST_F(RestoreTest, FromTakesFirstOrAStatesNumber)
{
    const QString file = QStringLiteral("SV05D.E5S");
    // No case may touch the file, so the edited bytes stay the expectation for every case.
    ASSERT_EQ(Import(file, R"({"money": 5})").exitCode, 0);   // keeps state 1
    const QByteArray edited = DiskBytes(file);
    struct Case {
        QString from;
        int exitCode;
        QString message;   // the whole of standard error
    };
    // Bad input exits 2 with one fixed line naming the range 1 to 999999999.
    const auto bad = [](const QString& from) {
        return Case{from, 2,
                    QStringLiteral("--from: \"%1\" is neither a state's number nor first (states are numbered "
                                   "from 1 to 999999999)\n")
                        .arg(from)};
    };
    // A well-formed number of a state not kept exits 1, names the backups command, and says the
    // file was not changed.
    const auto none = [&](const QString& from) {
        return Case{from, 1,
                    QStringLiteral("%1: there is no state %2; talvenor-cli backups %1 lists the states kept\n"
                                   "%1 was not changed\n")
                        .arg(file, from)};
    };
    // 1000000000 is one past the top of the range, and the long number is far beyond any integer
    // type. "+1", " 1" and "1x" are refused even though lenient number parsing would take them.
    const Case cases[] = {
        bad(QStringLiteral("0")),    bad(QStringLiteral("-1")),         bad(QStringLiteral("abc")),
        bad(QStringLiteral("")),     bad(QStringLiteral("1x")),         bad(QStringLiteral("+1")),
        bad(QStringLiteral(" 1")),   bad(QStringLiteral("1000000000")), bad(QStringLiteral("99999999999999999999999")),
        bad(QStringLiteral("last")), none(QStringLiteral("2")),         none(QStringLiteral("999999999")),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        const CliResult result = Run({QStringLiteral("restore"), file, QStringLiteral("--from"), c.from});
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err.toStdString(), c.message.toStdString());
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(SameBytes(DiskBytes(file), edited));
    }
}

TEST_F(RestoreTest, VersionAndUsage)
{
    const CliResult version = Run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // --version prints exactly one line on standard output and exits 0.
    EXPECT_EQ(version.out, QByteArray("talvenor-cli 1.6\n"));

    const QString help = QString::fromUtf8(Run({QStringLiteral("--help")}).out);
    EXPECT_TRUE(help.contains(QStringLiteral("talvenor-cli diff FILE OTHER"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("talvenor-cli restore FILE"))) << help.toStdString();

    // A missing file, an extra file, a --kind option given to restore, and --json given to export
    // each count as a usage error, exiting 2 with a message.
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

}   // namespace
