// The game writing a save file while an import of it runs: the import works
// on what it read, so it must not put that over what the game wrote since
// (unless --force), and two imports of one file at once leave one whole
// result, never an empty or mixed file. Another Talvenor writing in the
// folder is waited for once, at most two seconds, and said to be.
#include <QThread>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#endif

#include "CliTestSupport.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
const QString kBackup = QStringLiteral("SV03D.E5S.bak");

QByteArray Int32Bytes(std::int32_t value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

QByteArray MoneyJson(std::int32_t value)
{
    return QByteArray(R"({"money": )") + QByteArray::number(value) + '}';
}

class StaleWriteTest : public CliTest {
protected:
    // The demo file as an import of {"money": value} leaves it.
    static QByteArray WithMoney(std::int32_t value)
    {
        return Patched(FixtureBytes(kFile), layout::kMoney, Int32Bytes(value));
    }

    std::unique_ptr<QProcess> StartImport(bool force = false) const
    {
        QStringList arguments{QStringLiteral("import"), kFile, QStringLiteral("-")};
        if (force)
            arguments << QStringLiteral("--force");
        return Start(arguments);
    }
};

// How the game writes the file.
enum class GameWrite {
    InPlace,           // over the same file, same size
    InPlaceSameTime,   // the same, and its modification time put back: only the content tells
    Replaced,          // a new file renamed over it
    Removed,
};

struct StaleCase {
    const char* name;
    GameWrite write;
    bool force;
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

#ifdef _WIN32
// The tool waiting on its input shows in /proc: on Windows nothing tells when
// it has read the file, so the game cannot write between its read and write.
const char* const kNoProc = "nothing on Windows shows the tool waiting on its input (/proc on Linux)";
#endif

class GameWroteMeanwhileTest : public StaleWriteTest, public ::testing::WithParamInterface<StaleCase> {
protected:
#ifndef _WIN32
    void GameWrites(GameWrite write, const QByteArray& bytes) const
    {
        const QByteArray path = QFile::encodeName(PathOf(kFile));
        struct stat before {};
        ASSERT_EQ(::stat(path.constData(), &before), 0);
        switch (write) {
        case GameWrite::InPlace:
            ASSERT_TRUE(WriteDisk(kFile, bytes));
            break;
        case GameWrite::InPlaceSameTime: {
            ASSERT_TRUE(WriteDisk(kFile, bytes));
            const struct timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
            break;
        }
        case GameWrite::Replaced:
            ASSERT_TRUE(WriteDisk(QStringLiteral("game.tmp"), bytes));
            ASSERT_EQ(::rename(QFile::encodeName(PathOf(QStringLiteral("game.tmp"))).constData(), path.constData()), 0);
            break;
        case GameWrite::Removed:
            ASSERT_TRUE(QFile::remove(PathOf(kFile)));
            break;
        }
    }
#endif
};

TEST_P(GameWroteMeanwhileTest, RefusedUnlessForced)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoProc;
#else
    const StaleCase& c = GetParam();
    const QByteArray game = Patched(WithMoney(99), layout::kHistoricalPercent, QByteArray(1, '\x32'));
    const auto tool = StartImport(c.force);
    ASSERT_TRUE(WaitUntilReadingInput(*tool)) << "the tool never read its JSON";
    GameWrites(c.write, game);
    const QStringList before = Entries();

    const CliResult result = Finish(*tool, MoneyJson(7));
    if (!c.force) {
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("another program wrote ") + kFile)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("--force"))) << result.err.toStdString();
        if (c.write == GameWrite::Removed)
            EXPECT_FALSE(Exists(kFile)) << "a file the game removed was written back";
        else
            EXPECT_TRUE(SameBytes(DiskBytes(kFile), game)) << "what the game wrote was overwritten";
        EXPECT_EQ(Entries(), before) << "no backup and no stray file";
        return;
    }
    // --force: the import applies to what the tool read, and what the game
    // wrote is the backup.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(kFile), WithMoney(7)));
    if (c.write == GameWrite::Removed) {
        EXPECT_EQ(Entries(), WithEntry(before, kFile));
        return;
    }
    EXPECT_TRUE(SameBytes(DiskBytes(kBackup), game));
    EXPECT_EQ(Entries(), WithEntry(WithEntry(before, kBackup), QStringLiteral("talvenor-backups")));
