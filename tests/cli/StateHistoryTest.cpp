// The history in talvenor-backups/ through the real tool: every state a run
// replaced is kept, `backups` lists them, `restore --from` and `diff FILE@N`
// take them back, and past the limit the oldest go but never the first. A
// file system without hard links gets copies; the folder belongs to whoever
// owns the game folder, whoever made it.
#include <QJsonArray>
#include <QStandardPaths>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#endif

#include <vector>

#include "CliTestSupport.h"

namespace {

const QString kHistory = QStringLiteral("talvenor-backups");

#ifndef _WIN32   // owners, other users and inodes: what the POSIX cases below need
// Who runs the tool, and with which umask.
struct User {
    uid_t uid = 0;
    gid_t gid = 0;
    QString groups;   // setpriv's --groups; empty: none besides gid
    mode_t umask = 022;
};

struct Owner {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;   // permission bits, set-id and sticky included

    bool operator==(const Owner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owner& owner)
{
    return out << owner.uid << ":" << owner.gid << " mode " << QString::number(owner.mode, 8).toStdString();
}

Owner OwnerOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
}

bool GiveTo(const QString& path, const Owner& owner)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), owner.uid, owner.gid) == 0 && ::chmod(name.constData(), owner.mode) == 0;
}

ino_t InodeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
#endif

class StateHistoryTest : public CliTest {
protected:
    CliResult SetMoney(const QString& file, int money) const
    {
        return Import(file, QStringLiteral(R"({"money": %1})").arg(money).toUtf8());
    }

    QJsonObject Backups(const QString& file) const
    {
        const CliResult result = Run({QStringLiteral("backups"), file, QStringLiteral("--json")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return json.object();
    }

    // The numbers listed, newest first, as `backups --json` gives them.
    std::vector<int> Numbers(const QString& file) const
    {
        std::vector<int> numbers;
        for (const QJsonValue& state : Backups(file)[QStringLiteral("states")].toArray())
            numbers.push_back(state[QStringLiteral("number")].toInt());
        return numbers;
    }

    QStringList HistoryNames(const QString& gameFolder = {}) const
    {
        const QString folder = gameFolder.isEmpty() ? PathOf(kHistory) : gameFolder + u'/' + kHistory;
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

#ifndef _WIN32
    // Runs program (the tool comes after it) in workDir, or in the copied folder.
    CliResult RunThrough(const QStringList& program, const QStringList& arguments, const QByteArray& input = {},
                         const QString& workDir = {}, mode_t umask = 022) const
    {
        QProcess process;
        process.setProgram(program.front());
        process.setArguments(program.mid(1) + QStringList{QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli")}
                             + arguments);
        process.setWorkingDirectory(workDir.isEmpty() ? m_dir.path() : workDir);
        process.setChildProcessModifier([umask] { ::umask(umask); });
        process.start();
        return Finish(process, input);
    }

    CliResult RunAs(const User& user, const QStringList& arguments, const QByteArray& input,
                    const QString& workDir) const
    {
        QStringList setpriv{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(user.uid),
                            QStringLiteral("--regid=%1").arg(user.gid)};
        setpriv << (user.groups.isEmpty() ? QStringLiteral("--clear-groups")
                                          : QStringLiteral("--groups=") + user.groups)
                << QStringLiteral("--");
        return RunThrough(setpriv, arguments, input, workDir, user.umask);
    }
#endif
};

// The player's trial and error: two imports, then back to the very first
// state; and that restore undone again by another.
TEST_F(StateHistoryTest, RestoreFromFirstGivesBackTheOriginalAfterTwoRuns)
{
    struct Case {
        const char* file;
        QByteArray first;
        QByteArray second;
    };
    const Case cases[] = {
        {"SV02D.E5S", R"({"money": 111})", R"({"money": 222})"},
        {"SV02S.E5S", R"({"weather": 2})", R"({"weather": 1})"},
        {"SVCMN.E5S", R"({"endings": [true, true, true]})", R"({"endings": [false, true, false]})"},
    };
    for (const Case& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        SCOPED_TRACE(c.file);
        const QByteArray original = DiskBytes(file);
        ASSERT_EQ(Import(file, c.first).exitCode, 0);
        ASSERT_EQ(Import(file, c.second).exitCode, 0);
        const QByteArray edited = DiskBytes(file);
        ASSERT_NE(edited, original);
        EXPECT_EQ(Numbers(file), (std::vector<int>{2, 1}));

        const CliResult restored =
            Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("first")});
        EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(file), original));
        EXPECT_TRUE(restored.out.contains("kept as state 3")) << restored.out.toStdString();
        EXPECT_EQ(Numbers(file), (std::vector<int>{3, 2, 1}));

        // The restore is itself kept, as state 3: putting it back undoes it.
        const CliResult undone = Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("3")});
        EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(file), edited));
        EXPECT_EQ(Numbers(file), (std::vector<int>{4, 3, 2, 1}));
        // Restoring what the file already holds writes nothing.
        const QStringList before = HistoryNames();
        EXPECT_EQ(Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("3")}).exitCode, 0);
        EXPECT_EQ(HistoryNames(), before);
    }
}

