// Whose a file a write creates is: the file a backup keeps a state of, else
// what the game's saves beside it share, else the game folder's. Never the
// writer's own, so that root's write leaves nothing the player cannot write.
#ifndef _WIN32   // owners and permission bits; Windows takes the folder's access list

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/NewFileFacts.h"

namespace {

using model_test::CTempFolder;
namespace fs = std::filesystem;

// How Make creates an entry: a regular file, a folder, a FIFO, or a symbolic link to a file
// outside the game folder.
enum class Kind { File, Folder, Fifo, LinkToFile };

// One entry of the game folder. Its owner and group take effect only when running as root; its
// mode always does.
struct Entry {
    const char* name;
    Kind kind;
    std::uint32_t owner;
    std::uint32_t group;
    mode_t mode;
};

// A scenario: the folder's mode, owner and group, what the folder holds, the name of the file to
// be created (never one of the entries), and the owner, group and mode NewFileFacts must report
// for that file.
struct Case {
    const char* name;
    mode_t folderMode;
    std::uint32_t folderOwner;
    std::uint32_t folderGroup;
    std::vector<Entry> entries;
    const char* newFile;
    std::uint32_t owner;
    std::uint32_t group;
    std::uint32_t mode;
};

// gtest prints a parameter through PrintTo; the scenario name is enough to tell which case failed.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Only root can give files away; anyone else runs the same cases told apart
// by their permission bits alone.
std::uint32_t OwnerFor(std::uint32_t owner)
{
    // Uses the effective id to detect root. Otherwise expectations fall back to the real user id,
    // which changing ownership to oneself accepts.
    return ::geteuid() == 0 ? owner : ::getuid();
}

std::uint32_t GroupFor(std::uint32_t group)
{
    return ::geteuid() == 0 ? group : ::getgid();
}

void Give(const fs::path& path, std::uint32_t owner, std::uint32_t group, mode_t mode)
{
    // lchown changes a link itself, not its target, and changes a regular file the same way chown
    // would. chmod follows links, so Give is never called on a link path.
    ASSERT_EQ(::lchown(path.c_str(), OwnerFor(owner), GroupFor(group)), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void Make(const fs::path& folder, const Entry& entry)
{
    const fs::path path = folder / entry.name;
    switch (entry.kind) {
    case Kind::File:
        model_test::WriteBytes(path, {1, 2, 3});
        break;
    case Kind::Folder:
        fs::create_directory(path);
        break;
    case Kind::Fifo:
        // Created as 0600; Give then sets the case's own mode.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        break;
    case Kind::LinkToFile: {
        // The file it leads to stands out, and is never what the new file takes.
        const fs::path target = folder.parent_path() / (folder.filename().string() + "-target");
        model_test::WriteBytes(target, {4});
        Give(target, entry.owner, entry.group, entry.mode);
        fs::create_symlink(target, path);
        // Returns before the final Give, so the link's own owner and mode stay as created.
        return;
    }
    }
    Give(path, entry.owner, entry.group, entry.mode);
}

class NewFileFactsTest : public ::testing::TestWithParam<Case> {};

TEST_P(NewFileFactsTest, TakesWhatTheFolderHolds)
{
    const Case& c = GetParam();
    // Each case builds its folder under a fresh scratch folder, so cases never share files.
    CTempFolder scratch;
    const fs::path folder = scratch.Path() / "game";
    fs::create_directory(folder);
    for (const Entry& entry : c.entries)
        Make(folder, entry);
    // The folder's own owner and mode are set last, after its entries exist, so a restrictive or
    // setgid mode does not affect making them.
    Give(folder, c.folderOwner, c.folderGroup, c.folderMode);

    // The new file does not exist yet; only its folder and its name are given.
    const platform::FileFacts facts = NewFileFacts(folder, folder / c.newFile);
    // Removing a target that no LinkToFile entry made returns false without throwing.
    fs::remove(scratch.Path() / "game-target");
    ASSERT_TRUE(facts.exists);
    EXPECT_EQ(facts.owner, OwnerFor(c.owner));
    EXPECT_EQ(facts.group, GroupFor(c.group));
    // std::oct prints the modes in octal, for example 640 for 0640.
    EXPECT_EQ(facts.mode, c.mode) << std::oct << facts.mode << " instead of " << c.mode;
}

// A .bak or .bak.N name takes its file's facts, and 0440 becomes 0640 by adding owner write. With
// the file missing, a link, or a name like .bak.x, the saves decide. The majority 1000/1000/0644
// beats root's 0600, and in the one-to-one tie SV09D wins over SVCMN. Folders, FIFOs and links
// under save names, and non-save names like notes.txt, are ignored. With no saves, the folder's
// mode less its execute bits applies, so 0750 gives 0640, 02775 gives 0664 and 01777 gives 0666.
INSTANTIATE_TEST_SUITE_P(
    NewFile, NewFileFactsTest,
    ::testing::Values(Case{"BackupTakesItsFileOverTheSaves",
                           0755,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 1000, 1000, 0644}, {"SV03D.E5S", Kind::File, 1234, 4321, 0640}},
                           "SV03D.E5S.bak.2",
                           1234,
                           4321,
                           0640},
                      Case{"PlainBackupTakesItsFile",
                           0755,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 1000, 1000, 0644}, {"SV03D.E5S", Kind::File, 1234, 4321, 0660}},
                           "SV03D.E5S.bak",
                           1234,
                           4321,
                           0660},
                      Case{"BackupOfAReadOnlyFileIsWritableByItsOwner",
                           0755,
                           1000,
                           1000,
                           {{"SV03D.E5S", Kind::File, 1234, 4321, 0440}},
                           "SV03D.E5S.bak.1",
                           1234,
                           4321,
                           0640},
                      Case{"BackupOfAMissingFileTakesTheSaves",
                           0700,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 1000, 2000, 0664}},
                           "SV03D.E5S.bak.1",
                           1000,
                           2000,
                           0664},
                      Case{"BackupOfALinkTakesTheSavesNotWhatItLeadsTo",
                           0700,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 1000, 2000, 0664},
                            {"SV03D.E5S", Kind::LinkToFile, 1234, 4321, 0600}},
                           "SV03D.E5S.bak.1",
                           1000,
                           2000,
                           0664},
                      Case{"NameLikeABackupButNotOneTakesTheSaves",
                           0755,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 1000, 2000, 0664}, {"SV03D.E5S", Kind::File, 1234, 4321, 0600}},
                           "SV03D.E5S.bak.x",
                           1000,
                           2000,
                           0664},
                      Case{"NewSlotTakesWhatMostSavesShare",
                           0755,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 0, 0, 0600},
                            {"SV01D.E5S", Kind::File, 1000, 1000, 0644},
                            {"SV01S.E5S", Kind::File, 1000, 1000, 0644}},
                           "SV03D.E5S",
                           1000,
                           1000,
                           0644},
                      Case{"TieGoesToTheFirstSaveInTheGamesOrder",
                           0755,
                           1000,
                           1000,
                           {{"SVCMN.E5S", Kind::File, 1000, 1000, 0644}, {"SV09D.E5S", Kind::File, 1001, 1001, 0660}},
                           "SV03D.E5S",
                           1001,
                           1001,
                           0660},
                      Case{"ReadOnlySavesGiveAFileItsOwnerCanWrite",
                           0755,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::File, 1000, 1000, 0444}},
                           "SV03D.E5S",
                           1000,
                           1000,
                           0644},
                      Case{"SaveNamesThatAreNoRegularFileAreSkipped",
                           0755,
                           1000,
                           1000,
                           {{"SV00D.E5S", Kind::Folder, 1, 1, 0700},
                            {"SV01D.E5S", Kind::Fifo, 2, 2, 0600},
                            {"SV02D.E5S", Kind::LinkToFile, 3, 3, 0600},
                            {"SVCMN.E5S", Kind::File, 1000, 2000, 0660}},
                           "SV03D.E5S",
                           1000,
                           2000,
                           0660},
                      Case{"NoSavesTakesTheFolderLessExecuteBits", 0750, 1000, 2000, {}, "SV03D.E5S", 1000, 2000, 0640},
                      Case{"GroupFolderGivesGroupWritableFiles",
                           02775,
                           1001,
                           2000,
                           {{"notes.txt", Kind::File, 0, 0, 0600}},
                           "SVCMN.E5S",
                           1001,
                           2000,
                           0664},
                      Case{"PrivateFolderGivesPrivateFiles", 0700, 1000, 1000, {}, "SV03D.E5S.bak.1", 1000, 1000, 0600},
                      Case{"StickyWorldFolderGivesNoStickyBit", 01777, 1000, 1000, {}, "SV03D.E5S", 1000, 1000, 0666}),
    [](const auto& info) { return std::string(info.param.name); });

// With the folder missing there is nothing to copy facts from, so exists is false.
TEST(NewFile, MissingFolderGivesNothingToTake)
{
    CTempFolder scratch;
    EXPECT_FALSE(NewFileFacts(scratch.Path() / "gone", scratch.Path() / "gone" / "SV03D.E5S").exists);
}

}   // namespace

#endif
