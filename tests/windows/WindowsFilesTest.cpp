// What only Windows shows of the model's files: game folders whose paths
// hold Hangul and blanks (which a narrow, ANSI code page path loses), the
// read-only attribute, a save file another program holds open, paths near
// and past MAX_PATH, devices, and the lock that keeps two writers apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "model/CommonFile.h"
#include "model/FileSystem.h"
#include "model/ModelTestSupport.h"
#include "model/PathText.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"
#include "model/SaveFile.h"
#include "model/StateHistory.h"

namespace {

using namespace model_test;

constexpr std::size_t kMoneyOffset = 50;

// The file's bytes with money stored at its offset, little-endian: what a
// save of that one edit must give, worked out without the model.
Bytes WithMoney(Bytes bytes, std::uint32_t money)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kMoneyOffset + i] = static_cast<std::uint8_t>(money >> (8 * i));
    return bytes;
}

// Paths past MAX_PATH need the \\?\ prefix in the test's own calls too.
std::wstring LongName(const fs::path& path)
{
    return L"\\\\?\\" + fs::path(path).make_preferred().native();
}

Bytes ReadLong(const fs::path& path)
{
    const HANDLE file =
        CreateFileW(LongName(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    Bytes bytes(1 << 20);
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// Removes a tree std::filesystem cannot walk (its paths pass MAX_PATH).
void RemoveLongTree(const fs::path& path)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE find = FindFirstFileW((LongName(path) + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const fs::path inner = path / name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveLongTree(inner);
            } else {
                SetFileAttributesW(LongName(inner).c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(LongName(inner).c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryW(LongName(path).c_str());
}

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetBackupsForTesting();
        FailWritesAfterForTesting(-1);
    }

    void TearDown() override
    {
        for (const auto& entry : fs::directory_iterator(m_scratch.Path()))
            RemoveLongTree(fs::absolute(entry.path()));
    }

    // A copy of the demo game folder under name inside the scratch folder.
    fs::path GameFolder(const fs::path& name)
    {
        const fs::path folder = m_scratch.Path() / name;
        fs::create_directories(folder);
        CopyFixture(folder);
        return folder;
    }

    CTempFolder m_scratch;
};

// ---- game folders named in Hangul, with blanks ------------------------------------

struct FolderCase {
    const char* test;
    const char8_t* name;
};

class HangulFolder : public WindowsFiles, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(HangulFolder, LoadEditSaveGivesTheWholeFileAndItsHistory)
{
    const fs::path folder = GameFolder(GetParam().name);
    const fs::path slot = folder / "SV02D.E5S";
    const Bytes original = ReadBytes(FixtureDir() / "SV02D.E5S");

    CSaveFile file;
    ASSERT_EQ(file.LoadSlotFile(slot), kLoadOk) << file.GetErrorText();
    file.SetMoney(424242);
    ASSERT_TRUE(file.Save()) << file.GetErrorText();
    EXPECT_EQ(FirstDifference(ReadBytes(slot), WithMoney(original, 424242)), "");
    EXPECT_EQ(FirstDifference(ReadBytes(folder / "SV02D.E5S.bak"), original), "");

    std::vector<state_history::Entry> entries;
    std::string error;
    ASSERT_TRUE(state_history::List(folder, "SV02D.E5S", entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    Bytes kept;
    ASSERT_TRUE(state_history::Read(folder, entries[0], kept, error)) << error;
    EXPECT_EQ(FirstDifference(kept, original), "");
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
}

TEST_P(HangulFolder, BareNamesInTheCurrentFolderReachEveryFileKind)
{
    const fs::path folder = GameFolder(GetParam().name);
    const CCurrentDir inside(folder);
    CSaveFile slot;
    ASSERT_EQ(slot.LoadSlotFile(SlotFileName(2)), kLoadOk) << slot.GetErrorText();
    CSaveFile battle;
    ASSERT_TRUE(battle.LoadBattleFile(2)) << battle.GetErrorText();
    CCommonFile common;
    ASSERT_EQ(common.Load(), 0) << common.GetErrorText();
    EXPECT_EQ(CSaveFile::PeekBattleTurn(2), 25);

    // Nothing changed: every file written back is the file it was.
    ASSERT_TRUE(battle.Save()) << battle.GetErrorText();
    ASSERT_TRUE(common.Save()) << common.GetErrorText();
    for (const char* name : {"SV02D.E5S", "SV02S.E5S", "SVCMN.E5S"})
        EXPECT_EQ(FirstDifference(ReadBytes(folder / name), ReadBytes(FixtureDir() / name)), "") << name;
}

TEST_P(HangulFolder, AMissingFileIsNamedInUtf8)
{
    const fs::path folder = GameFolder(GetParam().name);
    CSaveFile file;
    EXPECT_EQ(file.LoadSlotFile(folder / "SV04D.E5S"), kLoadCannotOpen);
    EXPECT_NE(file.GetErrorText().find(PathText(folder)), std::string::npos) << file.GetErrorText();
}

INSTANTIATE_TEST_SUITE_P(WindowsFiles, HangulFolder,
                         ::testing::Values(FolderCase{"GameFolder", u8"게임 폴더"},
                                           FolderCase{"NestedWithBlanks", u8"벨모라 설치/게임 폴더 (저장)"},
                                           FolderCase{"OutsideTheAnsiCodePage", u8"세이브 ☆ Ünïcode"}),
                         [](const auto& info) { return info.param.test; });

// ---- the read-only attribute ----------------------------------------------------------

TEST_F(WindowsFiles, AReadOnlyFileIsRefusedAndKeptWhole)
{
    const fs::path folder = GameFolder(u8"게임 폴더");
    const fs::path slot = folder / "SV03D.E5S";
    const Bytes original = ReadBytes(slot);
    CSaveFile file;
    ASSERT_EQ(file.LoadSlotFile(slot), kLoadOk) << file.GetErrorText();
    ASSERT_TRUE(SetFileAttributesW(slot.c_str(), FILE_ATTRIBUTE_READONLY));

    file.SetMoney(7);
    EXPECT_FALSE(file.Save());
    EXPECT_NE(file.GetErrorText().find("read-only"), std::string::npos) << file.GetErrorText();
    EXPECT_NE(file.GetErrorText().find(PathText(slot)), std::string::npos) << file.GetErrorText();
    EXPECT_EQ(ReadBytes(slot), original);
    EXPECT_TRUE(GetFileAttributesW(slot.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(fs::exists(folder / "SV03D.E5S.bak"));
    EXPECT_FALSE(fs::exists(folder / state_history::kFolderName));
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});

    ASSERT_TRUE(SetFileAttributesW(slot.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(file.Save()) << file.GetErrorText();
    EXPECT_EQ(ReadBytes(slot), WithMoney(original, 7));
}

// ---- a file another program holds open ------------------------------------------------

struct HeldCase {
    const char* test;
    DWORD share;                   // how the other program opened the battle file
    std::optional<bool> written;   // what Windows allows; nullopt: it may go either way
};

class HeldOpen : public WindowsFiles, public ::testing::WithParamInterface<HeldCase> {};

// The slot file and the battle file are one save; the battle file, written
// second, is held open by another handle. Whatever Windows allows, no file
// is lost or cut short: both are new, or both are as they were.
TEST_P(HeldOpen, BothFilesOfTheSaveAreNewOrBothAsBefore)
{
    const HeldCase& c = GetParam();
    const fs::path folder = GameFolder(u8"게임 폴더");
    const fs::path slotPath = folder / "SV02D.E5S";
    const fs::path battlePath = folder / "SV02S.E5S";
    const Bytes slotBefore = ReadBytes(slotPath);
    const Bytes battleBefore = ReadBytes(battlePath);
    CSaveFile slot;
    CSaveFile battle;
    ASSERT_EQ(slot.LoadSlotFile(slotPath), kLoadOk) << slot.GetErrorText();
    ASSERT_TRUE(battle.LoadBattleFileFrom(battlePath)) << battle.GetErrorText();
    slot.SetMoney(99);
    battle.SetTurn(3);

    const HANDLE held = CreateFileW(battlePath.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CommitResult result = CommitResult::Failed;
    std::string error;
    {
        CWriteGroup group;
        slot.AddTo(group);
        battle.AddTo(group);
        result = group.Commit();
        error = group.GetErrorText();
        EXPECT_FALSE(group.LeftHalfDone()) << error;
    }

    // The holder still reads the whole file it opened.
    Bytes seen(battleBefore.size() + 1);
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(held, seen.data(), static_cast<DWORD>(seen.size()), &read, nullptr));
    seen.resize(read);
    EXPECT_EQ(FirstDifference(seen, battleBefore), "");
    CloseHandle(held);

    const bool written = result == CommitResult::Written;
    if (c.written) {
        EXPECT_EQ(written, *c.written) << error;
    }
    if (written) {
        EXPECT_EQ(FirstDifference(ReadBytes(slotPath), WithMoney(slotBefore, 99)), "");
        EXPECT_NE(ReadBytes(battlePath), battleBefore);
        EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
        return;
    }
    EXPECT_EQ(result, CommitResult::Failed);
    EXPECT_NE(error.find("SV02S.E5S"), std::string::npos) << error;
    EXPECT_EQ(FirstDifference(ReadBytes(slotPath), slotBefore), "") << "the slot file was not put back";
    EXPECT_EQ(FirstDifference(ReadBytes(battlePath), battleBefore), "");
    // No name of a file held without FILE_SHARE_DELETE can be removed: a
    // second name the write gave the battle file stays until the next save
    // of the folder clears it away.
    for (const std::string& name : Leftovers(folder)) {
        EXPECT_TRUE(name.ends_with(".talvenor-old")) << name;
        EXPECT_EQ(FirstDifference(ReadBytes(folder / name), battleBefore), "") << name;
    }

    // Once the other program has let go, the same save goes through.
    CWriteGroup again;
    slot.AddTo(again);
    battle.AddTo(again);
    ASSERT_EQ(again.Commit(), CommitResult::Written) << again.GetErrorText();
    EXPECT_EQ(FirstDifference(ReadBytes(slotPath), WithMoney(slotBefore, 99)), "");
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    WindowsFiles, HeldOpen,
    ::testing::Values(
        // Refuses writers: the battle file cannot be opened for writing, refused before anything is replaced.
        HeldCase{"SharedForReadingOnly", FILE_SHARE_READ, false},
        // What the C runtime's fopen() allows: writers, but no rename or delete of the file.
        HeldCase{"SharedForReadingAndWriting", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
        // Everything shared: Windows may or may not let a file be renamed over it.
        HeldCase{"SharedForEverything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, std::nullopt}),
    [](const auto& info) { return info.param.test; });

// ---- paths near and past MAX_PATH ---------------------------------------------------

// A folder whose absolute path has exactly length characters (ASCII, so
// characters and bytes agree), made with the \\?\ prefix where needed.
fs::path FolderOfLength(const fs::path& base, std::size_t length)
{
    fs::path folder = fs::absolute(base);
    while (folder.native().size() < length) {
        const std::size_t room = length - folder.native().size() - 1;
        folder /= std::wstring(std::min<std::size_t>(room, 60), L'd');
        if (!CreateDirectoryW(LongName(folder).c_str(), nullptr))
            ADD_FAILURE() << "cannot make " << PathText(folder);
    }
    return folder;
}

void CopyLong(const fs::path& from, const fs::path& to)
{
    ASSERT_TRUE(CopyFileW(fs::absolute(from).c_str(), LongName(to).c_str(), TRUE)) << PathText(to);
}

// The longest path the model takes: the file is at 259 characters, and its
// history folder, backup and temporary files lie past 260.
TEST_F(WindowsFiles, AFileAtTheLongestAcceptedPathIsSavedWithItsHistory)
{
    const std::string name = "SV03D.E5S";
    const fs::path folder = FolderOfLength(m_scratch.Path(), 259 - name.size() - 1);
    const fs::path slot = folder / name;
    ASSERT_EQ(slot.native().size(), 259u);
    CopyLong(FixtureDir() / name, slot);
    const Bytes original = ReadBytes(FixtureDir() / name);

    CSaveFile file;
    ASSERT_EQ(file.LoadSlotFile(slot), kLoadOk) << file.GetErrorText();
    file.SetMoney(259);
    ASSERT_TRUE(file.Save()) << file.GetErrorText();
    EXPECT_EQ(FirstDifference(ReadLong(slot), WithMoney(original, 259)), "");
    EXPECT_EQ(FirstDifference(ReadLong(folder / (name + ".bak")), original), "");
    std::vector<state_history::Entry> entries;
    std::string error;
    EXPECT_TRUE(state_history::List(folder, name, entries, error)) << error;
    EXPECT_EQ(entries.size(), 1u);
}

// Past 260 characters the model refuses to load, in its own words; a write
// there either works whole or is refused with a reason, never a crash.
TEST_F(WindowsFiles, APathPastMaxPathIsRefusedOrWrittenWhole)
{
    const fs::path folder = FolderOfLength(m_scratch.Path(), 300);
    const fs::path slot = folder / "SV03D.E5S";
    CopyLong(FixtureDir() / "SV03D.E5S", slot);
    const Bytes original = ReadBytes(FixtureDir() / "SV03D.E5S");

    CSaveFile file;
    EXPECT_EQ(file.LoadSlotFile(slot), kLoadPathTooLong);
    EXPECT_NE(file.GetErrorText().find("260"), std::string::npos) << file.GetErrorText();

    const Bytes edited = WithMoney(original, 300);
    std::string error;
    if (WriteFileSafely(slot, edited, {}, error)) {
        EXPECT_EQ(FirstDifference(ReadLong(slot), edited), "");
    } else {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(FirstDifference(ReadLong(slot), original), "") << error;
    }
}

// ---- devices and the folder lock --------------------------------------------------------

TEST_F(WindowsFiles, DevicesAndFoldersAreNeverReadAsSaves)
{
    const fs::path folder = GameFolder("game");
    fs::create_directory(folder / "SV04D.E5S");
    const struct {
        fs::path path;
        const char* says;
    } cases[] = {
        {"NUL", "not a regular file"},
        {folder / "SV04D.E5S", "folder"},
    };
    for (const auto& c : cases) {
        CSaveFile file;
        EXPECT_EQ(file.LoadSlotFile(c.path), kLoadCannotOpen) << PathText(c.path);
        EXPECT_NE(file.GetErrorText().find(c.says), std::string::npos) << file.GetErrorText();
    }
}

// Windows locks no folders: the lock is a file in it that nobody else may
// open while it is held, gone with its handle.
TEST_F(WindowsFiles, AnotherWriterOfTheFolderIsWaitedForThenRefused)
{
    const fs::path folder = GameFolder(u8"게임 폴더");
    const fs::path slot = folder / "SV03D.E5S";
    const Bytes original = ReadBytes(slot);
    CSaveFile file;
    ASSERT_EQ(file.LoadSlotFile(slot), kLoadOk) << file.GetErrorText();
    file.SetMoney(5);
    {
        platform::CFolderLock other;
        std::string error;
        ASSERT_TRUE(other.Acquire(folder, 0, error)) << error;
        EXPECT_FALSE(file.Save());
        EXPECT_NE(file.GetErrorText().find("another program is writing"), std::string::npos) << file.GetErrorText();
        EXPECT_EQ(ReadBytes(slot), original);
    }
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    EXPECT_TRUE(file.Save()) << file.GetErrorText();
    EXPECT_EQ(ReadBytes(slot), WithMoney(original, 5));
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
}

}   // namespace
