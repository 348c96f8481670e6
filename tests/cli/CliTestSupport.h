// Runs the real talvenor-cli binary on a fresh copy of the demo game folder
// and reads the bytes it leaves on disk.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>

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
constexpr int kWarehouse = 87;       // 200 slots of 3 bytes
constexpr int kConsumables = 687;    // 17 signed bytes
constexpr int Officer(int i) { return 5344 + 32 * i; }
constexpr int kCurrentTurn = 2;
constexpr int kTurnIndex = 37;
constexpr int kTurnLimit = 38;
constexpr int kSeason = 44;
constexpr int kWeather = 45;
constexpr int Unit(int k) { return 1301 + 26 * k; }
constexpr int Treasure(int code) { return 3 + code; }
} // namespace layout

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

// As root, file permissions do not stop writes; tests that rely on them skip.
inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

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
        QProcess process;
        process.setProgram(QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli"));
        process.setArguments(arguments);
        process.setWorkingDirectory(workDir.isEmpty() ? m_dir.path() : workDir);
        process.start();
        CliResult result;
        if (!process.waitForStarted(10000))
            return result;
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
            return result;
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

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
        QFile file(QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QByteArray DiskBytes(const QString& name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

    bool Exists(const QString& name) const { return QFile::exists(m_dir.filePath(name)); }
    QString PathOf(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};