#endif
}

INSTANTIATE_TEST_SUITE_P(Stale, GameWroteMeanwhileTest,
                         ::testing::Values(StaleCase{"InPlace", GameWrite::InPlace, false},
                                           StaleCase{"InPlaceSameTime", GameWrite::InPlaceSameTime, false},
                                           StaleCase{"Replaced", GameWrite::Replaced, false},
                                           StaleCase{"Removed", GameWrite::Removed, false},
                                           StaleCase{"InPlaceForced", GameWrite::InPlace, true},
                                           StaleCase{"InPlaceSameTimeForced", GameWrite::InPlaceSameTime, true},
                                           StaleCase{"ReplacedForced", GameWrite::Replaced, true},
                                           StaleCase{"RemovedForced", GameWrite::Removed, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two imports of one file at once ---------------------------------------------

class TwoImportsTest : public StaleWriteTest, public ::testing::WithParamInterface<bool> {};

// Each round both tools get their JSON at nearly the same moment; with
// bothReadFirst both have read the file before either may write it, so the
// second to write must find the file changed.
TEST_P(TwoImportsTest, LeaveOneWholeResult)
{
    const bool bothReadFirst = GetParam();
#ifdef _WIN32
    if (bothReadFirst)
        GTEST_SKIP() << kNoProc;
#endif
    const QByteArray results[2] = {WithMoney(1), WithMoney(2)};
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(WriteDisk(kFile, FixtureBytes(kFile)));
        QFile::remove(PathOf(kBackup));
        const QStringList before = Entries();

        const std::unique_ptr<QProcess> tools[2] = {StartImport(), StartImport()};
#ifndef _WIN32
        if (bothReadFirst) {
            for (const auto& tool : tools) {
                ASSERT_TRUE(WaitUntilReadingInput(*tool)) << "the tool never read its JSON";
            }
        }
#endif
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(tools[i]->waitForStarted(10000));
            tools[i]->write(MoneyJson(i + 1));
            tools[i]->waitForBytesWritten(5000);
            tools[i]->closeWriteChannel();
        }
        const CliResult ends[2] = {Finish(*tools[0]), Finish(*tools[1])};

        const QByteArray file = DiskBytes(kFile);
        ASSERT_TRUE(file == results[0] || file == results[1]) << SameBytes(file, results[0]).message();
        const int winner = file == results[0] ? 0 : 1;
        EXPECT_EQ(ends[winner].exitCode, 0) << ends[winner].err.toStdString();
        const CliResult& other = ends[1 - winner];
        if (other.exitCode == 0) {
            // Both succeed only one after the other: the last to write read
            // what the first wrote, and its run kept that as the backup.
            EXPECT_FALSE(bothReadFirst) << "both wrote over the file they read";
            EXPECT_TRUE(SameBytes(DiskBytes(kBackup), results[1 - winner]));
        } else {
            EXPECT_EQ(other.exitCode, 1) << other.err.toStdString();
            EXPECT_TRUE(other.err.contains(QStringLiteral("another program wrote ") + kFile))
                << other.err.toStdString();
            EXPECT_TRUE(SameBytes(DiskBytes(kBackup), FixtureBytes(kFile)));
        }
        EXPECT_EQ(Entries(), WithEntry(WithEntry(before, kBackup), QStringLiteral("talvenor-backups")));
    }
}

INSTANTIATE_TEST_SUITE_P(Race, TwoImportsTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "BothReadFirst" : "Free"); });

// Another writer holding the folder -------------------------------------------

const QString kWaiting = QStringLiteral("Waiting for another program writing save files in ");

