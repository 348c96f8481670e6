// Loading whole files and writing them back byte for byte; bad input is
// refused with its own result and leaves the object empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/CommonFile.h"
#include "model/ModelTestSupport.h"
#include "model/PathText.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

// Picks the class under test: CCommonFile for Common, and CSaveFile with the matching head size
// for the other two kinds.
enum class Kind { Slot, Battle, Common };

struct FixtureFile {
    const char* name;
    Kind kind;
};

// The byte each kind's edit below changes: the historical share, the
// season, the first ending flag.
std::size_t EditedOffset(Kind kind)
{
    // Any kind that is neither Slot nor Battle maps to offset 0.
    return kind == Kind::Slot ? 86 : kind == Kind::Battle ? 44 : 0;
}

// Loads the file with the model, changes one field (the byte at
// EditedOffset) unless told not to, and saves it.
bool LoadEditAndSave(const std::string& path, Kind kind, bool edit, std::string& error)
{
    // Save runs only after a successful load. The error text is read whatever happened, so a
    // caller can print it when the result is false.
    if (kind == Kind::Common) {
        CCommonFile common;
        const bool loaded = common.Load(path) == 0;
        if (loaded && edit)
            common.SetEndingSeen(0, common.GetEndingSeen(0) ^ 0x5A);
        const bool saved = loaded && common.Save();
        error = common.GetErrorText();
        return saved;
    }
    CSaveFile file;
    const bool loaded = file.LoadFile(path, kind == Kind::Slot ? kSlotHeadSize : kBattleHeadSize) == kLoadOk;
    if (loaded && edit && kind == Kind::Slot)
        file.SetHistoricalPercent(file.GetHistoricalPercent() ^ 0x5A);
    if (loaded && edit && kind == Kind::Battle)
        file.SetSeason(file.GetSeason() ^ 0x5A);
    // Save is called even when edit is false; SaveWithoutChangesWritesNothing relies on that.
    const bool saved = loaded && file.Save();
    error = file.GetErrorText();
    return saved;
}

class RoundTrip : public ::testing::TestWithParam<FixtureFile> {};

TEST_P(RoundTrip, LoadThenSaveReproducesTheDemoFileByteForByte)
{
    // Each test works on a copy of the demo folder in a fresh temporary folder, so the fixtures
    // themselves are never written.
    CTempFolder folder;
    CopyFixture(folder.Path());
    const std::string path = folder.File(GetParam().name);
    const Bytes original = ReadBytes(path);
    const auto namesBefore = folder.FileNames();

    std::string error;
    ASSERT_TRUE(LoadEditAndSave(path, GetParam().kind, true, error)) << error;
    Bytes expected = original;
    // The expected file is the original with only the edited byte changed, using the same XOR the
    // model applied.
    expected[EditedOffset(GetParam().kind)] ^= 0x5A;
    EXPECT_EQ(FirstDifference(ReadBytes(path), expected), "");
    // The saved-over content is kept beside the file as a .bak holding the original bytes.
    EXPECT_EQ(FirstDifference(ReadBytes(path + ".bak"), original), "");
    // An edited save adds exactly the .bak and a talvenor-backups entry. The list is sorted so
    // that it can be compared with FileNames().
    auto expectedNames = namesBefore;
    expectedNames.push_back(GetParam().name + std::string(".bak"));
    expectedNames.push_back("talvenor-backups");
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(folder.FileNames(), expectedNames);
}

// Without an edit, Save still succeeds but leaves the file as it was and creates nothing.
TEST_P(RoundTrip, SaveWithoutChangesWritesNothing)
{
    CTempFolder folder;
    CopyFixture(folder.Path());
    const std::string path = folder.File(GetParam().name);
    const Bytes original = ReadBytes(path);
    const auto namesBefore = folder.FileNames();

    std::string error;
    ASSERT_TRUE(LoadEditAndSave(path, GetParam().kind, false, error)) << error;
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_EQ(folder.FileNames(), namesBefore);   // no backup, nothing left behind
}

// Slot 0 and the battle file of slot 6 are exactly their head size; the
// others have a long rest.
INSTANTIATE_TEST_SUITE_P(DemoFolder, RoundTrip,
                         ::testing::Values(FixtureFile{"SV00D.E5S", Kind::Slot}, FixtureFile{"SV01D.E5S", Kind::Slot},
                                           FixtureFile{"SV02D.E5S", Kind::Slot}, FixtureFile{"SV03D.E5S", Kind::Slot},
                                           FixtureFile{"SV05D.E5S", Kind::Slot}, FixtureFile{"SV06D.E5S", Kind::Slot},
                                           FixtureFile{"SV08D.E5S", Kind::Slot}, FixtureFile{"SV02S.E5S", Kind::Battle},
                                           FixtureFile{"SV06S.E5S", Kind::Battle},
                                           FixtureFile{"SVCMN.E5S", Kind::Common}),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 5); });

