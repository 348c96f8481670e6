// The columns of talvenor-cli's tables line up on a terminal: a Hangul
// syllable, a CJK character or a fullwidth form takes two columns, a
// combining mark none, and every padded column counts them so.
#include "DisplayWidth.h"
#include "CliTestSupport.h"

namespace {

// One input text and the column count expected for it. The name is also the gtest case name, so it
// must stay a valid identifier: letters and digits only, no blanks.
struct WidthCase {
    const char* name;
    const char* text;   // UTF-8
    qsizetype width;
};

// gtest finds this overload by argument-dependent lookup. A failing case then prints by its name
// instead of as raw struct bytes.
void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayWidthOf : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthOf, CountsTerminalColumns)
{
    // The UTF-8 goes through QString::fromUtf8, so DisplayWidth works on UTF-16. The supplementary
    // ideograph arrives as a surrogate pair, and the expectation is still 2 columns for the whole
    // pair.
    EXPECT_EQ(DisplayWidth(QString::fromUtf8(GetParam().text)), GetParam().width);
}

// The cases walk the edges of each wide range. The first and last Hangul syllables count 2, and
// the code point just past the last counts 0. A leading, vowel and trailing conjoining jamo
// together count 2. Halfwidth katakana count 1 each. Worked: "장수004" is 2+2+1+1+1 = 7, and "철보검 "
// is 3×2+1 = 7.
INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayWidthOf,
    ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"Ascii", "officers[3].level", 17},
                      WidthCase{"HangulSyllables", "청룡언월도", 10}, WidthCase{"HangulAndDigits", "장수004", 7},
                      WidthCase{"HangulAndTrailingBlank", "철보검 ", 7},
                      WidthCase{"FirstAndLastSyllables", "\xEA\xB0\x80\xED\x9E\xA3", 4},   // U+AC00, U+D7A3
                      WidthCase{"PastTheLastSyllable", "\xED\x9E\xB0", 0},                 // U+D7B0, a conjoining jamo
                      WidthCase{"ConjoiningJamo", "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8", 2},   // U+1100 U+1161 U+11A8
                      WidthCase{"CompatibilityJamo", "ㄱㅏ", 4}, WidthCase{"CjkIdeographs", "赤壁", 4},
                      WidthCase{"IdeographicSpaceAndComma", "\xE3\x80\x80\xE3\x80\x81", 4},   // U+3000, U+3001
                      WidthCase{"FullwidthForms", "ＡＢ１", 6}, WidthCase{"HalfwidthKatakana", "ｱｲ", 2},
                      WidthCase{"CombiningAcute", "e\xCC\x81", 1},   // e U+0301
                      WidthCase{"ZeroWidthSpace",
                                "a\xE2\x80\x8B"
                                "b",
                                2},                                                 // U+200B
                      WidthCase{"SupplementaryIdeograph", "\xF0\xA0\x80\x80", 2},   // U+20000
                      WidthCase{"Latin1", "café", 4}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return info.param.name; });

// Padding is counted in columns, not QChars. "장수004" is 5 QChars but 7 columns, so padding it to 7
// adds nothing and padding to 9 adds two blanks. Right alignment puts the blanks in front.
TEST(PadToWidth, FillsUpToTheColumnsOnEitherSide)
{
    const struct {
        const char* text;
        qsizetype width;
        ColumnAlign align;
        const char* padded;
    } cases[] = {
        {"name", 7, ColumnAlign::Left, "name   "},          {"장수004", 7, ColumnAlign::Left, "장수004"},
        {"장수004", 9, ColumnAlign::Left, "장수004  "},     {"장수", 5, ColumnAlign::Right, " 장수"},
        {"청룡언월도", 4, ColumnAlign::Left, "청룡언월도"},   // wider than the column: as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.padded);
        EXPECT_EQ(PadToWidth(QString::fromUtf8(c.text), c.width, c.align), QString::fromUtf8(c.padded));
    }
}

// Each column is as wide as its widest cell, with two blanks between columns. Column 0 is 17 wide
// ("officers[3].level"), column 1 is 10 ("청룡언월도") and the right-aligned column 2 is 6 ("509751").
// The empty name becomes 10 blanks. The fourth, last column gets no alignment entry and no
// trailing blanks, so "-" and "20" end their lines.
TEST(FormatColumns, LinesUpHangulAndAsciiCellsOfAColumn)
{
    const std::vector<QStringList> rows{
        {QStringLiteral("field"), QStringLiteral("name"), QStringLiteral("old"), QStringLiteral("new")},
        {QStringLiteral("money"), QString(), QStringLiteral("509751"), QStringLiteral("777")},
        {QStringLiteral("warehouse[1]"), QStringLiteral("청룡언월도"), QStringLiteral("5"), QStringLiteral("-")},
        {QStringLiteral("officers[3].level"), QStringLiteral("장수004"), QStringLiteral("40"), QStringLiteral("20")},
    };
    // Worked: "청룡언월도" fills its 10 columns, so it is followed by the two separator blanks and then
    // "     5" right-aligned in 6. That gives the seven blanks before the 5.
    EXPECT_EQ(FormatColumns(rows, {ColumnAlign::Left, ColumnAlign::Left, ColumnAlign::Right}),
              QStringLiteral("field              name           old  new\n"
                             "money                          509751  777\n"
                             "warehouse[1]       청룡언월도       5  -\n"
                             "officers[3].level  장수004         40  20\n"));
}

// The tables themselves, as talvenor-cli prints them.
class AlignedTableTest : public CliTest {};

// The diff reads SV03D.E5S.bak next to the edited file, so the set before it must leave that file
// behind. The diff table has the same layout as FormatColumns, but its old column is left-aligned.
TEST_F(AlignedTableTest, DiffLinesUpTheColumnsAfterAKoreanName)
{
    ASSERT_EQ(Run({QStringLiteral("set"), QStringLiteral("SV03D.E5S"), QStringLiteral("money=777"),
                   QStringLiteral("officers[3].level=20")})
                  .exitCode,
              0);
    const CliResult result =
        Run({QStringLiteral("diff"), QStringLiteral("SV03D.E5S.bak"), QStringLiteral("SV03D.E5S")});
    // Exit code 3 is what diff gives here when fields differ. The header counts the two edited
    // fields.
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.out),
              QStringLiteral("SV03D.E5S.bak -> SV03D.E5S: 2 field(s) and 0 byte run(s) outside them differ\n"
                             "field              name     old     new\n"
                             "money                       509751  777\n"
                             "officers[3].level  장수004  40      20\n"));
}

}   // namespace
