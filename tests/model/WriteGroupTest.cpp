// The files of one save are replaced together or not at all: a write that
// fails anywhere in the group leaves every file, and every backup, as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "model/ModelTestSupport.h"
#include "model/SafeWrite.h"

namespace {

using namespace model_test;

// The three files of a save in battle, in the order a save writes them.
const char* const kNames[] = {"SV02S.E5S", "SV02D.E5S", "SVCMN.E5S"};
constexpr std::size_t kFiles = std::size(kNames);

enum class Fault {
    None,
    FolderInPlaceOfSecond,   // the second write is refused before anything is written
    DiskFullDuringThird,     // the third new content does not fit
    DiskFullDuringBackups,   // every new content fits, the backups kept at commit do not
    NoCommit,                // the group ends without Commit
};

struct GroupCase {
    const char* name;
    Fault fault;
};

class WriteGroup : public ::testing::TestWithParam<GroupCase> {
protected:
    void SetUp() override
    {
        ResetBackupsForTesting();
        FailWritesAfterForTesting(-1);
        for (std::size_t i = 0; i < kFiles; ++i) {
            m_originals.push_back(PatternBytes(3000 + 500 * i, static_cast<std::uint32_t>(i + 1)));
            m_contents.push_back(PatternBytes(3000 + 500 * i, static_cast<std::uint32_t>(i + 11)));
            WriteBytes(Path(i), m_originals[i]);
        }
    }
    void TearDown() override { FailWritesAfterForTesting(-1); }

    std::string Path(std::size_t i) const { return m_folder.File(kNames[i]); }

    bool Write(std::size_t i)
    {
        std::string error;
        const bool written = WriteFileSafely(Path(i), m_contents[i], {}, error);
        EXPECT_EQ(written, error.empty()) << error;
        return written;
    }

    std::size_t ContentBytes(std::size_t count) const
    {
        return std::accumulate(m_contents.begin(), m_contents.begin() + static_cast<std::ptrdiff_t>(count),
                               std::size_t{0}, [](std::size_t sum, const Bytes& b) { return sum + b.size(); });
    }

    // Every file as it was, no backup but whole ones, and (once the group
    // is over) no temporary file.
    void ExpectNothingChanged(const char* when, bool groupOver = true) const
    {
        for (std::size_t i = 0; i < kFiles; ++i) {
            if (fs::is_regular_file(Path(i))) {
                EXPECT_EQ(FirstDifference(ReadBytes(Path(i)), m_originals[i]), "") << kNames[i] << " " << when;
            }
            if (fs::exists(Path(i) + ".bak")) {
                EXPECT_EQ(ReadBytes(Path(i) + ".bak"), m_originals[i]) << kNames[i] << ".bak " << when;
            }
        }
        if (!groupOver)
            return;
        const auto names = m_folder.FileNames();
        EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".tmp"); }))
            << when;
    }

    CTempFolder m_folder;
    std::vector<Bytes> m_originals;
    std::vector<Bytes> m_contents;
};

TEST_P(WriteGroup, ReplacesEveryFileOrNone)
{
    const Fault fault = GetParam().fault;
    if (fault == Fault::FolderInPlaceOfSecond) {
        fs::remove(Path(1));
        fs::create_directory(Path(1));
    }
    if (fault == Fault::DiskFullDuringThird)
        FailWritesAfterForTesting(static_cast<long long>(ContentBytes(2)) + 10);
    if (fault == Fault::DiskFullDuringBackups)
        FailWritesAfterForTesting(static_cast<long long>(ContentBytes(kFiles) + m_originals[0].size()) + 10);

    std::optional<bool> committed;
    std::string commitError;
    {
        CWriteGroup group;
        std::vector<bool> written;
        for (std::size_t i = 0; i < kFiles; ++i)
            written.push_back(Write(i));
        // Until the commit nothing is replaced and no backup is kept.
        ExpectNothingChanged("before the commit", false);
        for (std::size_t i = 0; i < kFiles; ++i)
            EXPECT_FALSE(fs::exists(Path(i) + ".bak")) << kNames[i];
        EXPECT_EQ(written[1], fault != Fault::FolderInPlaceOfSecond);
        EXPECT_EQ(written[2], fault != Fault::DiskFullDuringThird);
        if (fault != Fault::NoCommit)
            committed = group.Commit(commitError);
    }
    FailWritesAfterForTesting(-1);

    if (fault == Fault::None) {
        ASSERT_EQ(committed, true) << commitError;
        for (std::size_t i = 0; i < kFiles; ++i) {
            EXPECT_EQ(ReadBytes(Path(i)), m_contents[i]) << kNames[i];
            EXPECT_EQ(ReadBytes(Path(i) + ".bak"), m_originals[i]) << kNames[i];
        }
        return;
    }
    EXPECT_NE(committed, true);
    if (committed) {
        EXPECT_FALSE(commitError.empty());
    }
    ExpectNothingChanged("after the failed group");

    // The run goes on: a later write of the first file still keeps its
    // original as the backup.
    ASSERT_TRUE(Write(0));
    EXPECT_EQ(ReadBytes(Path(0)), m_contents[0]);
    EXPECT_EQ(ReadBytes(Path(0) + ".bak"), m_originals[0]);
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, WriteGroup,
                         ::testing::Values(GroupCase{"AllWritten", Fault::None},
                                           GroupCase{"SecondRefused", Fault::FolderInPlaceOfSecond},
                                           GroupCase{"DiskFullOnThird", Fault::DiskFullDuringThird},
                                           GroupCase{"DiskFullOnBackups", Fault::DiskFullDuringBackups},
                                           GroupCase{"NeverCommitted", Fault::NoCommit}),
                         [](const auto& info) { return info.param.name; });

TEST(WriteGroupFiles, ASecondWriteOfAFileReplacesTheFirstAndANewFileAppearsOnlyAtCommit)
{
    ResetBackupsForTesting();
    CTempFolder folder;
    const std::string existing = folder.File("SV00D.E5S");
    const std::string fresh = folder.File("SV01D.E5S");
    const Bytes original = PatternBytes(200, 1);
    WriteBytes(existing, original);

    CWriteGroup group;
    std::string error;
    ASSERT_TRUE(WriteFileSafely(existing, PatternBytes(300, 2), {}, error)) << error;
    ASSERT_TRUE(WriteFileSafely(existing, PatternBytes(100, 3), PatternBytes(50, 4), error)) << error;
    ASSERT_TRUE(WriteFileSafely(fresh, PatternBytes(80, 5), {}, error)) << error;
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ReadBytes(existing), original);

    ASSERT_TRUE(group.Commit(error)) << error;
    Bytes expected = PatternBytes(100, 3);
    const Bytes rest = PatternBytes(50, 4);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(ReadBytes(existing), expected);
    EXPECT_EQ(ReadBytes(existing + ".bak"), original);
    EXPECT_EQ(ReadBytes(fresh), PatternBytes(80, 5));
    EXPECT_FALSE(fs::exists(fresh + ".bak"));
    const auto names = folder.FileNames();
    EXPECT_EQ(names.size(), 3u);
}

} // namespace
