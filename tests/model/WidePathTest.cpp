// A game folder whose name is in Hangul and has spaces, as under a Korean
// user's name on Windows: loading, saving byte for byte, the backup, the
// history and the recovery of an interrupted save all work in it. On Linux a
// path is bytes and these pass anyway; on Windows they pass only when no path
// goes through a narrow (ANSI code page) string on its way to the system.
// std::filesystem only, so that the Windows build runs them as they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/CommonFile.h"
#include "model/FileRead.h"
#include "model/ModelTestSupport.h"
#include "model/PathText.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"
#include "model/SaveFile.h"
#include "model/SlotSummary.h"
#include "model/StateHistory.h"
#include "model/WriteJournal.h"

namespace {

using namespace model_test;

const std::u8string kFolderName = u8"게임 폴더 1";

std::string Utf8(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

class WidePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBackupsForTesting();
        FailWritesAfterForTesting(-1);
        m_folder = m_root.Path() / kFolderName;
        fs::create_directory(m_folder);
        CopyFixture(m_folder);
    }

    fs::path File(const char* name) const { return m_folder / name; }

    std::vector<Bytes> History(const std::string& name) const
    {
        std::vector<state_history::Entry> entries;
        std::string error;
        EXPECT_TRUE(state_history::List(m_folder, name, entries, error)) << error;
        std::vector<Bytes> states;
        for (const state_history::Entry& entry : entries) {
            states.emplace_back();
            EXPECT_TRUE(state_history::Read(m_folder, entry, states.back(), error)) << error;
        }
        return states;
    }

    CTempFolder m_root;
    fs::path m_folder;
};

// Loads the file at path, stores value through one of the model's setters
// and saves it. "" when saved, otherwise why not.
using EditFunction = std::string (*)(const fs::path& path, int value);

std::string EditSlot(const fs::path& path, int value)
{
    CSaveFile file;
    if (file.LoadSlotFile(path) != kLoadOk)
        return "load: " + file.GetErrorText();
    if (file.GetSlotFilePath() != path)
        return "the model keeps " + PathText(file.GetSlotFilePath());
    file.SetHistoricalPercent(value);
    return file.Save() ? "" : "save: " + file.GetErrorText();
}

std::string EditBattle(const fs::path& path, int value)
{
    CSaveFile file;
    if (!file.LoadBattleFileFrom(path))
        return "load: " + file.GetErrorText();
    file.SetSeason(value);
    return file.Save() ? "" : "save: " + file.GetErrorText();
}

std::string EditCommon(const fs::path& path, int value)
{
    CCommonFile file;
    if (file.Load(path) != 0)
        return "load: " + file.GetErrorText();
    file.SetEndingSeen(1, value);
    return file.Save() ? "" : "save: " + file.GetErrorText();
}

struct KindCase {
    const char* label;
    const char* fileName;
    std::size_t offset;   // the byte the setter stores
    EditFunction edit;
};

class WidePathKinds : public WidePath, public ::testing::WithParamInterface<KindCase> {};

