// The history beside the saves: every replaced content kept before the file
// is replaced, the first state for good, the oldest others dropped past the
// limits, and a history that cannot be kept stops the whole write.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/BackupHistory.h"
#include "model/ModelTestSupport.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"

namespace {

using namespace model_test;
namespace history = backup_history;

// Everything under a folder, recursively, by relative path: links and other
// non-files by what they are, so a change of any kind shows.
std::map<std::string, Bytes> WholeFolder(const fs::path& folder)
{
    std::map<std::string, Bytes> state;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        if (it->is_symlink())
            state[name] = {'L'};
        else if (it->is_directory())
            state[name] = {'D'};
        else
            state[name] = ReadBytes(it->path());
    }
    return state;
}

class BackupHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBackupsForTesting();
        FailWritesAfterForTesting(-1);
        SetHistoryLimitsForTesting(20, 4 * 1024 * 1024);
    }
    void TearDown() override
    {
        FailWritesAfterForTesting(-1);
        SetHistoryLimitsForTesting(20, 4 * 1024 * 1024);
    }

    std::string Path(const std::string& name) const { return m_folder.File(name); }
    fs::path Folder() const { return history::FolderIn(m_folder.Path()); }

    // One run of the program writing each of the files: a group of them.
    CommitResult Save(const std::map<std::string, Bytes>& contents, std::string* errorText = nullptr)
    {
        CWriteGroup group;
        for (const auto& [name, bytes] : contents)
            group.Add(Path(name), bytes, {}, nullptr);
        const CommitResult result = group.Commit(ChangedFiles::Overwrite);
        if (errorText)
            *errorText = group.GetErrorText();
        return result;
    }

    std::vector<history::Entry> Entries(const std::string& name) const
    {
        std::vector<history::Entry> entries;
        std::string error;
        EXPECT_TRUE(history::List(m_folder.Path(), name, entries, error)) << error;
        return entries;
    }

    std::vector<std::uint64_t> Numbers(const std::string& name) const
    {
        std::vector<std::uint64_t> numbers;
        for (const history::Entry& entry : Entries(name))
            numbers.push_back(entry.number);
        return numbers;
    }

    Bytes Content(const history::Entry& entry) const
    {
        Bytes bytes;
        std::string error;
        EXPECT_TRUE(history::Read(m_folder.Path(), entry, bytes, error)) << error;
        return bytes;
    }

    CTempFolder m_folder;
};

TEST_F(BackupHistory, EachReplacedContentIsKeptUnderTheNextNumber)
{
    std::vector<Bytes> states;
    for (std::uint32_t i = 0; i < 4; ++i)
        states.push_back(PatternBytes(6000, i + 1));
    WriteBytes(Path("SV03D.E5S"), states[0]);
    for (std::size_t i = 1; i < states.size(); ++i) {
        ResetBackupsForTesting();   // a new run each time: .bak follows the last run only
        ASSERT_EQ(Save({{"SV03D.E5S", states[i]}}), CommitResult::Written);
    }
    const std::vector<history::Entry> entries = Entries("SV03D.E5S");
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].number, i + 1);
        EXPECT_EQ(Content(entries[i]), states[i]) << "state " << i + 1;
        EXPECT_EQ(entries[i].size, states[i].size());
        EXPECT_TRUE(entries[i].name.starts_with("SV03D.E5S.000" + std::to_string(i + 1) + ".")) << entries[i].name;
    }
    // NAME.bak is as it always was: the content before the last run.
    EXPECT_EQ(ReadBytes(Path("SV03D.E5S.bak")), states[2]);
    EXPECT_EQ(ReadBytes(Path("SV03D.E5S")), states[3]);
}

