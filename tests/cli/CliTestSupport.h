// Runs the real talvenor-cli binary on a fresh copy of the demo game folder
// and reads the bytes it leaves on disk.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/FileBytes.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Byte offsets of the save files' fields, from the files' layout.
namespace layout {
constexpr int kSlotHead = 11740;
constexpr int kBattleHead = 5201;
constexpr int kCommonHead = 108;
constexpr int kMoney = 50;
constexpr int kDeployableUnits = 65;
constexpr int kHistoricalPercent = 86;
constexpr int kWarehouse = 87;      // 200 slots of 3 bytes
constexpr int kConsumables = 687;   // 17 signed bytes
constexpr int Officer(int i)
{
    return 5344 + 32 * i;
}
constexpr int kCurrentTurn = 2;
constexpr int kTurnIndex = 37;
constexpr int kTurnLimit = 38;
constexpr int kSeason = 44;
constexpr int kWeather = 45;
constexpr int Unit(int k)
{
    return 1301 + 26 * k;
}
constexpr int Treasure(int code)
{
    return 3 + code;
}
}   // namespace layout

inline int U8(const QByteArray& bytes, int offset)
{
    return static_cast<std::uint8_t>(bytes.at(offset));
}

inline int I8(const QByteArray& bytes, int offset)
{
    return static_cast<std::int8_t>(bytes.at(offset));
}

inline int I16(const QByteArray& bytes, int offset)
{
    return static_cast<std::int16_t>(U8(bytes, offset) | U8(bytes, offset + 1) << 8);
}

inline std::int32_t I32(const QByteArray& bytes, int offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(U8(bytes, offset))
                                     | static_cast<std::uint32_t>(U8(bytes, offset + 1)) << 8
                                     | static_cast<std::uint32_t>(U8(bytes, offset + 2)) << 16
                                     | static_cast<std::uint32_t>(U8(bytes, offset + 3)) << 24);
}

// Writes bytes into a copy of original at offset.
inline QByteArray Patched(QByteArray original, int offset, const QByteArray& bytes)
{
    original.replace(offset, bytes.size(), bytes);
    return original;
}

// Whole-file comparison that names the first differing offsets rather than
// printing thousands of bytes.
inline ::testing::AssertionResult SameBytes(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "sizes " << actual.size() << " and " << expected.size() << "; differing offsets:";
    int shown = 0;
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()) && shown < 8; ++i) {
        if (actual[i] != expected[i]) {
            failure << " " << i << " (" << U8(actual, int(i)) << " instead of " << U8(expected, int(i)) << ")";
            ++shown;
        }
    }
    return failure;
}

// A folder's entries (as CliTest::Entries lists them) with name among them.
inline QStringList WithEntry(QStringList names, const QString& name)
{
    if (!names.contains(name))
        names << name;
    names.sort();
    return names;
}

// The tool the tests run: the one this build made. The test program of a
// Windows build runs talvenor-cli.exe, named with its suffix so that no other
// program of that name along the search path is taken for it.
inline QString ToolPath()
{
#ifdef _WIN32
    return QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli.exe");
#else
    return QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli");
#endif
}

// As root, file permissions do not stop writes; tests that rely on them skip.
// Windows has no root: who may write is the file's access list, and the tests
// run as its owner.
inline bool RunningAsRoot()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

#ifndef _WIN32
// The permission bits of the entry at path itself (a link is not followed);
// -1 when there is none.
inline int ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
#endif

// A file outside the game folder for a planted link to point at (or, when
// missing, the name a dangling link leads to). Whatever the tool does in the
// folder, it stays exactly as it was.
class OutsideFile {
public:
    explicit OutsideFile(const QByteArray& bytes = "someone else's file\n", bool exists = true,
                         const QString& name = QStringLiteral("victim"))
        : m_path(m_dir.filePath(name)), m_bytes(bytes), m_exists(exists)
    {
        if (!exists)
            return;
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
#ifndef _WIN32   // Windows has no permission bits; the file stays writable there
        EXPECT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0600), 0);
#endif
    }

    const QString& Path() const
    {
        return m_path;
    }

    ::testing::AssertionResult Untouched() const
    {
        const QFileInfo info(m_path);
        if (!m_exists) {
            if (info.exists() || info.isSymLink())
                return ::testing::AssertionFailure() << "a file was made at " << m_path.toStdString();
            return ::testing::AssertionSuccess();
        }
        if (info.isSymLink() || !info.isFile())
            return ::testing::AssertionFailure() << m_path.toStdString() << " is no longer a regular file";
#ifdef _WIN32
        if (!info.isWritable())
            return ::testing::AssertionFailure() << m_path.toStdString() << " was made read-only";
#else
        if (ModeOf(m_path) != 0600)
            return ::testing::AssertionFailure()
                   << "mode " << QString::number(ModeOf(m_path), 8).toStdString() << " instead of 600";
#endif
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return ::testing::AssertionFailure() << "cannot read " << m_path.toStdString();
        const QByteArray now = file.readAll();
        return now == m_bytes
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "its content changed to " << now.left(80).toStdString();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_bytes;
    bool m_exists;
};

class CliTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QProcess wants an application object.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "talvenor_cli_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QDir fixture(QStringLiteral(TALVENOR_FIXTURE_DIR));
        const QStringList names = fixture.entryList(QDir::Files);
        ASSERT_FALSE(names.isEmpty()) << "no demo folder at " TALVENOR_FIXTURE_DIR;
        for (const QString& name : names)
            ASSERT_TRUE(QFile::copy(fixture.filePath(name), m_dir.filePath(name))) << name.toStdString();
    }

    // Runs the tool in the copied folder (or in workDir), feeding input to its
    // standard input.
    CliResult Run(const QStringList& arguments, const QByteArray& input = {}, const QString& workDir = {}) const
    {
        return Finish(*Start(arguments, workDir), input);
    }

    // Starts the tool in the copied folder (or in workDir) and returns at
    // once; inChild runs in the new process before the tool does (POSIX
    // only: Windows starts a program without a fork to run it in).
    std::unique_ptr<QProcess> Start(const QStringList& arguments, const QString& workDir = {},
                                    const std::function<void()>& inChild = {}) const
    {
        auto process = std::make_unique<QProcess>();
        process->setProgram(ToolPath());
        process->setArguments(arguments);
        process->setWorkingDirectory(workDir.isEmpty() ? m_dir.path() : workDir);
#ifdef _WIN32
        if (inChild)
            ADD_FAILURE() << "a step in the tool's process before it starts needs POSIX";
#else
        if (inChild)
            process->setChildProcessModifier(inChild);
#endif
        process->start();
        return process;
    }

    // Gives a started tool its standard input and waits for it to end. A tool
    // that does not end within timeoutMs is killed; exitCode is then -1.
    static CliResult Finish(QProcess& process, const QByteArray& input = {}, int timeoutMs = 20000)
    {
        CliResult result;
        if (!process.waitForStarted(10000))
            return result;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        if (process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Runs the tool and fails the test unless it ended within limitMs: what
    // it must refuse, it refuses without waiting on anything.
    CliResult RunPromptly(const QStringList& arguments, const QByteArray& input = {}, qint64 limitMs = 1000) const
    {
        QElapsedTimer timer;
        timer.start();
        const auto tool = Start(arguments);
        const CliResult result = Finish(*tool, input, int(5 * limitMs));
        const qint64 elapsed = timer.elapsed();
        EXPECT_LT(elapsed, limitMs) << arguments.join(u' ').toStdString() << " took " << elapsed << " ms";
        return result;
    }

#ifndef _WIN32   // reads /proc: Windows shows no process's system call
    // Waits until a started import blocks reading its JSON from standard
    // input. It reads FILE before its JSON, so from then on a test can change
    // FILE between the tool's read and its write, as the game would.
    static bool WaitUntilReadingInput(QProcess& process, int timeoutMs = 5000)
    {
        if (!process.waitForStarted(10000))
            return false;
        QFile calls(QStringLiteral("/proc/%1/syscall").arg(process.processId()));
        const QByteArray readingInput = QByteArray::number(SYS_read) + " 0x0 ";
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            if (!calls.open(QIODevice::ReadOnly))
                return false;
            const bool reading = calls.readAll().startsWith(readingInput);
            calls.close();
            if (reading)
                return true;
            if (process.waitForFinished(1))
                return false;
        }
        return false;
    }
#endif

    // Exports a file and parses the JSON; fails the test on any error.
    QJsonObject Export(const QString& name, const QStringList& extra = {}) const
    {
        const CliResult result = Run(QStringList{QStringLiteral("export"), name} + extra);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        return json.object();
    }

    // Imports JSON text given on standard input.
    CliResult Import(const QString& name, const QByteArray& json, const QStringList& extra = {}) const
    {
        return Run(QStringList{QStringLiteral("import"), name, QStringLiteral("-")} + extra, json);
    }

    static QByteArray FixtureBytes(const QString& name)
    {
        return ReadFixtureBytes(name);
    }
    QByteArray DiskBytes(const QString& name) const
    {
        return ReadFileBytes(m_dir.filePath(name));
    }

    bool WriteDisk(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // The file is as the demo folder has it, and no backup of it was made.
    ::testing::AssertionResult NothingWritten(const QString& name) const
    {
        if (QFileInfo::exists(PathOf(name + QStringLiteral(".bak"))))
            return ::testing::AssertionFailure() << name.toStdString() << ".bak was made";
        return SameBytes(DiskBytes(name), FixtureBytes(name));
    }

    // Every entry of the folder by name, hidden ones, links, FIFOs and
    // folders included: whatever a run leaves behind shows here.
    QStringList Entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    bool Exists(const QString& name) const
    {
        return QFile::exists(m_dir.filePath(name));
    }
    QString PathOf(const QString& name) const
    {
        return m_dir.filePath(name);
    }

    QTemporaryDir m_dir;
};
