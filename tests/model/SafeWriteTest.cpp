// Writes never destroy the file they replace: refusals, a full disk, the
// backup kept once per run, and the file's permissions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBackupsForTesting();
        FailWritesAfterForTesting(-1);
        m_original = PatternBytes(kSlotHeadSize + 2000, 21);
        WriteBytes(m_path, m_original);
        ASSERT_EQ(m_file.LoadSlotFile(m_path), kLoadOk);
    }

    void TearDown() override { FailWritesAfterForTesting(-1); }

    // A save that changes money to the given value, and the bytes it must give.
    bool SaveMoney(std::int32_t money)
    {
        m_file.SetMoney(money);
        return m_file.Save();
    }
    Bytes WithMoney(std::int32_t money) const
    {
        Bytes bytes = m_original;
        for (int b = 0; b < 4; ++b)
            bytes[50 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(money) >> (8 * b));
        return bytes;
    }

    bool NoTemporaryFileLeft() const
    {
        const auto names = m_folder.FileNames();
        return std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".tmp"); });
    }

    void ExpectOriginalIntact() const
    {
        EXPECT_EQ(FirstDifference(ReadBytes(m_path), m_original), "");
        EXPECT_TRUE(NoTemporaryFileLeft());
        EXPECT_NE(m_file.GetErrorText().find(m_path), std::string::npos) << m_file.GetErrorText();
    }

    CTempFolder m_folder;
    std::string m_path = m_folder.File("SV03D.E5S");
    std::string m_backup = m_path + ".bak";
    Bytes m_original;
    CSaveFile m_file;
};

TEST_F(SafeWrite, FirstWriteOfTheRunKeepsThePreviousContentAsBak)
{
    ASSERT_TRUE(SaveMoney(100)) << m_file.GetErrorText();
    EXPECT_EQ(ReadBytes(m_path), WithMoney(100));
    EXPECT_EQ(ReadBytes(m_backup), m_original);

    // Later writes of the same run keep the content from before the run.
    ASSERT_TRUE(SaveMoney(200));
    EXPECT_EQ(ReadBytes(m_path), WithMoney(200));
    EXPECT_EQ(ReadBytes(m_backup), m_original);

    // A new run backs up what the last run left.
    ResetBackupsForTesting();
    ASSERT_TRUE(SaveMoney(300));
    EXPECT_EQ(ReadBytes(m_backup), WithMoney(200));
    EXPECT_EQ(m_folder.FileNames(), (std::vector<std::string>{"SV03D.E5S", "SV03D.E5S.bak"}));
}

TEST_F(SafeWrite, AFileThatDidNotExistIsCreatedWithoutBackup)
{
    const std::string path = m_folder.File("SV07D.E5S");
    CSaveFile created;
    ASSERT_EQ(created.LoadFromBytes(path, kSlotHeadSize, m_original), kLoadOk);
    ASSERT_TRUE(created.Save()) << created.GetErrorText();
    created.SetMoney(5);
    ASSERT_TRUE(created.Save());
    EXPECT_FALSE(fs::exists(path + ".bak"));
    EXPECT_EQ(ReadBytes(path).size(), m_original.size());
}

TEST_F(SafeWrite, PermissionsOfTheFileAreKept)
{
    const fs::perms first = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::perms second = fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read
                             | fs::perms::others_write;
    fs::permissions(m_path, first);
    ASSERT_TRUE(SaveMoney(1)) << m_file.GetErrorText();
    EXPECT_EQ(fs::status(m_path).permissions(), first);
    EXPECT_EQ(fs::status(m_backup).permissions(), first);

    fs::permissions(m_path, second);
    ASSERT_TRUE(SaveMoney(2)) << m_file.GetErrorText();
    EXPECT_EQ(fs::status(m_path).permissions(), second);
}

struct FullDiskCase {
    const char* name;
    bool backupMadeEarlier;
    long long budgetAfterFileSize;   // bytes the disk takes, relative to the file size
    bool succeeds;
};

