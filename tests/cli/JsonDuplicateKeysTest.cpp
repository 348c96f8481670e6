// The scan for keys given twice in one JSON object, run in-process: keys
// compared as QJsonObject compares them, paths as the import names keys, and
// no crash or endless loop on bytes that are not JSON at all.
#include <QJsonDocument>
#include <QJsonParseError>

#include <gtest/gtest.h>

#include <random>

#include "../../src/cli/JsonDuplicateKeys.h"

namespace {

// One scanner input with the duplicate paths it should report. A path joins object keys with dots
// and array positions in brackets.
struct DuplicateCase {
    const char* name;
    QByteArray json;
    QStringList paths;   // every duplicate, in the text's order
};

// Lets gtest show a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const DuplicateCase& c, std::ostream* os)
{
    *os << c.name;
}

class DuplicateKeysTest : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateKeysTest, FindsEveryDuplicateWithItsPath)
{
    const DuplicateCase& c = GetParam();
    QJsonParseError error;
    QJsonDocument::fromJson(c.json, &error);
    // Qt must parse each case first, so an expectation never rests on text Qt itself would reject.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << "the case is valid JSON: " << error.errorString().toStdString();

    // The limit of 100 is above every case's duplicate count, so every path is built and the count
    // equals their number.
    const JsonDuplicateKeys found = FindDuplicateKeys(c.json, 100);
    EXPECT_EQ(found.paths, c.paths) << found.paths.join(u' ').toStdString();
    EXPECT_EQ(found.count, c.paths.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DuplicateKeysTest,
    ::testing::Values(DuplicateCase{"none", R"({"a": 1, "b": 2, "ab": 3})", {}}, DuplicateCase{"empty", "{}", {}},
                      DuplicateCase{"twice", R"({"a": 1, "a": 2})", {"a"}},
                      DuplicateCase{"three times", R"({"k": 1, "k": 2, "k": 3})", {"k", "k"}},
                      DuplicateCase{"spaces around", " { \"a\" : 1 ,\n\t\"a\" : 2 } ", {"a"}},
                      DuplicateCase{"letter case differs", R"({"A": 1, "a": 2})", {}},
                      DuplicateCase{"escaped letter", R"({"a": 1, "\u0061": 2})", {"a"}},
                      DuplicateCase{"hex digits in either case", R"({"\u00e9": 1, "\u00E9": 2, "é": 3})", {"é", "é"}},
                      DuplicateCase{"escaped surrogate pair",
                                    "{\"\xF0\x9F\x98\x80\": 1, \"\\ud83d\\ude00\": 2}",
                                    {QStringLiteral("\U0001F600")}},
                      DuplicateCase{"escaped quote", R"({"a\"b": 1, "a\u0022b": 2})", {"a\"b"}},
                      DuplicateCase{"escaped slash", R"({"\/": 1, "/": 2})", {"/"}},
                      DuplicateCase{"escaped backslash ends the key", R"({"a\\": 1, "a\u005c": 2, "a": 3})", {"a\\"}},
                      DuplicateCase{"control escapes",
                                    R"({"\n\t": 1, "\u000a\u0009": 2, "\b\f\r": 3, "\u0008\u000c\u000d": 4})",
                                    {"\n\t", "\b\f\r"}},
                      DuplicateCase{"empty key", R"({"": 1, "": 2})", {""}}));