TEST(LoadFile, KeepsHeadAndRestAndTheirSizes)
{
    CTempFolder folder;
    const struct {
        std::size_t size;
    } cases[] = {{kSlotHeadSize}, {kSlotHeadSize + 1}, {30000}};
    for (const auto& c : cases) {
        const Bytes bytes = PatternBytes(c.size, static_cast<std::uint32_t>(c.size));
        WriteBytes(folder.File("SV00D.E5S"), bytes);
        CSaveFile file;
        ASSERT_EQ(file.LoadSlotFile(folder.File("SV00D.E5S")), kLoadOk);
        EXPECT_EQ(file.GetSize(), c.size);
        EXPECT_EQ(file.GetSlotFilePath(), folder.File("SV00D.E5S"));
    }
}

// Save checks the file on disk against the length measured at load. Once the file has grown to
// 40000 bytes, a plain Save fails and leaves it untouched, while Overwrite writes back the loaded
// content.
TEST(LoadFile, TheLengthWrittenIsTheLengthMeasuredAtLoad)
{
    CTempFolder folder;
    const std::string path = folder.File("SV01D.E5S");
    const Bytes original = PatternBytes(kSlotHeadSize + 500, 1);
    WriteBytes(path, original);
    CSaveFile file;
    ASSERT_EQ(file.LoadSlotFile(path), kLoadOk);
    WriteBytes(path, PatternBytes(40000, 2));   // the game rewrote it meanwhile
    file.SetMoney(12);
    EXPECT_FALSE(file.Save());   // which a save does not overwrite unasked
    EXPECT_EQ(ReadBytes(path), PatternBytes(40000, 2));
    ASSERT_TRUE(file.Save(ChangedFiles::Overwrite)) << file.GetErrorText();
    // The expected file is the original length, so the 40000-byte file is cut back. SetMoney(12)
    // shows up as 12, 0, 0, 0 at offsets 50 to 53, lowest byte first.
    Bytes expected = original;
    expected[50] = 12;
    expected[51] = expected[52] = expected[53] = 0;
    EXPECT_EQ(FirstDifference(ReadBytes(path), expected), "");
}

// ---- bad input -------------------------------------------------------------------

struct ShortCase {
    const char* name;
    Kind kind;
    std::size_t size;
};

class ShortFile : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortFile, IsRefusedAndLeavesTheObjectEmpty)
{
    const ShortCase& c = GetParam();
    CTempFolder folder;
    const std::string path = folder.File("FILE.E5S");
    const Bytes bytes = PatternBytes(c.size, 3);
    WriteBytes(path, bytes);

    if (c.kind == Kind::Common) {
        CCommonFile common;
        EXPECT_EQ(common.Load(path), kLoadTooShort);
        EXPECT_FALSE(common.IsLoaded());
        EXPECT_NE(common.GetErrorText().find("FILE.E5S"), std::string::npos) << common.GetErrorText();
        EXPECT_FALSE(common.Save());
    } else {
        CSaveFile file;
        // Held a good file before: a failed load must not keep it.
        ASSERT_EQ(file.LoadFromBytes(folder.File("other"), kSlotHeadSize, PatternBytes(kSlotHeadSize, 1)), kLoadOk);
        EXPECT_EQ(file.LoadFile(path, c.kind == Kind::Slot ? kSlotHeadSize : kBattleHeadSize), kLoadTooShort);
        EXPECT_FALSE(file.IsLoaded());
        EXPECT_EQ(file.GetSize(), 0u);
        EXPECT_NE(file.GetErrorText().find("FILE.E5S"), std::string::npos) << file.GetErrorText();
        // After a failed load the getters read as empty, so officer 0's level is 0.
        EXPECT_EQ(file.GetOfficerLevel(0), 0);
        EXPECT_FALSE(file.Save());
    }
    // A refused load writes nothing: the file keeps its bytes and no backup appears.
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"FILE.E5S"});
}