// Two saves in one run: the file holds exactly what was stored, NAME.bak the
// content before the run, and the history each content replaced.
TEST_P(WidePathKinds, SavedByteForByteWithBackupAndHistory)
{
    const KindCase& c = GetParam();
    const fs::path path = File(c.fileName);
    const Bytes original = ReadBytes(path);
    ASSERT_GT(original.size(), c.offset);
    Bytes edited = original;
    edited[c.offset] = static_cast<std::uint8_t>(original[c.offset] ^ 0x21);

    ASSERT_EQ(c.edit(path, edited[c.offset]), "");
    EXPECT_EQ(FirstDifference(ReadBytes(path), edited), "");
    EXPECT_EQ(FirstDifference(ReadBytes(m_folder / (std::string(c.fileName) + ".bak")), original), "");

    ASSERT_EQ(c.edit(path, original[c.offset]), "");
    EXPECT_EQ(FirstDifference(ReadBytes(path), original), "");
    EXPECT_EQ(FirstDifference(ReadBytes(m_folder / (std::string(c.fileName) + ".bak")), original), "");
    EXPECT_EQ(History(c.fileName), (std::vector<Bytes>{original, edited}));
    EXPECT_EQ(Leftovers(m_folder), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(, WidePathKinds,
                         ::testing::Values(KindCase{"Slot", "SV03D.E5S", 86, EditSlot},
                                           KindCase{"Battle", "SV02S.E5S", 44, EditBattle},
                                           KindCase{"Common", "SVCMN.E5S", 1, EditCommon}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.label; });

// The editor's way: the game folder is the current directory and the files
// go by their bare names; its Save writes the three files as one group.
TEST_F(WidePath, TheEditorsOpenAndSaveInTheGameFolder)
{
    const Bytes slotBefore = ReadBytes(File("SV02D.E5S"));
    const Bytes battleBefore = ReadBytes(File("SV02S.E5S"));
    const Bytes commonBefore = ReadBytes(File("SVCMN.E5S"));
    CCurrentDir inFolder(m_folder);

    const SlotSummary summary = ReadSlotSummary(2);
    EXPECT_TRUE(summary.used);
    EXPECT_EQ(summary.battlePhase, kPhaseBattle);
    EXPECT_EQ(summary.battleTurn, battleBefore[2]);

    CSaveFile slot;
    CSaveFile battle;
    CCommonFile common;
    ASSERT_EQ(slot.LoadSlotFile(SlotFileName(2)), kLoadOk) << slot.GetErrorText();
    ASSERT_TRUE(battle.LoadBattleFile(2)) << battle.GetErrorText();
    ASSERT_EQ(common.Load(), 0) << common.GetErrorText();
    slot.SetMoney(424242);
    battle.SetWeather(battleBefore[45] ^ 1);
    common.SetTreasureFound(30, commonBefore[33] ^ 1);
    CWriteGroup group;
    battle.AddTo(group);
    slot.AddTo(group);
    common.AddTo(group);
    ASSERT_EQ(group.Commit(), CommitResult::Written) << group.GetErrorText();

    Bytes slotAfter = slotBefore;
    slotAfter[50] = 424242 & 0xFF;
    slotAfter[51] = (424242 >> 8) & 0xFF;
    slotAfter[52] = (424242 >> 16) & 0xFF;
    slotAfter[53] = 0;
    Bytes battleAfter = battleBefore;
    battleAfter[45] ^= 1;
    Bytes commonAfter = commonBefore;
    commonAfter[33] ^= 1;
    EXPECT_EQ(FirstDifference(ReadBytes(File("SV02D.E5S")), slotAfter), "");
    EXPECT_EQ(FirstDifference(ReadBytes(File("SV02S.E5S")), battleAfter), "");
    EXPECT_EQ(FirstDifference(ReadBytes(File("SVCMN.E5S")), commonAfter), "");
    EXPECT_EQ(History("SV02D.E5S"), std::vector<Bytes>{slotBefore});
    EXPECT_EQ(History("SV02S.E5S"), std::vector<Bytes>{battleBefore});
    EXPECT_EQ(History("SVCMN.E5S"), std::vector<Bytes>{commonBefore});
    EXPECT_EQ(Leftovers(m_folder), std::vector<std::string>());
}

// A save killed after it replaced the slot file but not the common file is
// undone by the next writer of the folder, whose notice names the folder in
// UTF-8.
TEST_F(WidePath, AnInterruptedSaveIsUndone)
{
    const Bytes original = ReadBytes(File("SV03D.E5S"));
    const Bytes saved = PatternBytes(original.size(), 7);
    const Bytes commonSaved = PatternBytes(128, 8);
    const std::string kept = ".SV03D.E5S.keptkeptke.talvenor-old";
    const std::string commonFresh = ".SVCMN.E5S.freshfresh.talvenor-new";
    WriteBytes(m_folder / kept, original);
    WriteBytes(File("SV03D.E5S"), saved);
    WriteBytes(m_folder / commonFresh, commonSaved);
    const std::vector<write_journal::Entry> entries = {
        {"SV03D.E5S", ".SV03D.E5S.freshfresh.talvenor-new", kept, "SV03D.E5S.bak", true, saved.size(),
         HashBytes(saved)},
        {"SVCMN.E5S", commonFresh, ".SVCMN.E5S.keptkeptke.talvenor-old", "SVCMN.E5S.bak", true, commonSaved.size(),
         HashBytes(commonSaved)},
    };
    std::string error;
    ASSERT_TRUE(write_journal::Write(m_folder, entries, error)) << error;

    const std::string notice = RecoverInterruptedSave(m_folder);
    EXPECT_NE(notice.find(Utf8(kFolderName)), std::string::npos) << notice;
    EXPECT_NE(notice.find("SV03D.E5S"), std::string::npos) << notice;
    EXPECT_EQ(FirstDifference(ReadBytes(File("SV03D.E5S")), original), "");
    EXPECT_EQ(Leftovers(m_folder), std::vector<std::string>());
}

// A file that cannot be read is named in the message by its whole path, in UTF-8.
TEST_F(WidePath, MessagesNameThePathInUtf8)
{
    const fs::path missing = File("SV04D.E5S");
    CSaveFile slot;
    EXPECT_EQ(slot.LoadSlotFile(missing), kLoadCannotOpen);
    EXPECT_EQ(slot.GetErrorText().rfind(PathText(missing), 0), 0u) << slot.GetErrorText();
    EXPECT_NE(slot.GetErrorText().find(Utf8(kFolderName)), std::string::npos) << slot.GetErrorText();

    CCommonFile common;
    fs::remove(File("SVCMN.E5S"));
    EXPECT_NE(common.Load(File("SVCMN.E5S")), 0);
    EXPECT_NE(common.GetErrorText().find(Utf8(kFolderName)), std::string::npos) << common.GetErrorText();
}

// The 260-character limit counts characters, not the bytes of their UTF-8.
TEST(WidePathLength, CountsCharactersNotBytes)
{
    struct Case {
        std::size_t hangul;   // characters of three UTF-8 bytes each
        std::size_t ascii;
        bool accepted;
    };
    const Case cases[] = {
        {259, 0, true}, {260, 0, false}, {100, 159, true}, {100, 160, false}, {1, 0, true},
    };
    for (const Case& c : cases) {
        std::u8string text;
        for (std::size_t i = 0; i < c.hangul; ++i)
            text += u8"가";
        text.append(c.ascii, u8'a');
        EXPECT_EQ(IsPathLengthAccepted(fs::path(text)), c.accepted) << c.hangul << " + " << c.ascii;
    }
}

// Text made of a path is UTF-8, and gives back the same path.
TEST(WidePathText, RoundTrip)
{
    const std::u8string texts[] = {u8"게임 폴더 1/SV03D.E5S", u8"SVCMN.E5S", u8"홍길동", u8""};
    for (const std::u8string& text : texts) {
        EXPECT_EQ(PathText(fs::path(text)), Utf8(text));
        EXPECT_EQ(PathFromText(Utf8(text)), fs::path(text));
    }
    EXPECT_EQ(PathText(fs::path(u8"홍길동")), "\xED\x99\x8D\xEA\xB8\xB8\xEB\x8F\x99");
}

}   // namespace