class FullDisk : public SafeWrite, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, LeavesTheOriginalIntactAndNoTemporaryFile)
{
    const FullDiskCase& c = GetParam();
    if (c.backupMadeEarlier) {
        ASSERT_TRUE(m_file.Save()) << m_file.GetErrorText();
        ASSERT_EQ(ReadBytes(m_path), m_original);
    }
    FailWritesAfterForTesting(static_cast<long long>(m_original.size()) + c.budgetAfterFileSize);
    const bool saved = SaveMoney(-7);
    FailWritesAfterForTesting(-1);

    EXPECT_EQ(saved, c.succeeds);
    if (c.succeeds) {
        EXPECT_EQ(ReadBytes(m_path), WithMoney(-7));
        EXPECT_EQ(ReadBytes(m_backup), m_original);   // the backup is a second name, not a copy
        return;
    }
    ExpectOriginalIntact();
    EXPECT_NE(m_file.GetErrorText().find(std::strerror(ENOSPC)), std::string::npos) << m_file.GetErrorText();
    // A backup is either whole or absent.
    if (fs::exists(m_backup)) {
        EXPECT_EQ(ReadBytes(m_backup), m_original);
    }
    // Once the disk has room again the same object saves.
    EXPECT_TRUE(m_file.Save()) << m_file.GetErrorText();
    EXPECT_EQ(ReadBytes(m_path), WithMoney(-7));
}

INSTANTIATE_TEST_SUITE_P(
    SafeWrite, FullDisk,
    ::testing::Values(FullDiskCase{"FirstWriteOfTheRunFails", false, -100, false},
                      FullDiskCase{"FileWrittenThenJournalFails", false, 10, false},
                      FullDiskCase{"FileFailsAtItsLastByte", true, -1, false},
                      FullDiskCase{"FileFailsAtTheStart", true, -static_cast<long long>(kSlotHeadSize) - 2000, false},
                      FullDiskCase{"RoomForFileAndJournal", true, 4096, true},
                      FullDiskCase{"RoomForTheFirstWriteOfTheRun", false, 4096, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(SafeWrite, ReadOnlyFileIsRefused)
{
    if (!PermissionsAreEnforced(m_folder.Path()))
        GTEST_SKIP() << "this process can write read-only files (root)";
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(SaveMoney(1));
    ExpectOriginalIntact();
    EXPECT_FALSE(fs::exists(m_backup));
}

class UnwritableFolder : public SafeWrite, public ::testing::WithParamInterface<bool> {};

TEST_P(UnwritableFolder, RefusesTheWriteAndKeepsTheOriginal)
{
    if (!PermissionsAreEnforced(m_folder.Path()))
        GTEST_SKIP() << "this process can write into read-only folders (root)";
    const bool backupMadeEarlier = GetParam();
    if (backupMadeEarlier) {
        ASSERT_TRUE(m_file.Save());
    }
    const auto namesBefore = m_folder.FileNames();
    fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(SaveMoney(1));
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    ExpectOriginalIntact();
    EXPECT_EQ(m_folder.FileNames(), namesBefore);
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, UnwritableFolder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BackupMadeEarlier" : "FirstWrite"; });

TEST_F(SafeWrite, MissingFolderIsReportedWithTheFileName)
{
    std::string error;
    const std::string path = m_folder.File("gone/SV00D.E5S");
    EXPECT_FALSE(WriteFileSafely(path, m_original, {}, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(m_folder.Path() / "gone"));
}

TEST_F(SafeWrite, AFolderInPlaceOfTheFileIsRefused)
{
    fs::create_directory(m_folder.Path() / "SV05D.E5S");
    std::string error;
    EXPECT_FALSE(WriteFileSafely(m_folder.File("SV05D.E5S"), m_original, {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(m_folder.Path() / "SV05D.E5S"));
}

TEST_F(SafeWrite, ASymbolicLinkStaysALinkAndItsTargetIsWritten)
{
    const std::string link = m_folder.File("SV08D.E5S");
    fs::create_symlink("SV03D.E5S", link);
    CSaveFile linked;
    ASSERT_EQ(linked.LoadSlotFile(link), kLoadOk);
    linked.SetMoney(9);
    ASSERT_TRUE(linked.Save()) << linked.GetErrorText();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(m_path), WithMoney(9));
    EXPECT_EQ(ReadBytes(m_backup), m_original);
}

} // namespace
