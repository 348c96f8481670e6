// What the next writer of a folder finds after a save was cut short, and
// what it makes of it: a save whose files all hold their new content is
// finished, any other is undone, and nothing of it is left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FileStamp.h"
#include "model/ModelTestSupport.h"
#include "model/SafeWrite.h"
#include "model/WriteJournal.h"

namespace {

using namespace model_test;
using write_journal::Entry;

const char* const kNames[] = {"SV02S.E5S", "SV02D.E5S", "SVCMN.E5S"};
constexpr std::size_t kFiles = std::size(kNames);

// Where a save of three files stopped.
enum class Stop {
    JournalTorn,           // the journal was being written: nothing replaced yet
    BeforeAnyRename,       // journal written, no file replaced
    AfterFirstRename,      // one file replaced, two not
    AfterLastRename,       // every file replaced, the backups not yet kept
    WhileKeepingBackups,   // every file replaced, the first backup kept
};

struct StopCase {
    const char* name;
    Stop stop;
    bool finished;   // the next writer finishes it (else undoes it)
};

class InterruptedSave : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < kFiles; ++i) {
            m_old.push_back(PatternBytes(2000 + 300 * i, static_cast<std::uint32_t>(i + 1)));
            m_new.push_back(PatternBytes(2000 + 300 * i, static_cast<std::uint32_t>(i + 31)));
            WriteBytes(Path(kNames[i]), m_old[i]);
            Entry entry;
            entry.target = kNames[i];
            entry.fresh = "." + entry.target + ".abcdefghi" + std::to_string(i) + write_journal::kFreshSuffix;
            entry.kept = "." + entry.target + ".klmnopqrs" + std::to_string(i) + write_journal::kKeptSuffix;
            entry.backup = entry.target + ".bak";
            entry.newSize = m_new[i].size();
            entry.newHash = HashBytes(m_new[i]);
            m_entries.push_back(entry);
        }
    }

    fs::path Path(const std::string& name) const { return m_folder.Path() / name; }

    // Builds the folder as the save left it when it stopped.
    void StopAt(Stop stop)
    {
        for (std::size_t i = 0; i < kFiles; ++i)
            WriteBytes(Path(m_entries[i].fresh), m_new[i]);
        std::string error;
        if (stop == Stop::JournalTorn) {
            WriteBytes(Path(write_journal::kJournalName), {'t', 'a', 'l'});
            return;
        }
        ASSERT_TRUE(write_journal::Write(m_folder.Path(), m_entries, error)) << error;
        const std::size_t replaced = stop == Stop::BeforeAnyRename ? 0 : stop == Stop::AfterFirstRename ? 1 : kFiles;
        for (std::size_t i = 0; i < replaced; ++i) {
            fs::create_hard_link(Path(kNames[i]), Path(m_entries[i].kept));
            fs::rename(Path(m_entries[i].fresh), Path(kNames[i]));
        }
        if (stop == Stop::WhileKeepingBackups)
            fs::rename(Path(m_entries[0].kept), Path(m_entries[0].backup));
    }

    CTempFolder m_folder;
    std::vector<Bytes> m_old;
    std::vector<Bytes> m_new;
    std::vector<Entry> m_entries;
};