// 23 runs: the first state and the 20 newest stay; the listing, the diff and
// the restore all agree on the numbers.
TEST_F(StateHistoryTest, PastTwentyStatesTheOldestGoButTheFirstStays)
{
    const QString file = QStringLiteral("SV03D.E5S");
    const QByteArray original = DiskBytes(file);
    const int originalMoney = I32(original, layout::kMoney);
    constexpr int kRuns = 23;
    for (int run = 1; run <= kRuns; ++run)
        ASSERT_EQ(SetMoney(file, 1000 + run).exitCode, 0) << run;

    const QJsonObject listing = Backups(file);
    const QJsonArray states = listing[QStringLiteral("states")].toArray();
    std::vector<int> numbers;
    for (const QJsonValue& state : states)
        numbers.push_back(state[QStringLiteral("number")].toInt());
    std::vector<int> expected;
    for (int n = kRuns; n >= 4; --n)
        expected.push_back(n);
    expected.push_back(1);
    EXPECT_EQ(numbers, expected);
    ASSERT_EQ(states.size(), 21);

    // Newest first: state 23 gave way to the file as it is; the first state is marked.
    EXPECT_EQ(states[0][QStringLiteral("next")].toString(), QStringLiteral("file"));
    EXPECT_EQ(states[1][QStringLiteral("next")].toInt(), 23);
    for (const QJsonValue& state : states) {
        EXPECT_EQ(state[QStringLiteral("first")].toBool(), state[QStringLiteral("number")].toInt() == 1);
        EXPECT_EQ(state[QStringLiteral("changedFields")].toArray(), QJsonArray{QStringLiteral("money")});
        EXPECT_EQ(state[QStringLiteral("size")].toInt(), original.size());
    }
    EXPECT_EQ(listing[QStringLiteral("kind")].toString(), QStringLiteral("slot"));

    // The numbers a player reads are the ones diff and restore take.
    struct Diff {
        const char* reference;
        int money;   // what the state holds
    };
    const Diff diffs[] = {{"first", originalMoney}, {"1", originalMoney}, {"4", 1003}, {"23", 1022}};
    for (const Diff& d : diffs) {
        SCOPED_TRACE(d.reference);
        const CliResult diff =
            Run({QStringLiteral("diff"), file + u'@' + QLatin1StringView(d.reference), file, QStringLiteral("--json")});
        EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
        const QJsonArray fields = QJsonDocument::fromJson(diff.out).object()[QStringLiteral("fields")].toArray();
        ASSERT_EQ(fields.size(), 1) << diff.out.toStdString();
        EXPECT_EQ(fields[0][QStringLiteral("path")].toString(), QStringLiteral("money"));
        EXPECT_EQ(fields[0][QStringLiteral("old")].toInt(), d.money);
        EXPECT_EQ(fields[0][QStringLiteral("new")].toInt(), 1000 + kRuns);
    }
    ASSERT_EQ(Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("first")}).exitCode, 0);
    EXPECT_TRUE(SameBytes(DiskBytes(file), original));
}

TEST_F(StateHistoryTest, TheTableNamesEachStateAndWhatCameNext)
{
    const QString file = QStringLiteral("SV08D.E5S");
    const CliResult none = Run({QStringLiteral("backups"), file});
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.contains("no earlier state is kept")) << none.out.toStdString();

    ASSERT_EQ(SetMoney(file, 5).exitCode, 0);
    ASSERT_EQ(Import(file, R"({"money": 6, "officers": [{"index": 2, "level": 9}]})").exitCode, 0);
    const CliResult table = Run({QStringLiteral("backups"), file});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QStringList lines = QString::fromUtf8(table.out).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << table.out.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("2 state(s)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].trimmed().startsWith(u'2')) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("2 field(s) (money, officers[2].level)"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("in the file now"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].trimmed().startsWith(u'1')) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("first"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("1 field(s) (money)"))) << lines[3].toStdString();
}