INSTANTIATE_TEST_SUITE_P(EachKind, ShortFile,
                         ::testing::Values(ShortCase{"EmptySlot", Kind::Slot, 0},
                                           ShortCase{"SlotHeaderOnly", Kind::Slot, 50},
                                           ShortCase{"SlotOneByteShort", Kind::Slot, kSlotHeadSize - 1},
                                           ShortCase{"BattleOneByteShort", Kind::Battle, kBattleHeadSize - 1},
                                           ShortCase{"BattleTiny", Kind::Battle, 2},
                                           ShortCase{"CommonOneByteShort", Kind::Common, kCommonHeadSize - 1},
                                           ShortCase{"CommonEmpty", Kind::Common, 0}),
                         [](const auto& info) { return info.param.name; });

// A missing file and a path that names a folder both give kLoadCannotOpen. The stored path stays
// empty and the error text names the file.
TEST(LoadFile, MissingFileOrFolderCannotBeOpened)
{
    CTempFolder folder;
    CSaveFile file;
    EXPECT_EQ(file.LoadSlotFile(folder.File("SV04D.E5S")), kLoadCannotOpen);
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_TRUE(file.GetSlotFilePath().empty());
    EXPECT_NE(file.GetErrorText().find("SV04D.E5S"), std::string::npos);
    EXPECT_EQ(file.LoadSlotFile(folder.Path().string()), kLoadCannotOpen);
    EXPECT_FALSE(file.Save());
    EXPECT_TRUE(folder.FileNames().empty());
}

TEST(LoadFromBytes, RefusesShortContentLikeAFile)
{
    CSaveFile file;
    // Loading from memory refuses content one byte short of the head with the same result that a
    // file load gives.
    EXPECT_EQ(file.LoadFromBytes("SV00D.E5S", kSlotHeadSize, Bytes(kSlotHeadSize - 1)), kLoadTooShort);
    EXPECT_FALSE(file.IsLoaded());
    CCommonFile common;
    EXPECT_EQ(common.LoadFromBytes("SVCMN.E5S", Bytes(kCommonHeadSize - 1)), kLoadTooShort);
    EXPECT_FALSE(common.IsLoaded());
}

// A path of exactly `length` characters to a file in folder's subfolders.
std::string PathOfLength(const fs::path& folder, std::size_t length)
{
    // Adds 100-character folders while more than 200 characters would still remain, then fills the
    // rest with 'f's. With a 40-character folder and length 260: 241 < 260 adds one folder, making
    // 141; 342 is not below 260, so after the "/" the name takes 118 characters.
    std::string path = folder.string();
    while (path.size() + 1 + 200 < length) {   // folders of 100 characters until the name fits
        path += "/" + std::string(100, 'd');
        fs::create_directories(path);
    }
    path += "/";
    return path + std::string(length - path.size(), 'f');
}

TEST(LoadFile, PathsOf259CharactersAreAcceptedAnd260Refused)
{
    CTempFolder folder;
    const std::string accepted = PathOfLength(folder.Path(), 259);
    const std::string refused = PathOfLength(folder.Path(), 260);
    ASSERT_EQ(accepted.size(), 259u);
    ASSERT_EQ(refused.size(), 260u);
    const Bytes bytes = PatternBytes(kSlotHeadSize, 8);
    WriteBytes(accepted, bytes);
    WriteBytes(refused, bytes);

    CSaveFile file;
    // The 259-character path loads and saves, while the 260-character one is refused with its own
    // result. That refusal also drops the earlier load, so Save fails and the refused file keeps
    // its bytes.
    EXPECT_EQ(file.LoadSlotFile(accepted), kLoadOk);
    file.SetMoney(1);
    EXPECT_TRUE(file.Save()) << file.GetErrorText();

    EXPECT_EQ(file.LoadSlotFile(refused), kLoadPathTooLong);
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_FALSE(file.Save());
    EXPECT_EQ(ReadBytes(refused), bytes);

    CCommonFile common;
    EXPECT_EQ(common.Load(refused), kLoadPathTooLong);
}

TEST(LoadFile, PathLengthCountsCharactersNotBytes)
{
    CTempFolder folder;
    std::string korean;
    for (int i = 0; i < 80; ++i)
        korean += "장";   // three bytes each in UTF-8
    // Eighty three-byte characters make 240 bytes of folder name alone, so the full text passes
    // 260 bytes, yet the load succeeds because the limit counts characters.
    const fs::path dir = folder.Path() / PathFromText(korean);
    fs::create_directories(dir);
    const fs::path path = dir / "SV00D.E5S";
    ASSERT_GT(PathText(path).size(), 260u);
    WriteBytes(path, PatternBytes(kSlotHeadSize, 8));
    CSaveFile file;
    EXPECT_EQ(file.LoadSlotFile(path), kLoadOk);
}

}   // namespace
