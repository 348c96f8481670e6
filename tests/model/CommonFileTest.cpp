// The common file: ending and treasure flags, and storing the catalogue.
#include <gtest/gtest.h>

#include <vector>

#include "model/CommonFile.h"
#include "model/ModelTestSupport.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"

namespace {

using namespace model_test;

// The Load helper plants bytes as SVCMN.E5S in the temporary folder and requires a return of 0.
// Because it is an ASSERT inside a void helper, a failure ends only the helper, not the calling
// test.
class CommonFile : public ::testing::Test {
protected:
    void Load(const Bytes& bytes)
    {
        WriteBytes(m_path, bytes);
        ASSERT_EQ(m_common.Load(m_path), 0) << m_common.GetErrorText();
    }

    // What the treasure catalogue writes on confirm.
    void StoreCatalogue(bool found, const int (&endings)[kEndingCount])
    {
        // Only codes that IsTreasure accepts are written. Every other item code's byte keeps what
        // the file held, which the next test checks.
        for (int code = 0; code < kItemCount; ++code)
            if (IsTreasure(code))
                m_common.SetTreasureFound(code, found ? 1 : 0);
        for (int e = 0; e < kEndingCount; ++e)
            m_common.SetEndingSeen(e, endings[e]);
    }

    CTempFolder m_folder;
    // m_path is initialised from m_folder, so m_folder must stay declared before it.
    std::string m_path = m_folder.File(kCommonFileName);
    CCommonFile m_common;
};

// Ending e is byte e (bytes 0 to 2), and treasure code c is byte 3 + c. Code 21 is therefore byte
// 24. The getters return raw bytes, so 2 and 7 come back unchanged.
TEST_F(CommonFile, FlagsAreTheBytesAtTheirOffsets)
{
    Bytes bytes(kCommonHeadSize + 20, 0);
    bytes[0] = 1;
    bytes[2] = 2;
    bytes[3 + 21] = 1;
    bytes[3 + 86] = 7;
    Load(bytes);
    EXPECT_EQ(m_common.GetSize(), kCommonHeadSize + 20);
    EXPECT_EQ(m_common.GetEndingSeen(0), 1);
    EXPECT_EQ(m_common.GetEndingSeen(1), 0);
    EXPECT_EQ(m_common.GetEndingSeen(2), 2);
    EXPECT_EQ(m_common.GetTreasureFound(21), 1);
    EXPECT_EQ(m_common.GetTreasureFound(22), 0);
    EXPECT_EQ(m_common.GetTreasureFound(86), 7);
}

TEST_F(CommonFile, StoringEveryTreasureFoundAndNoEndingTouchesOnlyTreasureBytes)
{
    const Bytes original = PatternBytes(kCommonHeadSize + 20, 9);
    Load(original);
    StoreCatalogue(true, {0, 0, 0});
    ASSERT_TRUE(m_common.Save()) << m_common.GetErrorText();

    Bytes expected = original;
    // All three ending bytes become 0 because the catalogue stores no ending as seen.
    for (std::size_t at : {0, 1, 2})
        expected[at] = 0;
    // These are byte ranges, not codes. For example, bytes 24 to 40 are treasure codes 21 to 37.
    // Every byte outside these ranges keeps seed 9's pattern.
    const std::vector<std::pair<int, int>> ones = {{24, 40}, {47, 55}, {58, 59}, {62, 66},
                                                   {69, 69}, {72, 72}, {75, 89}};
    for (auto [from, to] : ones)
        for (int at = from; at <= to; ++at)
            expected[static_cast<std::size_t>(at)] = 1;
    EXPECT_EQ(FirstDifference(ReadBytes(m_path), expected), "");
}

// The getters return any non-zero byte as is, so a 2 reads as set. After one round trip through
// the catalogue it is saved as 1.
TEST_F(CommonFile, AFlagByteOfTwoReadsSetAndIsStoredAsOne)
{
    Bytes bytes = PatternBytes(kCommonHeadSize, 4);
    bytes[3 + 25] = 2;
    bytes[1] = 2;
    Load(bytes);
    EXPECT_NE(m_common.GetTreasureFound(25), 0);
    EXPECT_NE(m_common.GetEndingSeen(1), 0);

    // The catalogue ticks what reads as set and stores its ticks as 1 or 0.
    for (int code = 0; code < kItemCount; ++code)
        if (IsTreasure(code))
            m_common.SetTreasureFound(code, m_common.GetTreasureFound(code) != 0 ? 1 : 0);
    for (int e = 0; e < kEndingCount; ++e)
        m_common.SetEndingSeen(e, m_common.GetEndingSeen(e) != 0 ? 1 : 0);
    ASSERT_TRUE(m_common.Save());
    const Bytes saved = ReadBytes(m_path);
    EXPECT_EQ(saved[3 + 25], 1);
    EXPECT_EQ(saved[1], 1);
}

// The failed Load returns kLoadCannotOpen and empties the object. The folder listing afterwards
// proves that Save created no file, not even one named missing.E5S.
TEST_F(CommonFile, FailedLoadLeavesTheObjectEmptyAndSaveWritesNothing)
{
    Load(PatternBytes(kCommonHeadSize, 1));
    EXPECT_EQ(m_common.Load(m_folder.File("missing.E5S")), kLoadCannotOpen);
    EXPECT_FALSE(m_common.IsLoaded());
    EXPECT_EQ(m_common.GetEndingSeen(0), 0);
    EXPECT_FALSE(m_common.GetErrorText().empty());
    EXPECT_FALSE(m_common.Save());
    EXPECT_EQ(m_folder.FileNames(), std::vector<std::string>{kCommonFileName});
}

// Load with no argument opens kCommonFileName relative to the current directory, which here is the
// temporary folder.
TEST_F(CommonFile, DefaultPathIsTheFixedNameInTheCurrentDirectory)
{
    WriteBytes(m_path, PatternBytes(kCommonHeadSize + 3, 2));
    CCurrentDir here(m_folder.Path());
    EXPECT_EQ(m_common.Load(), 0);
    EXPECT_EQ(m_common.GetSize(), kCommonHeadSize + 3);
}

}   // namespace
