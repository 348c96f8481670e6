// Writes never destroy the file they replace: refusals, a full disk, the
// backup kept once per run, and the file's permissions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32   // FIFOs and flock(): POSIX only
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "model/CommonFile.h"
#include "model/ModelTestSupport.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"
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
            bytes[50 + static_cast<std::size_t>(b)] =
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(money) >> (8 * b));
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
    EXPECT_EQ(m_folder.FileNames(), (std::vector<std::string>{"SV03D.E5S", "SV03D.E5S.bak", "talvenor-backups"}));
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

#ifndef _WIN32   // permission bits; Windows has the read-only attribute (tests/windows)
TEST_F(SafeWrite, PermissionsOfTheFileAreKept)
{
    const fs::perms first = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    const fs::perms second =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read | fs::perms::others_write;
    fs::permissions(m_path, first);
    ASSERT_TRUE(SaveMoney(1)) << m_file.GetErrorText();
    EXPECT_EQ(fs::status(m_path).permissions(), first);
    EXPECT_EQ(fs::status(m_backup).permissions(), first);

    fs::permissions(m_path, second);
    ASSERT_TRUE(SaveMoney(2)) << m_file.GetErrorText();
    EXPECT_EQ(fs::status(m_path).permissions(), second);
}
#endif

struct FullDiskCase {
    const char* name;
    bool backupMadeEarlier;
    long long budgetAfterFileSize;   // bytes the disk takes, relative to the file size
    bool roomForHistory;             // and a second file size (the history's copy where links are missing)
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
    const auto fileSize = static_cast<long long>(m_original.size());
    FailWritesAfterForTesting(fileSize + (c.roomForHistory ? fileSize : 0) + c.budgetAfterFileSize);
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
    ::testing::Values(FullDiskCase{"FirstWriteOfTheRunFails", false, -100, false, false},
                      FullDiskCase{"FileWrittenThenJournalFails", false, 10, false, false},
                      // The history's state is a second name of the file it keeps: it takes no room.
                      FullDiskCase{"NoRoomForACopyOfTheHistory", false, 4096, false, true},
                      FullDiskCase{"FileFailsAtItsLastByte", true, -1, false, false},
                      FullDiskCase{"FileFailsAtTheStart", true, -static_cast<long long>(kSlotHeadSize) - 2000, false,
                                   false},
                      FullDiskCase{"RoomForFileHistoryAndJournal", true, 4096, true, true},
                      FullDiskCase{"RoomForTheFirstWriteOfTheRun", false, 4096, true, true}),
    [](const auto& info) { return info.param.name; });

