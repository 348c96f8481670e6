// How the warehouse compares names: CP949 bytes, ASCII letters without case,
// double-byte characters as units.
#include <gtest/gtest.h>

#include "items/ListSorter.h"
#include "text/Cp949.h"

namespace {

struct CompareCase {
    QByteArray a;
    QByteArray b;
    int sign;   // of CompareCp949NoCase(a, b)
    const char* why;
};

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

QByteArray Cp949(const char* utf8)
{
    return EncodeCp949(QString::fromUtf8(utf8));
}

TEST(CompareCp949NoCase, OrdersAsTheNamesAreStored)
{
    const CompareCase cases[] = {
        {"", "", 0, "both empty"},
        {"", "a", -1, "empty first"},
        {"abc", "ABC", 0, "ASCII letters without case"},
        {"abc", "ABD", -1, "the first differing letter decides"},
        {"Abd", "abc", 1, "the first differing letter decides, whatever the case"},
        {"ab", "abc", -1, "a prefix comes first"},
        {"[", "A", -1, "letters are folded to lower case: '[' lies between 'Z' and 'a'"},
        {"_", "a", -1, "'_' below 'a'"},
        {"9", "A", -1, "digits before letters"},
        {"MAX", "50", 1, "'m' after '5'"},
        {"-", "0", -1, "'-' before '0'"},
        {"\x81\x41", "\x81\x61", -1, "the second byte of a double-byte character is never folded"},
        {"\x81\x5A", "\x81\x7A", -1, "nor is 'Z' after a first byte"},
        {"\x81\x61", "a", 1, "a double-byte character after any single byte"},
        {"\x81", "\x81\x41", -1, "a first byte without its second counts alone"},
        {Cp949("가"), Cp949("나"), -1, "Hangul in code order"},
        {Cp949("철 곤봉"), Cp949("철갑옷"), -1, "a blank sorts before every Hangul syllable"},
        {Cp949("철보검 "), Cp949("철보검"), 1, "a trailing blank counts"},
        {Cp949("가"), "z", 1, "bytes compared unsigned"},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(Sign(CompareCp949NoCase(c.a, c.b)), c.sign) << c.why;
        EXPECT_EQ(Sign(CompareCp949NoCase(c.b, c.a)), -c.sign) << c.why << " (swapped)";
    }
}

}   // namespace
