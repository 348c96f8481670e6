#include "widgets/Decimal.h"

#include <gtest/gtest.h>

#include <QString>

#include <climits>

namespace {

struct DecimalCase {
    const char16_t* text;
    long long value;
};

void PrintTo(const DecimalCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class ParseDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ParseDecimalTest, ReadsLikeTheCLibrary)
{
    const DecimalCase& c = GetParam();
    EXPECT_EQ(ParseDecimal(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseDecimalTest,
                         ::testing::Values(DecimalCase{u"0", 0}, DecimalCase{u"42", 42}, DecimalCase{u"007", 7},
                                           DecimalCase{u"-5", -5}, DecimalCase{u"+17", 17},
                                           // Leading white space of every C kind is skipped.
                                           DecimalCase{u"  12", 12}, DecimalCase{u"\t\n\v\f\r 9", 9},
                                           // Reading stops at the first character that is not a digit.
                                           DecimalCase{u"12abc", 12}, DecimalCase{u"3 4", 3}, DecimalCase{u"1.9", 1},
                                           DecimalCase{u"99-", 99},
                                           // Texts the pages show in place of numbers read as 0.
                                           DecimalCase{u"", 0}, DecimalCase{u"-", 0}, DecimalCase{u"MAX", 0},
                                           DecimalCase{u"+", 0}, DecimalCase{u" - 5", 0}, DecimalCase{u"--5", 0},
                                           DecimalCase{u"+-5", 0},
                                           // Blanks after the sign or other white space are not skipped.
                                           DecimalCase{u"- 5", 0}, DecimalCase{u"\u00a05", 0},
                                           // Only ASCII digits count.
                                           DecimalCase{u"\uff15", 0}, DecimalCase{u"1\u0662", 1},
                                           DecimalCase{u"9223372036854775807", LLONG_MAX},
                                           DecimalCase{u"9223372036854775808", LLONG_MAX},
                                           DecimalCase{u"-9223372036854775808", LLONG_MIN},
                                           DecimalCase{u"-99999999999999999999999", LLONG_MIN},
                                           DecimalCase{u"123456789012345678901234567890", LLONG_MAX}));

struct IntCase {
    const char16_t* text;
    int value;
};

void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class ParseIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, SaturatesToInt32)
{
    const IntCase& c = GetParam();
    EXPECT_EQ(ParseInt(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseIntTest,
                         ::testing::Values(IntCase{u"1234567", 1234567}, IntCase{u"2147483647", INT_MAX},
                                           IntCase{u"2147483648", INT_MAX}, IntCase{u"99999999999", INT_MAX},
                                           IntCase{u"-2147483648", INT_MIN}, IntCase{u"-2147483649", INT_MIN},
                                           IntCase{u"-99999999999", INT_MIN}, IntCase{u"  -300x", -300},
                                           IntCase{u"abc", 0}));

}   // namespace