// References and options that name nothing: refused with a reason, nothing written.
TEST_F(StateHistoryTest, ReferencesToNoStateAreRefused)
{
    const QString file = QStringLiteral("SV05D.E5S");
    ASSERT_EQ(SetMoney(file, 5).exitCode, 0);
    const QByteArray edited = DiskBytes(file);
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"restore", file, "--from", "2"}, 1, "there is no state 2"},
        {{"restore", file, "--from", "0"}, 2, "neither a state's number nor first"},
        {{"restore", file, "--from", "last"}, 2, "neither a state's number nor first"},
        {{"restore", "SV06D.E5S", "--from", "first"}, 1, "no earlier state is kept"},
        {{"diff", file + "@7", file}, 1, "there is no state 7"},
        {{"diff", "SV06D.E5S@first", file}, 1, "no earlier state is kept"},
        {{"export", file, "--from", "1"}, 2, "--from is taken only by restore"},
        {{"backups", file, "--kind", "battle"}, 2, "contradicts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QStringList before = HistoryNames();
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1StringView(c.message))) << result.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(file), edited));
        EXPECT_EQ(HistoryNames(), before);
    }
}

// A link planted as talvenor-backups is not followed: the import that would
// keep a state there is refused whole, and the link's target stays empty.
TEST_F(StateHistoryTest, APlantedLinkAsTheHistoryIsRefused)
{
#ifdef _WIN32
    GTEST_SKIP() << "QFile::link makes a shortcut on Windows, no symbolic link";
#endif
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), PathOf(kHistory)));
    const QString file = QStringLiteral("SV01D.E5S");
    const QStringList entries = Entries();
    const CliResult result = SetMoney(file, 77);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("symbolic link"))) << result.err.toStdString();
    EXPECT_TRUE(NothingWritten(file));
    EXPECT_EQ(Entries(), entries);
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(Run({QStringLiteral("backups"), file}).exitCode, 1);
}

// Run as root, or by one user of a group sharing the folder, the first save
// makes the history: it takes the game folder's owner (as far as the maker
// may give it), group and permission bits, set-group-id included, whatever
// the maker's umask, so the next save by the folder's owner, or by anyone
// of the group, keeps its state there too.
TEST_F(StateHistoryTest, TheHistoryFolderFollowsTheGameFolderWhoeverMadeIt)
{
#ifdef _WIN32
    GTEST_SKIP() << "owners, groups, permission bits and setpriv are POSIX's; Windows takes the folder's access list";
#else
    if (!RunningAsRoot() || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to act as other users";
    const User root{0, 0, {}, 077};
    const User player{1000, 1000, {}, 022};
    const User owner{1000, 1000, QStringLiteral("1234"), 022};
    const User member{1001, 1001, QStringLiteral("1234"), 022};
    struct Case {
        const char* what;
        Owner folder;
        mode_t fileMode;
        User first;    // makes the history
        User second;   // saves next
        uid_t historyOwner;
    };
    const Case cases[] = {
        {"made by root in a player's folder", {1000, 1000, 0755}, 0644, root, player, 1000},
        {"made by root in a folder a group shares", {1000, 1234, 02775}, 0664, root, member, 1000},
        {"made by one of the group, umask 022", {1000, 1234, 02775}, 0664, member, owner, 1001},
    };
    const QString file = QStringLiteral("SV03D.E5S");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir game;
        ASSERT_TRUE(QFile::copy(PathOf(file), game.filePath(file)));
        ASSERT_TRUE(GiveTo(game.filePath(file), {c.folder.uid, c.folder.gid, c.fileMode}));
        ASSERT_TRUE(GiveTo(game.path(), c.folder));

        const CliResult first =
            RunAs(c.first, {QStringLiteral("import"), file, QStringLiteral("-")}, R"({"money": 1})", game.path());
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        EXPECT_EQ(OwnerOf(game.filePath(kHistory)), (Owner{c.historyOwner, c.folder.gid, c.folder.mode}));

        const CliResult second =
            RunAs(c.second, {QStringLiteral("import"), file, QStringLiteral("-")}, R"({"money": 2})", game.path());
        EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
        EXPECT_EQ(HistoryNames(game.path()).size(), 2) << HistoryNames(game.path()).join(u' ').toStdString();
    }
#endif
}