// Keys count only against their own object, and string values never count as keys. Brackets give
// the array position, not an index field, so {"index": 5} at position 0 is officers[0]. Paths come
// in text order, so the inner u[0].r is reported before the outer u repeated after it.
INSTANTIATE_TEST_SUITE_P(
    Nesting, DuplicateKeysTest,
    ::testing::Values(
        DuplicateCase{
            "one key in different objects", R"({"a": {"a": 1}, "b": {"a": 2}, "c": [{"a": 3}, {"a": 4}]})", {}},
        DuplicateCase{"values that read like keys", R"({"a": "a", "b": ["a", "a"], "c": {"d": "a"}})", {}},
        DuplicateCase{"an object's keys after a nested one", R"({"a": {"x": 1, "y": 2}, "x": 3, "a": 4})", {"a"}},
        DuplicateCase{"an officer's level",
                      R"({"officers": [{"index": 0}, {"index": 1}, {"index": 2, "level": 3, "level": 4}]})",
                      {"officers[2].level"}},
        DuplicateCase{"an item of an officer",
                      R"({"officers": [{"index": 5, "weapon": {"code": 1, "code": 2}}]})",
                      {"officers[0].weapon.code"}},
        DuplicateCase{"arrays in arrays", R"({"x": [[], [1, {"k": 1}, {"k": 1, "k": 2}]]})", {"x[1][2].k"}},
        DuplicateCase{"a top-level array", R"([0, {"a": 1, "a": 2}])", {"[1].a"}},
        DuplicateCase{"at several depths", R"({"u": [{"r": 1, "r": 2}], "u": 3})", {"u[0].r", "u"}},
        DuplicateCase{"JSON inside strings", R"({"s": "{\"a\": 1, \"a\": 2}", "t": "]}[{,\\", "u": 1})", {}}));

// Thirty k keys in one object give 29 duplicates. The count takes them all, only the first 20 get
// paths, and a limit of 0 builds none.
TEST(DuplicateKeysLimitTest, BuildsPathsForTheFirstOnlyAndCountsThemAll)
{
    QByteArray json = R"({"outer": {)";
    for (int i = 0; i < 30; ++i)
        json += i == 0 ? R"("k": 0)" : R"(, "k": 0)";
    json += "}}";

    const JsonDuplicateKeys found = FindDuplicateKeys(json, 20);
    EXPECT_EQ(found.count, 29);
    EXPECT_EQ(found.paths, QStringList(20, QStringLiteral("outer.k")));
    EXPECT_TRUE(FindDuplicateKeys(json, 0).paths.isEmpty());
}

// The scan is also run on whatever a fuzzer makes of its input, so it must
// end on text that is not JSON: cut short, unbalanced, or random bytes.
TEST(DuplicateKeysRobustnessTest, EndsOnAnyBytes)
{
    // A duplicated escaped key, nested arrays and objects, a surrogate pair and an escaped slash,
    // cut below at every position.
    const QByteArray valid =
        R"({"a": [{"b\u0041\"": "x\\", "b\u0041\"": [1, {"c": {}}]}], "a": "\ud83d\ude00", "\/": null})";
    for (qsizetype length = 0; length <= valid.size(); ++length) {
        SCOPED_TRACE(length);
        // Both the prefix and the suffix are scanned, so cuts fall inside escapes, surrogate pairs
        // and open strings from either side.
        FindDuplicateKeys(valid.first(length), 5);
        FindDuplicateKeys(valid.sliced(length), 5);
    }

    const QByteArray odd[] = {
        R"("\)",
        R"({"\)",
        R"({"\u)",
        R"({"\u12)",
        R"({"a\)",
        R"({"a")",
        R"({"a":1,"a")",
        "}}]]{{[[",
        ",,,,::",
        "\\\\\\\"",
        R"({"\uZZZZ": 1, "\uZZZZ": 2})",
        "{\"\xff\xfe\": 1, \"\xff\xfe\": 2}",
    };
    for (const QByteArray& text : odd) {
        SCOPED_TRACE(text.toStdString());
        FindDuplicateKeys(text, 5);
    }

    // Random bytes drawn mostly from JSON's structural characters, so that the
    // scan meets many odd nestings, escapes and unterminated strings.
    std::mt19937 random(7);
    const QByteArray alphabet = R"({}[]",:\u0aF )";
    // The fixed seed keeps the 2000 texts the same on every run, so a hang or crash can be
    // reproduced.
    for (int round = 0; round < 2000; ++round) {
        QByteArray text(int(random() % 64), '\0');
        // About one byte in four is drawn from all 256 values; the rest come from the alphabet.
        for (char& c : text)
            c = random() % 4 == 0 ? char(random() % 256) : alphabet[qsizetype(random() % alphabet.size())];
        FindDuplicateKeys(text, 5);
    }
    // Reaching this line without a crash or hang is the whole check.
    SUCCEED();
}

}   // namespace
