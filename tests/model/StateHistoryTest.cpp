// The history beside the saves: every replaced file kept, as a second name of
// itself, before it is replaced; the first state for good, the oldest others
// dropped past the limits; a history that cannot be kept stops the whole
// write; and nothing in the folder but what the history wrote is ever
// counted, dropped or listed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/FileSystem.h"
#include "model/ModelTestSupport.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"
#include "model/StateHistory.h"

namespace {

using namespace model_test;
namespace history = state_history;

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

platform::FileFacts FactsOf(const fs::path& path)
{
    platform::FileFacts facts;
    std::string error;
    EXPECT_TRUE(platform::LookAt(path, facts, error)) << error;
    return facts;
}

bool SameFile(const platform::FileFacts& a, const platform::FileFacts& b)
{
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

class StateHistory : public ::testing::Test {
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

// Each state is the replaced file itself under a second name: nothing is
// copied, and the bytes are the file's as they were.
TEST_F(StateHistory, EachReplacedFileIsKeptUnderTheNextNumberAsASecondName)
{
    std::vector<Bytes> states;
    for (std::uint32_t i = 0; i < 4; ++i)
        states.push_back(PatternBytes(6000, i + 1));
    WriteBytes(Path("SV03D.E5S"), states[0]);
    std::vector<platform::FileFacts> replaced;
    for (std::size_t i = 1; i < states.size(); ++i) {
        ResetBackupsForTesting();   // a new run each time: .bak follows the last run only
        replaced.push_back(FactsOf(Path("SV03D.E5S")));
        ASSERT_EQ(Save({{"SV03D.E5S", states[i]}}), CommitResult::Written);
    }
    const std::vector<history::Entry> entries = Entries("SV03D.E5S");
    ASSERT_EQ(entries.size(), 3u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i + 1));
        EXPECT_EQ(entries[i].number, i + 1);
        EXPECT_EQ(Content(entries[i]), states[i]);
        EXPECT_EQ(entries[i].size, states[i].size());
        EXPECT_TRUE(entries[i].name.starts_with("SV03D.E5S.000" + std::to_string(i + 1) + ".")) << entries[i].name;
        EXPECT_TRUE(SameFile(FactsOf(Folder() / entries[i].name), replaced[i])) << "not the replaced file itself";
    }
    EXPECT_FALSE(SameFile(FactsOf(Folder() / entries.back().name), FactsOf(Path("SV03D.E5S"))));
    // NAME.bak is as it always was: the content before the last run.
    EXPECT_EQ(ReadBytes(Path("SV03D.E5S.bak")), states[2]);
    EXPECT_EQ(ReadBytes(Path("SV03D.E5S")), states[3]);
}

TEST_F(StateHistory, OnlyFilesThatAreReplacedAddAState)
{
    const Bytes slot = PatternBytes(12000, 1);
    const Bytes common = PatternBytes(200, 2);
    WriteBytes(Path("SV01D.E5S"), slot);
    WriteBytes(Path("SVCMN.E5S"), common);
    // The slot changes, the common file is written with what it holds, and
    // the battle file is new: only the slot had a content to keep.
    ASSERT_EQ(
        Save({{"SV01D.E5S", PatternBytes(12000, 3)}, {"SVCMN.E5S", common}, {"SV01S.E5S", PatternBytes(5300, 4)}}),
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
TEST_F(StateHistory, PastTheLimitsTheOldestGoButNeverTheFirst)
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
    const std::string kA = "SV00D.E5S";
    const std::string kB = "SV01D.E5S";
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
        WriteBytes(Path(kA), PatternBytes(kSize, seed++));
        WriteBytes(Path(kB), PatternBytes(kSize, seed++));
        for (int i = 0; i < std::max(c.savesOfA, c.savesOfB); ++i) {
            if (i < c.savesOfA) {
                ASSERT_EQ(Save({{kA, PatternBytes(kSize, seed++)}}), CommitResult::Written);
            }
            if (i < c.savesOfB) {
                ASSERT_EQ(Save({{kB, PatternBytes(kSize, seed++)}}), CommitResult::Written);
            }
        }
        EXPECT_EQ(Numbers(kA), c.keptOfA);
        EXPECT_EQ(Numbers(kB), c.keptOfB);
    }
}

// A full disk once the states are kept (a second name takes no room): the
// write is refused whole, no save file or backup is replaced, and neither
// the states nor a history folder made for them stay behind.
TEST_F(StateHistory, AFullDiskAfterTheStatesAreKeptLeavesNoneOfThem)
{
    constexpr std::size_t kSlot = 12000;
    constexpr std::size_t kBattle = 5300;
    struct Case {
        const char* what;
        bool earlierHistory;   // a state kept by an earlier run is there
        long long budget;      // bytes that still fit once the new contents are written
    };
    const Case cases[] = {
        {"no history yet", false, 0},
        {"no history yet, the disk full a little later", false, 10},
        {"an earlier history", true, 0},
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
        EXPECT_NE(error.find("No file was changed"), std::string::npos) << error;
        EXPECT_EQ(WholeFolder(m_folder.Path()), before);
    }
}

// Something else than a folder at talvenor-backups: never followed or
// replaced, and the write it would have kept a history for is refused.
TEST_F(StateHistory, AHistoryThatIsNotAFolderRefusesTheWrite)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& at, const fs::path& elsewhere)> plant;
    };
    const Case cases[] = {
#ifndef _WIN32   // MinGW's std::filesystem makes no symbolic links on Windows
        {"a link to a folder",
         [](const fs::path& at, const fs::path& elsewhere) { fs::create_directory_symlink(elsewhere, at); }},
        {"a dangling link",
         [](const fs::path& at, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "none", at); }},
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
TEST_F(StateHistory, PlantedNamesAndLeftoversInTheHistory)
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