// A history folder left by an older run as root (drwxr-xr-x root root):
// the owner of the game folder is refused with the folder's owner and the
// change that puts it right, and after that change the save goes through.
TEST_F(StateHistoryTest, AHistoryFolderTheUserCannotWriteIsNamedWithWhatToChange)
{
#ifdef _WIN32
    GTEST_SKIP() << "owners, permission bits and setpriv are POSIX's; Windows takes the folder's access list";
#else
    if (!RunningAsRoot() || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to act as another user";
    const User player{1000, 1000, {}, 022};
    const QString file = QStringLiteral("SV03D.E5S");
    const QTemporaryDir game;
    ASSERT_TRUE(QFile::copy(PathOf(file), game.filePath(file)));
    ASSERT_TRUE(GiveTo(game.filePath(file), {1000, 1000, 0644}));
    ASSERT_TRUE(GiveTo(game.path(), {1000, 1000, 0755}));
    ASSERT_TRUE(QDir(game.path()).mkdir(kHistory));
    ASSERT_TRUE(GiveTo(game.filePath(kHistory), {0, 0, 0755}));
    const QByteArray original = ReadFileBytes(game.filePath(file));
    const QStringList before = QDir(game.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    const CliResult refused =
        RunAs(player, {QStringLiteral("import"), file, QStringLiteral("-")}, R"({"money": 1})", game.path());
    EXPECT_EQ(refused.exitCode, 1);
    for (const char* part : {"talvenor-backups is owned by uid 0", "chown 1000:1000", "chmod 755"})
        EXPECT_TRUE(refused.err.contains(QLatin1StringView(part))) << part << " not in: " << refused.err.toStdString();
    EXPECT_TRUE(SameBytes(ReadFileBytes(game.filePath(file)), original));
    EXPECT_EQ(QDir(game.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

    ASSERT_TRUE(GiveTo(game.filePath(kHistory), {1000, 1000, 0755}));   // what the message says to run
    const CliResult saved =
        RunAs(player, {QStringLiteral("import"), file, QStringLiteral("-")}, R"({"money": 1})", game.path());
    EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_EQ(HistoryNames(game.path()).size(), 1);
#endif
}

// A file system without hard links (the link calls fail as they do there):
// the state is a whole copy, with the file's owner and mode, and listed
// like any other.
TEST_F(StateHistoryTest, WithoutHardLinksTheStateIsACopyWithTheFilesOwnerAndMode)
{
#ifdef _WIN32
    GTEST_SKIP() << "strace, owners and permission bits are POSIX's";
#else
    if (!RunningAsRoot() || QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        GTEST_SKIP() << "needs strace, and root to give the file another owner";
    const QString file = QStringLiteral("SV03D.E5S");
    const Owner fileOwner{1234, 4321, 0640};
    for (const char* error : {"EPERM", "EXDEV", "EOPNOTSUPP"}) {
        SCOPED_TRACE(error);
        QDir(PathOf(kHistory)).removeRecursively();
        QFile::remove(PathOf(file + QStringLiteral(".bak")));
        ASSERT_TRUE(WriteDisk(file, FixtureBytes(file)));
        ASSERT_TRUE(GiveTo(PathOf(file), fileOwner));
        const ino_t original = InodeOf(PathOf(file));

        const QStringList strace{QStringLiteral("strace"),
                                 QStringLiteral("-f"),
                                 QStringLiteral("-qq"),
                                 QStringLiteral("-o"),
                                 QStringLiteral("/dev/null"),
                                 QStringLiteral("-e"),
                                 QStringLiteral("trace=link,linkat"),
                                 QStringLiteral("-e"),
                                 QStringLiteral("inject=link,linkat:error=%1").arg(QLatin1StringView(error))};
        const CliResult result =
            RunThrough(strace, {QStringLiteral("import"), file, QStringLiteral("-")}, R"({"money": 5})");
        if (result.exitCode != 0 && result.err.contains(QStringLiteral("ptrace")))
            GTEST_SKIP() << "strace cannot trace here: " << result.err.toStdString();
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

        const QStringList names = HistoryNames();
        ASSERT_EQ(names.size(), 1) << names.join(u' ').toStdString();
        const QString state = PathOf(kHistory + u'/' + names.front());
        EXPECT_TRUE(SameBytes(ReadFileBytes(state), FixtureBytes(file)));
        EXPECT_NE(InodeOf(state), original) << "a second link, where links fail";
        EXPECT_EQ(OwnerOf(state), fileOwner);
        EXPECT_EQ(Numbers(file), (std::vector<int>{1}));
    }
#endif
}

}   // namespace