TEST_F(BackupHistory, OnlyFilesThatAreReplacedAddAState)
{
    const Bytes slot = PatternBytes(12000, 1);
    const Bytes common = PatternBytes(200, 2);
    WriteBytes(Path("SV01D.E5S"), slot);
    WriteBytes(Path("SVCMN.E5S"), common);
    // The slot changes, the common file is written with what it holds, and
    // the battle file is new: only the slot had a content to keep.
    ASSERT_EQ(Save({{"SV01D.E5S", PatternBytes(12000, 3)}, {"SVCMN.E5S", common}, {"SV01S.E5S", PatternBytes(5300, 4)}}),
              CommitResult::Written);
    EXPECT_EQ(Numbers("SV01D.E5S"), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(Entries("SVCMN.E5S").empty());
    EXPECT_TRUE(Entries("SV01S.E5S").empty());
    EXPECT_EQ(Content(Entries("SV01D.E5S")[0]), slot);
    // A save that changes nothing adds nothing.
    const auto before = WholeFolder(m_folder.Path());
    ASSERT_EQ(Save({{"SV01D.E5S", PatternBytes(12000, 3)}, {"SVCMN.E5S", common}}), CommitResult::Written);
    EXPECT_EQ(WholeFolder(m_folder.Path()), before);
}

// The first state stays for good; the oldest others go first, by count per
// file and by the bytes of the whole history.
TEST_F(BackupHistory, PastTheLimitsTheOldestGoButNeverTheFirst)
{
    struct Case {
        const char* what;
        std::size_t perFile;
        std::uint64_t totalBytes;
        int savesOfA;   // then savesOfB, alternating A first
        int savesOfB;
        std::vector<std::uint64_t> keptOfA;
        std::vector<std::uint64_t> keptOfB;
    };
    constexpr std::uint64_t kSize = 1000;
    const Case cases[] = {
        {"under both limits", 20, 1 << 20, 5, 0, {1, 2, 3, 4, 5}, {}},
        {"three per file", 3, 1 << 20, 8, 0, {1, 6, 7, 8}, {}},
        {"three per file, each file apart", 3, 1 << 20, 5, 5, {1, 3, 4, 5}, {1, 3, 4, 5}},
        {"bytes: the oldest of either file go", 20, 6 * kSize, 4, 4, {1, 3, 4}, {1, 3, 4}},
        {"bytes below the first states: only each file's first and newest stay", 20, 1, 3, 3, {1, 3}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        SetHistoryLimitsForTesting(c.perFile, c.totalBytes);
        std::uint32_t seed = 100;
        WriteBytes(Path("A.E5S"), PatternBytes(kSize, seed++));
        WriteBytes(Path("B.E5S"), PatternBytes(kSize, seed++));
        for (int i = 0; i < std::max(c.savesOfA, c.savesOfB); ++i) {
            if (i < c.savesOfA) {
                ASSERT_EQ(Save({{"A.E5S", PatternBytes(kSize, seed++)}}), CommitResult::Written);
            }
            if (i < c.savesOfB) {
                ASSERT_EQ(Save({{"B.E5S", PatternBytes(kSize, seed++)}}), CommitResult::Written);
            }
        }
        EXPECT_EQ(Numbers("A.E5S"), c.keptOfA);
        EXPECT_EQ(Numbers("B.E5S"), c.keptOfB);
    }
}

// A full disk while the history is kept: the write is refused whole, no
// save file or backup is replaced, and no partial state stays behind.
TEST_F(BackupHistory, AFullDiskWhileKeepingTheHistoryChangesNothing)
{
    constexpr std::size_t kSlot = 12000;
    constexpr std::size_t kBattle = 5300;
    struct Case {
        const char* what;
        bool earlierHistory;   // a state kept by an earlier run is there
        long long budget;      // bytes that still fit once the new contents are written
    };
    const Case cases[] = {
        {"no room for the first state", false, 0},
        {"the first state half written", false, kSlot / 2},
        {"room for one state of two", true, kSlot + 10},
        {"an earlier history, no room", true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            fs::remove_all(entry.path());
        ResetBackupsForTesting();
        WriteBytes(Path("SV02D.E5S"), PatternBytes(kSlot, 1));
        WriteBytes(Path("SV02S.E5S"), PatternBytes(kBattle, 2));
        if (c.earlierHistory) {
            ASSERT_EQ(Save({{"SV02D.E5S", PatternBytes(kSlot, 3)}}), CommitResult::Written);
        }
        ResetBackupsForTesting();
        const auto before = WholeFolder(m_folder.Path());

        FailWritesAfterForTesting(static_cast<long long>(kSlot + kBattle) + c.budget);
        std::string error;
        EXPECT_EQ(Save({{"SV02D.E5S", PatternBytes(kSlot, 4)}, {"SV02S.E5S", PatternBytes(kBattle, 5)}}, &error),
                  CommitResult::Failed);
        FailWritesAfterForTesting(-1);
        EXPECT_NE(error.find(history::kFolderName), std::string::npos) << error;
        EXPECT_NE(error.find("No file was changed"), std::string::npos) << error;
        const auto after = WholeFolder(m_folder.Path());
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.contains(name) && before.at(name) == bytes) << name << " is new or changed";
        for (const auto& [name, bytes] : before)
            EXPECT_TRUE(after.contains(name)) << name << " is gone";
    }
}

// Something else than a folder at talvenor-backups: never followed or
// replaced, and the write it would have kept a history for is refused.
TEST_F(BackupHistory, AHistoryThatIsNotAFolderRefusesTheWrite)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& at, const fs::path& elsewhere)> plant;
    };
    const Case cases[] = {
#ifndef _WIN32   // MinGW's std::filesystem makes no symbolic links on Windows
        {"a link to a folder", [](const fs::path& at, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, at); }},
        {"a dangling link", [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "none", at); }},