// What the history did not write is never counted, dropped or listed, and
// never moves a number it gives, except a name it would have given itself:
// names of other files or in other spellings, numbers written otherwise, a
// file too large to be a state. Under a history of 1 MiB, a planted file of
// 5 MB that counted would leave each file only its first and newest states.
TEST_F(StateHistory, WhatTheHistoryDidNotWriteIsNeverCountedDroppedOrListed)
{
    constexpr std::size_t kSize = 6000;
    constexpr std::size_t kHuge = 5 * 1024 * 1024;
    struct Case {
        const char* what;
        std::vector<std::string> names;      // planted in the history before the first save
        std::size_t size;                    // of each
        std::vector<std::uint64_t> listed;   // SV03D.E5S's states after three saves
    };
    const Case cases[] = {
        {"a large file of another program", {"mods.0001.20200101-000000"}, kHuge, {1, 2, 3}},
        // A state's name, but no save file is that large: not a state, yet
        // its number is never given again.
        {"a state's name on a file no save is as large as", {"SV03D.E5S.0001.20200101-000000"}, kHuge, {2, 3, 4}},
        {"names the history never writes",
         {"readme.txt", "sv03d.e5s.0001.20200101-000000", "SV03D.E5S.bak.0001.20200101-000000",
          "SV10D.E5S.0001.20200101-000000", "SV03D.E5S.1.20200101-000000", "SV03D.E5S.00002.20200101-000000",
          "SV03D.E5S.1000000000.20200101-000000", "SV03D.E5S.0002.2020-0101-0000", ".SV03D.E5S.abc.talvenor-new",
          ".readme.abcdefghij.talvenor-new"},
         kSize,
         {1, 2, 3}},
    };
    std::vector<std::string> gameFiles = {"SVCMN.E5S"};
    for (int slot = 0; slot < 10; ++slot) {
        gameFiles.push_back("SV0" + std::to_string(slot) + "D.E5S");
        gameFiles.push_back("SV0" + std::to_string(slot) + "S.E5S");
    }
    SetHistoryLimitsForTesting(2, 1024 * 1024);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            fs::remove_all(entry.path());
        WriteBytes(Path("SV03D.E5S"), PatternBytes(kSize, 1));
        fs::create_directory(Folder());
        const Bytes planted = PatternBytes(c.size, 99);
        for (const std::string& name : c.names)
            WriteBytes(Folder() / name, planted);
        for (std::uint32_t i = 2; i <= 4; ++i) {
            ResetBackupsForTesting();
            ASSERT_EQ(Save({{"SV03D.E5S", PatternBytes(kSize, i)}}), CommitResult::Written);
        }
        EXPECT_EQ(Numbers("SV03D.E5S"), c.listed);
        EXPECT_EQ(Numbers("sv03d.e5s"), c.listed) << "the game's file, however it is spelt";
        for (const std::string& name : c.names) {
            EXPECT_EQ(FirstDifference(ReadBytes(Folder() / name), planted), "") << name;
            for (const std::string& file : gameFiles)
                for (const history::Entry& entry : Entries(file))
                    EXPECT_NE(entry.name, name) << "listed as a state of " << file;
        }
    }
}