// Refused for root as well, who could open it: the player made it read-only.
TEST_F(SafeWrite, ReadOnlyFileIsRefused)
{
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

#ifndef _WIN32   // MinGW's std::filesystem makes no symbolic links on Windows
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
#endif

// ---- beside the running game ---------------------------------------------------

// What happens to the file on disk between load and save.
enum class Meanwhile {
    RewrittenInPlace,   // the game saves over it
    ReplacedByRename,   // another program puts a new file in its place
    Removed,
    ReplacedByLink,   // a link to a file elsewhere
    ReplacedByPipe,
    GrownHuge,
};

struct MeanwhileCase {
    const char* name;
    Meanwhile meanwhile;
    bool overwritable;   // true: reported as changed, written when the player says so; false: always refused
};

class ChangedSinceLoad : public SafeWrite, public ::testing::WithParamInterface<MeanwhileCase> {
protected:
    // A victim outside the folder that a planted link points at.
    CTempFolder m_elsewhere;
    fs::path m_victim = m_elsewhere.Path() / "victim";
};

TEST_P(ChangedSinceLoad, IsNeverOverwrittenUnaskedAndNeverThroughALink)
{
    const MeanwhileCase& c = GetParam();
    const Bytes victim = PatternBytes(300, 9);
    WriteBytes(m_victim, victim);
    fs::permissions(m_victim, fs::perms::owner_read | fs::perms::owner_write);
    const fs::perms victimMode = fs::status(m_victim).permissions();
    const Bytes game = WithMoney(4321);
    switch (c.meanwhile) {
    case Meanwhile::RewrittenInPlace:
        WriteBytes(m_path, game);
        break;
    case Meanwhile::ReplacedByRename:
        WriteBytes(m_path + ".new", m_original);   // even the same bytes: another file
        fs::rename(m_path + ".new", m_path);
        break;
    case Meanwhile::Removed:
        fs::remove(m_path);
        break;
    case Meanwhile::ReplacedByLink:
#ifdef _WIN32
        GTEST_SKIP() << "MinGW's std::filesystem makes no symbolic links on Windows";
#else
        fs::remove(m_path);
        fs::create_symlink(m_victim, m_path);
#endif
        break;
    case Meanwhile::ReplacedByPipe:
        fs::remove(m_path);
#ifdef _WIN32
        GTEST_SKIP() << "Windows has no FIFOs in folders";
#else
        ASSERT_EQ(mkfifo(m_path.c_str(), 0600), 0);
#endif
        break;
    case Meanwhile::GrownHuge:
        fs::resize_file(m_path, kMaxSaveFileSize + 1);
        break;
    }
    const auto namesBefore = m_folder.FileNames();

    m_file.SetMoney(77);
    EXPECT_FALSE(m_file.Save());
    EXPECT_NE(m_file.GetErrorText().find(m_path), std::string::npos) << m_file.GetErrorText();
    EXPECT_EQ(m_folder.FileNames(), namesBefore);
    if (c.meanwhile == Meanwhile::RewrittenInPlace) {
        EXPECT_EQ(ReadBytes(m_path), game);
    }

    // Told to overwrite, the player's edit goes in; a link, pipe or huge
    // file is never written to.
    EXPECT_EQ(m_file.Save(ChangedFiles::Overwrite), c.overwritable) << m_file.GetErrorText();
    EXPECT_EQ(ReadBytes(m_victim), victim);
    EXPECT_EQ(fs::status(m_victim).permissions(), victimMode);
    if (c.overwritable) {
        EXPECT_EQ(ReadBytes(m_path), WithMoney(77));
    } else {
        EXPECT_EQ(m_folder.FileNames(), namesBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, ChangedSinceLoad,
                         ::testing::Values(MeanwhileCase{"RewrittenInPlace", Meanwhile::RewrittenInPlace, true},
                                           MeanwhileCase{"ReplacedByRename", Meanwhile::ReplacedByRename, true},
                                           MeanwhileCase{"Removed", Meanwhile::Removed, true},
                                           MeanwhileCase{"ReplacedByLink", Meanwhile::ReplacedByLink, false},
                                           MeanwhileCase{"ReplacedByPipe", Meanwhile::ReplacedByPipe, false},
                                           MeanwhileCase{"GrownHuge", Meanwhile::GrownHuge, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SafeWrite, AFileNotEditedIsNotWrittenOverWhatTheGameSaved)
{
    const Bytes game = WithMoney(4321);
    WriteBytes(m_path, game);
    EXPECT_TRUE(m_file.Save()) << m_file.GetErrorText();
    EXPECT_EQ(ReadBytes(m_path), game);
    EXPECT_EQ(m_folder.FileNames(), std::vector<std::string>{"SV03D.E5S"});
}

TEST_F(SafeWrite, ASecondSaveOfARunComparesWithWhatTheFirstWrote)
{
    ASSERT_TRUE(SaveMoney(1)) << m_file.GetErrorText();
    ASSERT_TRUE(SaveMoney(2)) << m_file.GetErrorText();   // its own write is not "another program"
    WriteBytes(m_path, WithMoney(3));                     // the game's is
    EXPECT_FALSE(SaveMoney(4));
    EXPECT_EQ(ReadBytes(m_path), WithMoney(3));
    EXPECT_EQ(ReadBytes(m_backup), m_original);
}

#ifndef _WIN32   // FIFOs and /dev/zero; a device on Windows: tests/windows
TEST_F(SafeWrite, ReadingAPipeOrDeviceNeitherBlocksNorLoads)
{
    const std::string pipe = m_folder.File("SV04D.E5S");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    CSaveFile file;
    EXPECT_EQ(file.LoadSlotFile(pipe), kLoadCannotOpen);
    EXPECT_NE(file.GetErrorText().find("not a regular file"), std::string::npos) << file.GetErrorText();
    EXPECT_EQ(file.LoadSlotFile("/dev/zero"), kLoadCannotOpen);
    CCommonFile common;
    EXPECT_NE(common.Load(pipe), 0);
}
#endif

TEST_F(SafeWrite, AFileLargerThanAnySaveIsRefusedBeforeItIsRead)
{
    fs::resize_file(m_path, std::uintmax_t{1} << 32);   // sparse: costs no disk
    CSaveFile file;
    EXPECT_EQ(file.LoadSlotFile(m_path), kLoadCannotMeasure);
    EXPECT_NE(file.GetErrorText().find("too large"), std::string::npos) << file.GetErrorText();
}

#ifndef _WIN32   // flock() on the folder; the Windows lock: tests/windows
TEST_F(SafeWrite, AnotherWriterOfTheFolderIsWaitedForThenRefused)
{
    const int folder = open(m_folder.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    EXPECT_FALSE(SaveMoney(5));
    EXPECT_NE(m_file.GetErrorText().find("another program is writing"), std::string::npos) << m_file.GetErrorText();
    EXPECT_EQ(ReadBytes(m_path), m_original);
    close(folder);
    EXPECT_TRUE(SaveMoney(5)) << m_file.GetErrorText();
}
#endif

}   // namespace