#endif
        {"a file", [](const fs::path& at, const fs::path&) { WriteBytes(at, {'x'}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempFolder elsewhere;
        fs::remove_all(Folder());
        c.plant(Folder(), elsewhere.Path());
        WriteBytes(Path("SV04D.E5S"), PatternBytes(12000, 1));
        const auto before = WholeFolder(m_folder.Path());
        std::string error;
        EXPECT_EQ(Save({{"SV04D.E5S", PatternBytes(12000, 2)}}, &error), CommitResult::Failed);
        EXPECT_NE(error.find(history::kFolderName), std::string::npos) << error;
        EXPECT_EQ(WholeFolder(m_folder.Path()), before);
        EXPECT_TRUE(elsewhere.FileNames().empty()) << "the link was followed";
        std::vector<history::Entry> entries;
        EXPECT_FALSE(history::List(m_folder.Path(), "SV04D.E5S", entries, error));
    }
}

// Names planted in the history are never written through or replaced, and
// a state a killed writer left under its fresh name is cleared away.
#ifndef _WIN32   // MinGW's std::filesystem makes no symbolic links on Windows
TEST_F(BackupHistory, PlantedNamesAndLeftoversInTheHistory)
{
    CTempFolder elsewhere;
    WriteBytes(elsewhere.File("victim"), {'v'});
    WriteBytes(Path("SV05D.E5S"), PatternBytes(8000, 1));
    ASSERT_EQ(Save({{"SV05D.E5S", PatternBytes(8000, 2)}}), CommitResult::Written);
    const std::vector<history::Entry> first = Entries("SV05D.E5S");
    ASSERT_EQ(first.size(), 1u);
    // The next number's name, at any time, is a link; and a leftover.
    for (const char* time : {"20000101-000000", "20991231-235959"})
        fs::create_symlink(elsewhere.File("victim"), Folder() / ("SV05D.E5S.0002." + std::string(time)));
    WriteBytes(Folder() / ".SV05D.E5S.abcdefghij.talvenor-new", {'l'});

    ASSERT_EQ(Save({{"SV05D.E5S", PatternBytes(8000, 3)}}), CommitResult::Written);
    EXPECT_EQ(ReadBytes(elsewhere.File("victim")), Bytes{'v'});
    EXPECT_EQ(Numbers("SV05D.E5S"), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(Content(Entries("SV05D.E5S")[1]), PatternBytes(8000, 2));
    EXPECT_FALSE(fs::exists(Folder() / ".SV05D.E5S.abcdefghij.talvenor-new"));
    EXPECT_EQ(Content(Entries("SV05D.E5S")[0]), PatternBytes(8000, 1));
}
#endif

} // namespace