// Numbers have at most nine digits. A state planted near the end takes its
// place; past the highest number the save is refused, naming the entry in
// the way, and no name the history would not list is ever made.
TEST_F(StateHistory, PastTheHighestNumberTheSaveIsRefusedNamingTheEntry)
{
    WriteBytes(Path("SV03D.E5S"), PatternBytes(6000, 1));
    WriteBytes(Path("SV04D.E5S"), PatternBytes(6000, 1));
    fs::create_directory(Folder());
    WriteBytes(Folder() / "SV03D.E5S.999999998.20200101-000000", PatternBytes(6000, 9));
    ASSERT_EQ(Save({{"SV03D.E5S", PatternBytes(6000, 2)}}), CommitResult::Written);
    EXPECT_EQ(Numbers("SV03D.E5S"), (std::vector<std::uint64_t>{999999998, 999999999}));
    const std::string highest = Entries("SV03D.E5S").back().name;

    ResetBackupsForTesting();
    const auto before = WholeFolder(m_folder.Path());
    std::string error;
    EXPECT_EQ(Save({{"SV03D.E5S", PatternBytes(6000, 3)}}, &error), CommitResult::Failed);
    EXPECT_NE(error.find(highest), std::string::npos) << error;
    EXPECT_NE(error.find("remove"), std::string::npos) << error;
    EXPECT_EQ(WholeFolder(m_folder.Path()), before);

    // The other files' histories go on; and once the entry is removed, as
    // the message says, so does this one's.
    ASSERT_EQ(Save({{"SV04D.E5S", PatternBytes(6000, 2)}}), CommitResult::Written);
    EXPECT_EQ(Numbers("SV04D.E5S"), (std::vector<std::uint64_t>{1}));
    fs::remove(Folder() / highest);
    ASSERT_EQ(Save({{"SV03D.E5S", PatternBytes(6000, 3)}}, &error), CommitResult::Written) << error;
    EXPECT_EQ(Numbers("SV03D.E5S"), (std::vector<std::uint64_t>{999999998, 999999999}));
    EXPECT_EQ(Content(Entries("SV03D.E5S").back()), PatternBytes(6000, 2));
}

// The keeper as a commit drives it: a state is a second name of the file,
// what must reach the disk before the file is replaced is named, a discard
// leaves nothing of it, and a file that is not the game's keeps no state.
TEST_F(StateHistory, AKeeperNamesWhatToFlushAndADiscardLeavesNothing)
{
    for (const bool historyThere : {false, true}) {
        SCOPED_TRACE(historyThere ? "an earlier history" : "no history yet");
        fs::remove_all(Folder());
        if (historyThere)
            fs::create_directory(Folder());
        const Bytes bytes = PatternBytes(6000, 1);
        WriteBytes(Path("SV03D.E5S"), bytes);
        WriteBytes(Path("notes.txt"), bytes);
        const platform::FileFacts facts = FactsOf(Path("SV03D.E5S"));
        const auto before = WholeFolder(m_folder.Path());

        history::CKeeper keeper(m_folder.Path());
        std::string error;
        ASSERT_TRUE(keeper.Keep("notes.txt", Path("notes.txt"), FactsOf(Path("notes.txt")), bytes, error)) << error;
        EXPECT_TRUE(keeper.Unflushed().empty());
        EXPECT_EQ(WholeFolder(m_folder.Path()), before);
        ASSERT_TRUE(keeper.Keep("SV03D.E5S", Path("SV03D.E5S"), facts, bytes, error)) << error;
        const std::vector<history::Entry> entries = Entries("SV03D.E5S");
        ASSERT_EQ(entries.size(), 1u);
        const fs::path state = Folder() / entries[0].name;
        EXPECT_TRUE(SameFile(FactsOf(state), facts));
        EXPECT_TRUE(keeper.Holds("SV03D.E5S", facts));
        EXPECT_FALSE(keeper.Holds("SV03D.E5S", FactsOf(Path("notes.txt"))));
        EXPECT_FALSE(keeper.Holds("SV04D.E5S", facts));
        std::vector<fs::path> flushes = {state, Folder()};
        if (!historyThere)
            flushes.push_back(m_folder.Path());   // the new folder's name
        EXPECT_EQ(keeper.Unflushed(), flushes);
        EXPECT_TRUE(keeper.Sync(error)) << error;

        keeper.Discard();
        EXPECT_EQ(WholeFolder(m_folder.Path()), before);
        EXPECT_TRUE(keeper.Unflushed().empty());
    }
}

}   // namespace