#ifdef _WIN32
// The folder's lock is flock(2) on POSIX; Windows has a lock file instead,
// which tests/windows holds against the model.
const char* const kNoFlock = "the folder's lock here is flock(2), which Windows has not";
#else
// Another program writing in a folder: holds the folder's lock, as every
// Talvenor does while it saves, until released.
class OtherWriter {
public:
    explicit OtherWriter(const QString& folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~OtherWriter() { Release(); }
    OtherWriter(const OtherWriter&) = delete;
    OtherWriter& operator=(const OtherWriter&) = delete;

    void Release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};
#endif

// While the folder stays locked, each command waits once, two seconds, saying
// so once: a writer then writes nothing, a reader reads the files as they
// are. All run at once, so the test takes one wait, not one per command.
TEST_F(StaleWriteTest, EachCommandWaitsOnceForAnotherWriter)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoFlock;
#else
    struct Case {
        QStringList arguments;
        int exitCode;
        QString then;   // the last line of standard error
        bool waits;
    };
    const QString busy = QStringLiteral("another program is writing save files in ");
    const QString asTheyAre = QStringLiteral("; reading the files as they are");
    const QString nothing = kFile + QStringLiteral(": nothing was written");
    const QString unchanged = kFile + QStringLiteral(" was not changed");
    const Case cases[] = {
        {{"set", kFile, "money=5"}, 1, nothing, true},
        {{"import", kFile, "-"}, 1, nothing, true},   // refused before it reads its JSON
        {{"restore", kFile}, 1, unchanged, true},
        {{"restore", kFile, "--from", "first"}, 1, unchanged, true},
        {{"list"}, 0, asTheyAre, true},
        {{"export", kFile}, 0, asTheyAre, true},
        {{"diff", kFile, "SV05D.E5S"}, 3, asTheyAre, true},
        {{"backups", kFile}, 0, asTheyAre, true},
        {{"check", "SV06S.E5S"}, 3, QString(), false},   // writes nothing, so takes no lock
    };
    ASSERT_TRUE(WriteDisk(kBackup, WithMoney(3)));
    const QStringList before = Entries();
    OtherWriter other(m_dir.path());
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> tools;
    for (const Case& c : cases)
        tools.push_back(Start(c.arguments));
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult result = Finish(*tools[i]);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_EQ(result.err.count(kWaiting), c.waits ? 1 : 0) << result.err.toStdString();
        if (!c.waits)
            continue;
        EXPECT_TRUE(result.err.startsWith(kWaiting)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(busy)) << result.err.toStdString();
        EXPECT_TRUE(result.err.trimmed().endsWith(c.then)) << result.err.toStdString();
        EXPECT_EQ(result.out.isEmpty(), c.exitCode == 1) << result.out.toStdString();
    }
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 1900) << "no command waited";
    EXPECT_LT(elapsed, 3800) << "a command waited more than once";
    EXPECT_TRUE(SameBytes(DiskBytes(kFile), FixtureBytes(kFile)));
    EXPECT_EQ(Entries(), before);
#endif
}

// A writer that finishes within the wait: the command, told it waits, goes on
// and writes, and its own save does not wait for the lock it holds.
TEST_F(StaleWriteTest, ACommandGoesOnOnceTheOtherWriterIsDone)
{
#ifdef _WIN32
    GTEST_SKIP() << kNoFlock;
#else
    OtherWriter other(m_dir.path());
    QElapsedTimer timer;
    timer.start();
    const auto tool = Start({QStringLiteral("set"), kFile, QStringLiteral("money=5")});
    QThread::msleep(700);
    other.Release();
    const CliResult result = Finish(*tool);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err.count(kWaiting), 1) << result.err.toStdString();
    EXPECT_LT(timer.elapsed(), 1800) << "it waited out the whole wait";
    EXPECT_TRUE(SameBytes(DiskBytes(kFile), WithMoney(5)));
#endif
}

}   // namespace
