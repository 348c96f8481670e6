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
#include "model/SafeWriteTesting.h"

#include <sys/stat.h>

namespace {

using namespace model_test;

// The three files of a save in battle, in the order a save writes them.
const char* const kNames[] = {"SV02S.E5S", "SV02D.E5S", "SVCMN.E5S"};
constexpr std::size_t kFiles = std::size(kNames);

enum class Fault {
    None,
    FolderInPlaceOfSecond,   // the second file is refused before anything is written
    FifoInPlaceOfSecond,     // a pipe where a file was: refused, never waited on
    DiskFullDuringThird,     // the third new content does not fit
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
    if (fault == Fault::FifoInPlaceOfSecond) {
#ifdef _WIN32
        GTEST_SKIP() << "Windows has no FIFOs in folders";
#else
        fs::remove(Path(1));
        ASSERT_EQ(mkfifo(Path(1).c_str(), 0600), 0);
#endif
    }
    if (fault == Fault::DiskFullDuringThird)
        FailWritesAfterForTesting(static_cast<long long>(ContentBytes(2)) + 10);

    std::optional<CommitResult> committed;
    std::string commitError;
    {
        CWriteGroup group;
        for (std::size_t i = 0; i < kFiles; ++i)
            group.Add(Path(i), m_contents[i], {}, nullptr);
        // Until the commit nothing is replaced and no backup is kept.
        ExpectNothingChanged("before the commit", false);
        for (std::size_t i = 0; i < kFiles; ++i)
            EXPECT_FALSE(fs::exists(Path(i) + ".bak")) << kNames[i];
        if (fault != Fault::NoCommit) {
            committed = group.Commit();
            commitError = group.GetErrorText();
        }
    }
    FailWritesAfterForTesting(-1);

    if (fault == Fault::None) {
        ASSERT_EQ(committed, CommitResult::Written) << commitError;
        for (std::size_t i = 0; i < kFiles; ++i) {
            EXPECT_EQ(ReadBytes(Path(i)), m_contents[i]) << kNames[i];
            EXPECT_EQ(ReadBytes(Path(i) + ".bak"), m_originals[i]) << kNames[i];
        }
        EXPECT_EQ(m_folder.FileNames().size(), 2 * kFiles + 1);   // and the history
        return;
    }
    if (committed) {
        EXPECT_EQ(*committed, CommitResult::Failed);
        EXPECT_FALSE(commitError.empty());
    }
    if (fault == Fault::FolderInPlaceOfSecond || fault == Fault::FifoInPlaceOfSecond) {
        EXPECT_NE(commitError.find(kNames[1]), std::string::npos) << commitError;
    }
    ExpectNothingChanged("after the failed group");
    EXPECT_EQ(m_folder.FileNames().size(), kFiles);

    // The run goes on: a later write of the first file still keeps its
    // original as the backup.
    ASSERT_TRUE(Write(0));
    EXPECT_EQ(ReadBytes(Path(0)), m_contents[0]);
    EXPECT_EQ(ReadBytes(Path(0) + ".bak"), m_originals[0]);
}

INSTANTIATE_TEST_SUITE_P(SafeWrite, WriteGroup,
                         ::testing::Values(GroupCase{"AllWritten", Fault::None},
                                           GroupCase{"SecondRefused", Fault::FolderInPlaceOfSecond},
                                           GroupCase{"SecondIsAPipe", Fault::FifoInPlaceOfSecond},
                                           GroupCase{"DiskFullOnThird", Fault::DiskFullDuringThird},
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
    group.Add(existing, PatternBytes(300, 2), {}, nullptr);
    group.Add(existing, PatternBytes(100, 3), PatternBytes(50, 4), nullptr);
    group.Add(fresh, PatternBytes(80, 5), {}, nullptr);
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(ReadBytes(existing), original);

    ASSERT_EQ(group.Commit(), CommitResult::Written) << group.GetErrorText();
    Bytes expected = PatternBytes(100, 3);
    const Bytes rest = PatternBytes(50, 4);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(ReadBytes(existing), expected);
    EXPECT_EQ(ReadBytes(existing + ".bak"), original);
    EXPECT_EQ(ReadBytes(fresh), PatternBytes(80, 5));
    EXPECT_FALSE(fs::exists(fresh + ".bak"));
    const auto names = folder.FileNames();
    EXPECT_EQ(names.size(), 4u);   // and the history
}

}   // namespace

namespace {

// A group is a plain object: a second group made while one is open writes
// its own files at its own commit, and neither takes the other's files.
TEST(WriteGroupFiles, AGroupInsideAnotherCommitsOnItsOwn)
{
    ResetBackupsForTesting();
    CTempFolder folder;
    const std::string outerFile = folder.File("SV00D.E5S");
    const std::string innerFile = folder.File("SV01D.E5S");
    WriteBytes(outerFile, PatternBytes(100, 1));
    WriteBytes(innerFile, PatternBytes(100, 2));

    CWriteGroup outer;
    outer.Add(outerFile, PatternBytes(100, 3), {}, nullptr);
    {
        CWriteGroup inner;
        inner.Add(innerFile, PatternBytes(100, 4), {}, nullptr);
        ASSERT_EQ(inner.Commit(), CommitResult::Written) << inner.GetErrorText();
        EXPECT_EQ(ReadBytes(innerFile), PatternBytes(100, 4));
        EXPECT_EQ(ReadBytes(outerFile), PatternBytes(100, 1));   // not the inner group's
    }
    ASSERT_EQ(outer.Commit(), CommitResult::Written) << outer.GetErrorText();
    EXPECT_EQ(ReadBytes(outerFile), PatternBytes(100, 3));
    EXPECT_EQ(ReadBytes(innerFile), PatternBytes(100, 4));
}

}   // namespace