TEST_P(InterruptedSave, IsFinishedOrUndoneWholeAndLeavesNothingBehind)
{
    const StopCase& c = GetParam();
    StopAt(c.stop);
    const std::string notice = RecoverInterruptedSave(m_folder.Path());

    std::vector<std::string> expectedNames;
    for (std::size_t i = 0; i < kFiles; ++i) {
        EXPECT_EQ(FirstDifference(ReadBytes(Path(kNames[i])), c.finished ? m_new[i] : m_old[i]), "") << kNames[i];
        expectedNames.push_back(kNames[i]);
        if (c.finished) {
            // The contents the save replaced became the backups.
            EXPECT_EQ(ReadBytes(Path(m_entries[i].backup)), m_old[i]) << kNames[i];
            expectedNames.push_back(m_entries[i].backup);
        }
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(m_folder.FileNames(), expectedNames);

    // The player is told whenever a file was put right.
    const bool touched = c.stop == Stop::AfterFirstRename || c.finished;
    EXPECT_EQ(notice.empty(), !touched) << notice;
    if (touched) {
        EXPECT_NE(notice.find(c.finished ? "finished" : "undone"), std::string::npos) << notice;
        EXPECT_NE(notice.find(kNames[0]), std::string::npos) << notice;
    }
    // Once put right, the folder has nothing left to put right.
    EXPECT_EQ(RecoverInterruptedSave(m_folder.Path()), "");
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, InterruptedSave,
                         ::testing::Values(StopCase{"JournalTorn", Stop::JournalTorn, false},
                                           StopCase{"BeforeAnyRename", Stop::BeforeAnyRename, false},
                                           StopCase{"AfterFirstRename", Stop::AfterFirstRename, false},
                                           StopCase{"AfterLastRename", Stop::AfterLastRename, true},
                                           StopCase{"WhileKeepingBackups", Stop::WhileKeepingBackups, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InterruptedSave, AFileTheGameWroteSinceIsLeftAsItIs)
{
    StopAt(Stop::AfterFirstRename);
    const Bytes game = PatternBytes(m_old[0].size(), 77);
    WriteBytes(Path(kNames[0]), game);   // over the replaced file, as the game saves in place

    const std::string notice = RecoverInterruptedSave(m_folder.Path());
    EXPECT_EQ(ReadBytes(Path(kNames[0])), game);
    for (std::size_t i = 1; i < kFiles; ++i)
        EXPECT_EQ(ReadBytes(Path(kNames[i])), m_old[i]) << kNames[i];
    EXPECT_NE(notice.find("another program"), std::string::npos) << notice;
    EXPECT_EQ(m_folder.FileNames().size(), kFiles);
}

TEST_F(InterruptedSave, AWriteFinishesTheEarlierSaveFirstAndSaysSo)
{
    StopAt(Stop::AfterFirstRename);
    CWriteGroup group;
    const Bytes edit = PatternBytes(m_old[2].size(), 99);
    group.Add(Path(kNames[2]).string(), edit, {}, nullptr);
    ASSERT_EQ(group.Commit(), CommitResult::Written) << group.GetErrorText();
    EXPECT_NE(group.GetRecoveryNotice().find("undone"), std::string::npos) << group.GetRecoveryNotice();
    EXPECT_EQ(ReadBytes(Path(kNames[0])), m_old[0]);
    EXPECT_EQ(ReadBytes(Path(kNames[2])), edit);
}

// A journal is only ever taken for a save of its own folder: one naming
// files elsewhere (planted to make a writer move them) is not followed.
TEST_F(InterruptedSave, AJournalNamingFilesOutsideItsFolderIsIgnored)
{
    CTempFolder elsewhere;
    const Bytes victim = PatternBytes(500, 5);
    WriteBytes(elsewhere.Path() / "victim", victim);
    WriteBytes(Path(".x.abcdefghij.talvenor-old"), PatternBytes(500, 6));
    for (const std::string& target : {std::string("../") + elsewhere.Path().filename().string() + "/victim",
                                      (elsewhere.Path() / "victim").string()}) {
        Entry entry = m_entries[0];
        entry.target = target;
        entry.kept = ".x.abcdefghij.talvenor-old";
        entry.backup.clear();
        entry.newSize = victim.size();
        entry.newHash = HashBytes(victim);
        std::string error;
        ASSERT_TRUE(write_journal::Write(m_folder.Path(), {entry}, error)) << error;
        EXPECT_EQ(RecoverInterruptedSave(m_folder.Path()), "");
        EXPECT_EQ(ReadBytes(elsewhere.Path() / "victim"), victim) << target;
        EXPECT_FALSE(fs::exists(Path(write_journal::kJournalName)));
    }
    for (std::size_t i = 0; i < kFiles; ++i)
        EXPECT_EQ(ReadBytes(Path(kNames[i])), m_old[i]);
}

}   // namespace
