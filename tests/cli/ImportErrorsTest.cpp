// `import` of bad input or into files that cannot be written: a clear
// message, the right exit code, and the save file untouched.
#include <QJsonArray>

#include "CliTestSupport.h"

namespace {

// Fixture for refused imports: it adds one helper that bundles the checks each refusal needs, and
// the parameterised and single tests below build on it.
class ImportErrorsTest : public CliTest {
protected:
    // Runs the import and checks that nothing was written.
    CliResult ImportRefused(const QString& name, const QByteArray& json, int exitCode) const
    {
        // The exit code is checked first, and stderr is streamed into the failure message so that
        // a wrong code also shows the reason the tool gave.
        const CliResult result = Import(name, json);
        EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
        // A refused import must print nothing on stdout; the diagnostics are expected on stderr
        // only.
        EXPECT_TRUE(result.out.isEmpty());
        // The byte comparison runs only when the target exists, because
        // FilesThatCannotBeReadExitWithOne passes names such as SV04D.E5S and nowhere/SV00D.E5S
        // that have nothing on disk to compare.
        if (Exists(name)) {
            EXPECT_TRUE(SameBytes(DiskBytes(name), FixtureBytes(name)));
        }
        // A backup is only expected when a write happens, so a regular ".bak" file next to the
        // target would show that the import got past validation; isFile is false for a folder of
        // that name.
        EXPECT_FALSE(QFileInfo(PathOf(name + QStringLiteral(".bak"))).isFile()) << "no backup without a write";
        // The result is handed back so that callers can check the wording of stderr for their own
        // case.
        return result;
    }
};

// One parameter row holds the target save file, the JSON bytes sent to import as they are, and a
// fragment that stderr must contain.
struct BadInput {
    // A plain C string lets rows be written as literals; it is converted with fromLatin1 where it
    // is used.
    const char* file;
    // The JSON is kept as raw bytes rather than parsed, so truncated, empty or non-object input
    // reaches the tool unchanged.
    QByteArray json;
    QString message;   // a line of the error output contains it
};

// googletest finds PrintTo through argument-dependent lookup and uses it to show a failing
// parameter, so the report names the file and the JSON in readable form.
void PrintTo(const BadInput& input, std::ostream* os)
{
    *os << input.file << " " << input.json.toStdString();
}

// Combines the fixture with value parameters; each INSTANTIATE_TEST_SUITE_P below supplies a list
// of BadInput rows to the one TEST_P.
class BadInputTest : public ImportErrorsTest, public ::testing::WithParamInterface<BadInput> {};

// Every row must end with exit code 2, the code used here for rejected JSON, as opposed to 1 for
// files that cannot be read or written.
TEST_P(BadInputTest, ExitsWithTwoNamingTheKeyAndWritesNothing)
{
    const BadInput& input = GetParam();
    const CliResult result = ImportRefused(QString::fromLatin1(input.file), input.json, 2);
    // contains rather than equality, because stderr can hold several lines: every problem is
    // listed, and a closing line names the file.
    EXPECT_TRUE(result.err.contains(input.message)) << "stderr: " << result.err.toStdString();
}

// Officer 1 of SV00D.E5S is at level 35 with experience 11 and carries
// nothing; officer 0 is at level 50 and carries weapon 13 at level 9.
// SV02S.E5S is at turn 25 of 25; its record 0 has status 0.
INSTANTIATE_TEST_SUITE_P(Malformed, BadInputTest,
                         ::testing::Values(BadInput{"SV00D.E5S", R"({"money": 5)", "malformed JSON"},
                                           BadInput{"SV00D.E5S", "", "malformed JSON"},
                                           BadInput{"SV00D.E5S", R"([1, 2])", "the JSON must be an object"},
                                           BadInput{"SV00D.E5S", R"("money")", "malformed JSON"}));

// Keys are checked by name at every depth, and the message gives the full path: top level, inside
// an officer, inside an officer's weapon, a warehouse item, a battle unit and a treasure. The
// SV02S.E5S row also sends "season": 1, a value inside its range 0..4, to show that a good key
// beside a bad one does not hide the error.
INSTANTIATE_TEST_SUITE_P(
    UnknownKeys, BadInputTest,
    ::testing::Values(
        BadInput{"SV00D.E5S", R"({"gold": 5})", "gold: unknown key"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0, "lvl": 3}]})", "officers[0].lvl: unknown key"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0, "weapon": {"kode": 1}}]})",
                 "officers[0].weapon.kode: unknown key"},
        BadInput{"SV00D.E5S", R"({"warehouse": [{"code": 0, "level": 1, "exp": 0, "count": 2}]})",
                 "warehouse[0].count: unknown key"},
        BadInput{"SV02S.E5S", R"({"gold": 5, "season": 1})", "gold: unknown key"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "name": "x"}]})", "units[0].name: unknown key"},
        BadInput{"SVCMN.E5S", R"({"treasures": [{"code": 21, "seen": true}]})", "treasures[0].seen: unknown key"}));

// Elements are named as export and diff name them, wherever the JSON puts them.
INSTANTIATE_TEST_SUITE_P(
    ExportIndexes, BadInputTest,
    ::testing::Values(
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 7, "hp": 0}]})", "officers[7].hp: 0 is out of range 1..500"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 9}, {"index": 2, "stats": [1]}]})",
                 "officers[2].stats: 1 values, exactly 10 expected"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 5, "weapon": {"code": 40}}]})",
                 "officers[5].weapon.code: 40 is out of range 0..37 or 255"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 9, "hp": -1}]})", "units[9].hp: -1 is out of range 0..32767"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 149, "legs": 2}]})", "units[149].legs: unknown key"},
        // The export lists only the 50 treasures, in code order: code 86 is the last.
        BadInput{"SVCMN.E5S", R"({"treasures": [{"code": 86, "found": 3}]})",
                 "treasures[49].found: 3 is not a boolean"},
        BadInput{"SVCMN.E5S", R"({"treasures": [{"code": 72, "found": null}]})",
                 "treasures[35].found: null is not a boolean"}));

// A JSON whose keys all belong to another kind of file says so in one line.
INSTANTIATE_TEST_SUITE_P(
    AnotherKindsKeys, BadInputTest,
    ::testing::Values(
        BadInput{"SV02S.E5S", R"({"money": 5})",
                 "this JSON is for a slot file (its keys are a slot file's); SV02S.E5S is a battle file"},
        BadInput{"SV00D.E5S", R"({"units": [], "size": 5201})",
                 "this JSON is for a battle file (its keys are a battle file's); SV00D.E5S is a slot file"},
        BadInput{"SV00D.E5S", R"({"treasures": [{"code": 21, "found": true}], "endings": []})",
                 "this JSON is for a common file (its keys are a common file's); SV00D.E5S is a slot file"},
        BadInput{"SVCMN.E5S", R"({"currentTurn": 1, "weather": 0})",
                 "this JSON is for a battle file (its keys are a battle file's); SVCMN.E5S is a common file"},
        // Keys of two kinds, or one of its own: a list of what is wrong.
        BadInput{"SVCMN.E5S", R"({"units": [], "money": 3})", "units: unknown key"},
        BadInput{"SVCMN.E5S", R"({"endings": [true, true, true], "money": 3})", "money: unknown key"}));

// The JSON type of a value is checked before its range, and the value is quoted as JSON: "5" keeps
// its quotes and null stays null. Numbers such as 1 and 0 are not taken as booleans. Fixed-size
// arrays report the count they got against the count expected, for example 3 of 17 consumables. A
// list element without its index or code reports that key as missing. The 1e300 row checks only
// the key and the value as printed, 1e+300.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, BadInputTest,
    ::testing::Values(
        BadInput{"SV00D.E5S", R"({"money": "5"})", R"(money: "5" is not an integer)"},
        BadInput{"SV00D.E5S", R"({"money": 1.5})", "money: 1.5 is not an integer"},
        BadInput{"SV00D.E5S", R"({"money": null})", "money: null is not an integer"},
        BadInput{"SV00D.E5S", R"({"money": 1e300})", "money: 1e+300"},
        BadInput{"SV00D.E5S", R"({"historicalPercent": true})", "historicalPercent: true is not an integer"},
        BadInput{"SV00D.E5S", R"({"officers": {}})", "officers: an object is not an array"},
        BadInput{"SV00D.E5S", R"({"officers": [3]})", "officers[0]: 3 is not an object"},
        BadInput{"SV00D.E5S", R"({"officers": [{"level": 3}]})", "officers[0].index: missing"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0, "weapon": 5}]})", "officers[0].weapon: 5 is not an object"},
        BadInput{"SV00D.E5S", R"({"warehouse": [5]})", "warehouse[0]: 5 is not an object"},
        BadInput{"SV00D.E5S", R"({"warehouse": [{"code": 5}]})", "warehouse[0].level: missing"},
        BadInput{"SV00D.E5S", R"({"warehouse": [{"level": 1, "exp": 0}]})", "warehouse[0].code: missing"},
        BadInput{"SV00D.E5S", R"({"consumables": [1, 2, 3]})", "consumables: 3 values, exactly 17 expected"},
        BadInput{"SV00D.E5S", R"({"consumables": 5})", "consumables: 5 is not an array"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0, "stats": [1, 2]}]})",
                 "officers[0].stats: 2 values, exactly 10 expected"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "levels": [3, 3, 3, 3]}]})",
                 "units[0].levels: 4 values, exactly 5 expected"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": "0"}]})", R"(units[0].record: "0" is not an integer)"},
        BadInput{"SVCMN.E5S", R"({"endings": [1, 0, 0]})", "endings[0]: 1 is not a boolean (true or false)"},
        BadInput{"SVCMN.E5S", R"({"endings": [true, false]})", "endings: 2 values, exactly 3 expected"},
        BadInput{"SVCMN.E5S", R"({"treasures": [{"code": 21, "found": "yes"}]})",
                 R"(treasures[0].found: "yes" is not a boolean (true or false))"}));

// Each bound is tried on both sides, for example deployableUnits at 0 and at 16 for 1..15. For
// consumables the failing element's position is part of the path: 4, and 16, the last of the 17.
// Warehouse exp allows 0..99 or 255. In the last row the expectation only needs the error at index
// 1, so the first item, code 60 without level or exp, is checked for no message of its own.
INSTANTIATE_TEST_SUITE_P(
    SlotRanges, BadInputTest,
    ::testing::Values(BadInput{"SV00D.E5S", R"({"money": 1000000})", "money: 1000000 is out of range 0..999999"},
                      BadInput{"SV00D.E5S", R"({"money": -1})", "money: -1 is out of range 0..999999"},
                      BadInput{"SV00D.E5S", R"({"historicalPercent": 101})",
                               "historicalPercent: 101 is out of range 0..100"},
                      BadInput{"SV00D.E5S", R"({"deployableUnits": 0})", "deployableUnits: 0 is out of range 1..15"},
                      BadInput{"SV00D.E5S", R"({"deployableUnits": 16})", "deployableUnits: 16 is out of range 1..15"},
                      BadInput{"SV00D.E5S", R"({"consumables": [0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
                               "consumables[4]: 100 is out of range 0..99"},
                      BadInput{"SV00D.E5S", R"({"consumables": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1]})",
                               "consumables[16]: -1 is out of range 0..99"},
                      BadInput{"SV00D.E5S", R"({"warehouse": [{"code": 87, "level": 1, "exp": 0}]})",
                               "warehouse[0].code: 87 is out of range 0..86"},
                      BadInput{"SV00D.E5S", R"({"warehouse": [{"code": 5, "level": 29, "exp": 0}]})",
                               "warehouse[0].level: 29 is out of range 1..28"},
                      BadInput{"SV00D.E5S", R"({"warehouse": [{"code": 52, "level": 0, "exp": 0}]})",
                               "warehouse[0].level: 0 is out of range 1..28"},
                      BadInput{"SV00D.E5S", R"({"warehouse": [{"code": 60}, {"code": 5, "level": 3, "exp": 100}]})",
                               "warehouse[1].exp: 100 is out of range 0..99 or 255"}));

// Officer exp depends on level: below 50 it must be 0..99, and at 50 it must be 255. When exp is
// left out, the check uses the value already in the file. Officer 1 holds exp 11, so moving it to
// level 50 alone would keep 11, and the message says to add 255. The first two stats use 1..255,
// and the sixth and tenth use 1..50. Equipment codes are split by slot: weapon 0..37, armour
// 38..52, accessory 53..86, each also allowing 255. Officer 0's weapon is at level 9, so setting
// code 255 alone fails on level. A bad or repeated index is reported by its position in the array,
// not by its value.
INSTANTIATE_TEST_SUITE_P(
    OfficerRanges, BadInputTest,
    ::testing::Values(
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0}, {"index": 1}, {"index": 2}, {"index": 3, "level": 60}]})",
                 "officers[3].level: 60 is out of range 1..50"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "level": 0}]})",
                 "officers[1].level: 0 is out of range 1..50"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "level": 30, "exp": 100}]})",
                 "officers[1].exp: 100 is out of range 0..99 below level 50"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "level": 50, "exp": 0}]})",
                 "officers[1].exp: 0 is out of range 255 at level 50"},
        // Experience left out: the message says what to add, not what the file holds.
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "level": 50}]})",
                 R"(officers[1].exp must be 255 at level 50: add "exp": 255 to officers[1])"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0, "level": 49}]})",
                 R"(officers[0].exp must be 0..99 below level 50: add "exp": 0 to officers[0])"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "hp": 0}]})", "officers[1].hp: 0 is out of range 1..500"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "hp": 501}]})",
                 "officers[1].hp: 501 is out of range 1..500"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "mp": 251}]})",
                 "officers[1].mp: 251 is out of range 1..250"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "unitClass": 53}]})",
                 "officers[1].unitClass: 53 is out of range 0..52"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "stats": [0, 9, 9, 9, 9, 9, 9, 9, 9, 9]}]})",
                 "officers[1].stats[0]: 0 is out of range 1..255"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "stats": [9, 256, 9, 9, 9, 9, 9, 9, 9, 9]}]})",
                 "officers[1].stats[1]: 256 is out of range 1..255"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "stats": [9, 9, 9, 9, 9, 51, 9, 9, 9, 9]}]})",
                 "officers[1].stats[5]: 51 is out of range 1..50"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "stats": [9, 9, 9, 9, 9, 9, 9, 9, 9, 0]}]})",
                 "officers[1].stats[9]: 0 is out of range 1..50"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "weapon": {"code": 38, "level": 1, "exp": 0}}]})",
                 "officers[1].weapon.code: 38 is out of range 0..37 or 255"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "armour": {"code": 37, "level": 1, "exp": 0}}]})",
                 "officers[1].armour.code: 37 is out of range 38..52 or 255"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "accessory": {"code": 52}}]})",
                 "officers[1].accessory.code: 52 is out of range 53..86 or 255"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "weapon": {"code": 5, "level": 29, "exp": 0}}]})",
                 "officers[1].weapon.level: 29 is out of range 1..28"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "armour": {"code": 40, "level": 3, "exp": 100}}]})",
                 "officers[1].armour.exp: 100 is out of range 0..99"},
        // A new item is checked with the level it would be left with.
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "weapon": {"code": 5}}]})",
                 R"(officers[1].weapon.level must be 1..28: add "level": 1 to officers[1].weapon)"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "weapon": {"code": 5, "level": 2}}]})",
                 R"(officers[1].weapon.exp must be 0..99: add "exp": 0 to officers[1].weapon)"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 0, "weapon": {"code": 255}}]})",
                 R"(officers[0].weapon.level must be 255 when code is 255: add "level": 255 to officers[0].weapon)"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 1, "accessory": {"code": 60, "level": 3, "exp": 255}}]})",
                 "officers[1].accessory.level: 3 is out of range 255 for an accessory"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 174, "hp": 100}]})",
                 "officers[0].index: 174 is out of range 0..173"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": -1}]})", "officers[0].index: -1 is out of range 0..173"},
        BadInput{"SV00D.E5S", R"({"officers": [{"index": 7, "hp": 100}, {"index": 7, "hp": 200}]})",
                 "officers[1].index: 7 is named again (first by officers[0])"}));

// Each entry of a unit's levels has its own allowed set: entries 0 and 1 accept 0, 3 or 7, and
// entries 2 and 4 accept 0, 3 or 6. Status must be a sum of distinct values among 2, 4, 8 and 16.
// 1 fails, 3 fails because it needs 1 + 2, and 32 fails because it is above the largest sum, 30.
// Record 150 is one past 0..149 and is reported at array position 0.
INSTANTIATE_TEST_SUITE_P(
    BattleRanges, BadInputTest,
    ::testing::Values(
        BadInput{"SV02S.E5S", R"({"currentTurn": 0})", "currentTurn: 0 is out of range 1..25"},
        BadInput{"SV02S.E5S", R"({"currentTurn": 26})", "currentTurn: 26 is out of range 1..25"},
        BadInput{"SV02S.E5S", R"({"season": 5})", "season: 5 is out of range 0..4"},
        BadInput{"SV02S.E5S", R"({"weather": 6})", "weather: 6 is out of range 0..5"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "hp": -1}]})", "units[0].hp: -1 is out of range 0..32767"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "mp": 32768}]})",
                 "units[0].mp: 32768 is out of range 0..32767"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "actionState": 1}]})",
                 "units[0].actionState: 1 is out of range 0 or 6"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "levels": [6, 3, 3, 3, 3]}]})",
                 "units[0].levels[0]: 6 is out of range 0, 3 or 7"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "levels": [3, 4, 3, 3, 3]}]})",
                 "units[0].levels[1]: 4 is out of range 0, 3 or 7"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "levels": [3, 3, 7, 3, 3]}]})",
                 "units[0].levels[2]: 7 is out of range 0, 3 or 6"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "levels": [3, 3, 3, 3, 2]}]})",
                 "units[0].levels[4]: 2 is out of range 0, 3 or 6"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "status": 1}]})",
                 "units[0].status: 1 is out of range 0..30 as a sum of distinct values among 2, 4, 8, 16"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "status": 3}]})", "units[0].status: 3 is out of range"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 0, "status": 32}]})", "units[0].status: 32 is out of range"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 150, "hp": 1}]})",
                 "units[0].record: 150 is out of range 0..149"},
        BadInput{"SV02S.E5S", R"({"units": [{"record": 3}, {"record": 3}]})",
                 "units[1].record: 3 is named again (first by units[0])"}));

// The treasure codes are a set of ranges, not one span, so 20 just below and 87 just above both
// fail. Counting the set gives 17 + 9 + 2 + 5 + 1 + 1 + 15 = 50 codes. Code 72 is therefore the
// 36th, named treasures[35] in ExportIndexes, and 86 is the last, treasures[49]. A repeated code
// is reported at the second position, with the first one named.
INSTANTIATE_TEST_SUITE_P(
    CommonRanges, BadInputTest,
    ::testing::Values(BadInput{"SVCMN.E5S", R"({"treasures": [{"code": 20, "found": true}]})",
                               "treasures[0].code: 20 is out of range 21..37, 44..52, 55, 56, 59..63, 66, 69 or 72..86 "
                               "(the treasure codes)"},
                      BadInput{"SVCMN.E5S", R"({"treasures": [{"code": 87, "found": true}]})",
                               "treasures[0].code: 87 is out of range"},
                      BadInput{"SVCMN.E5S",
                               R"({"treasures": [{"code": 22, "found": true}, {"code": 22, "found": false}]})",
                               "treasures[1].code: 22 is named again (first by treasures[0])"}));

// A real export is used, so the key set is exactly what export produces; the test expects exactly
// two stderr lines, the kind message and the closing line.
TEST_F(ImportErrorsTest, ExportWithoutItsKindIntoAnotherKindSaysSoInOneLine)
{
    // An export whose "kind" was dropped on the way is still known by its keys.
    const struct {
        // The file that is exported.
        const char* from;
        // The file that is imported into, which is of a different kind from the export.
        const char* into;
    } cases[] = {{"SV02D.E5S", "SV02S.E5S"}, {"SV02S.E5S", "SVCMN.E5S"}, {"SVCMN.E5S", "SV02D.E5S"}};
    // The expected first line is built from the kind that the export itself reported, so no kind
    // name is written into the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " into " + c.into);
        QJsonObject json = Export(QString::fromLatin1(c.from));
        // take removes "kind" and returns its value, so the JSON that is sent lacks it while the
        // expected message can still use it.
        const QString kind = json.take(QStringLiteral("kind")).toString();
        const CliResult result = ImportRefused(QString::fromLatin1(c.into), QJsonDocument(json).toJson(), 2);
        // SkipEmptyParts drops the empty piece after the trailing newline, so output ending in
        // '\n' still counts as two lines.
        const QStringList lines = result.err.split(u'\n', Qt::SkipEmptyParts);
        // ASSERT rather than EXPECT, because lines[1] below would be out of range otherwise; a
        // failure ends the whole test, not only this case.
        ASSERT_EQ(lines.size(), 2) << result.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("this JSON is for a %1 file").arg(kind)))
            << lines[0].toStdString();
        // The closing line names the target file, not the exported one.
        EXPECT_EQ(lines[1], QStringLiteral("%1: nothing was written").arg(QString::fromLatin1(c.into)));
    }
}

TEST_F(ImportErrorsTest, TooManyWarehouseItems)
{
    QJsonArray items;
    // Items of code 60 without level or exp are enough here; the 200-item import below shows that
    // such items are accepted.
    for (int i = 0; i < 201; ++i)
        items.append(QJsonObject{{"code", 60}});
    const CliResult result =
        ImportRefused(QStringLiteral("SV00D.E5S"), QJsonDocument(QJsonObject{{"warehouse", items}}).toJson(), 2);
    // The message reports the item count, 201, against the allowed 0..200.
    EXPECT_TRUE(result.err.contains(QStringLiteral("warehouse: 201 items is out of range 0..200")))
        << result.err.toStdString();

    // Removing one item leaves exactly the upper bound, 200.
    items.removeLast();   // 200 items fit
    // Import is called directly because this import is expected to succeed and write.
    const CliResult fits =
        Import(QStringLiteral("SV00D.E5S"), QJsonDocument(QJsonObject{{"warehouse", items}}).toJson());
    EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
}

// Validation collects every problem instead of stopping at the first. The valid money change is
// still not written, which ImportRefused confirms by comparing the file with its fixture.
TEST_F(ImportErrorsTest, EveryProblemIsReportedAndValidChangesAreNotWritten)
{
    const CliResult result = ImportRefused(
        QStringLiteral("SV00D.E5S"),
        R"({"money": 5, "historicalPercent": 200, "officers": [{"index": 2, "hp": 0, "mp": 10}], "bogus": 1})", 2);
    // money 5 and mp 10 are inside their ranges, so no message for them is looked for.
    for (const char* message : {"historicalPercent: 200 is out of range 0..100",
                                "officers[2].hp: 0 is out of range 1..500", "bogus: unknown key"})
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(message))) << message << "\n" << result.err.toStdString();
}

TEST_F(ImportErrorsTest, UnchangedValuesOutsideTheRangesAreAccepted)
{
    // The demo files hold values the pages would never write; giving them back
    // as they are is no change.
    struct Case {
        const char* file;
        QByteArray json;
    };
    // Each row gives back values the fixture already holds, even though the same values would be
    // refused as changes: money 1234567 is above 0..999999, season 6 is above 0..4, and unitClass
    // 60 is above 0..52. Equipment codes 38, 53 and 87 lie outside their own slots' ranges.
    const Case cases[] = {
        {"SV00D.E5S", R"({"money": 1234567})"},
        {"SV01D.E5S", R"({"money": -500})"},
        {"SV00D.E5S",
         R"({"officers": [{"index": 2, "weapon": {"code": 38}, "armour": {"code": 53}, "accessory": {"code": 87}},
                                        {"index": 3, "unitClass": 60}]})"},
        {"SV06S.E5S", R"({"season": 6, "weather": 7})"},
        {"SVCMN.E5S", R"({"treasures": [{"code": 25, "found": true}]})"},   // its byte is 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const QString name = QString::fromLatin1(c.file);
        // Import is used rather than ImportRefused, because these imports must succeed.
        const CliResult result = Import(name, c.json);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // The bytes still equal the fixture, so giving the values back altered nothing in the
        // file.
        EXPECT_TRUE(SameBytes(DiskBytes(name), FixtureBytes(name)));
    }
}

TEST_F(ImportErrorsTest, FilesThatCannotBeReadExitWithOne)
{
    // Missing, shorter than its head, in a missing folder.
    for (const char* name : {"SV04D.E5S", "SV09D.E5S", "nowhere/SV00D.E5S"}) {
        SCOPED_TRACE(name);
        // The JSON is valid, so the failure can only come from the save file; the message must
        // name that file.
        const CliResult result = ImportRefused(QString::fromLatin1(name), R"({"money": 1})", 1);
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(name))) << result.err.toStdString();
    }
    // Refusing a missing target must not leave an empty file behind.
    EXPECT_FALSE(Exists(QStringLiteral("SV04D.E5S"))) << "a missing file is not created";

    // A JSON file that cannot be read.
    const CliResult noJson = Run({QStringLiteral("import"), QStringLiteral("SV00D.E5S"), QStringLiteral("none.json")});
    // Run passes the CLI arguments as given; a JSON path that cannot be read also exits with 1,
    // and the message names that path.
    EXPECT_EQ(noJson.exitCode, 1);
    EXPECT_TRUE(noJson.err.contains(QStringLiteral("none.json"))) << noJson.err.toStdString();
    // The save file is still byte-identical to its fixture after the JSON could not be read.
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("SV00D.E5S")), FixtureBytes(QStringLiteral("SV00D.E5S"))));
}

TEST_F(ImportErrorsTest, BackupThatCannotBeMadeStopsTheWrite)
{
    // A folder where the backup should go: the write is refused even for root.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("SV01D.E5S.bak")));
    // A folder in the backup's place makes creating the backup fail whatever the permissions, so
    // this test needs no skip for root.
    const CliResult result = Import(QStringLiteral("SV01D.E5S"), R"({"money": 1})");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("SV01D.E5S"))) << result.err.toStdString();
    // Once the backup fails, the save itself must not be written.
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("SV01D.E5S")), FixtureBytes(QStringLiteral("SV01D.E5S"))));
}

// Root too: the player made the file read-only, whoever could still write it.
TEST_F(ImportErrorsTest, ReadOnlyFileExitsWithOne)
{
    // Only the owner's read bit is left. Unlike the folder test below, this test is not skipped
    // for root, so the tool must refuse based on the permission bits, not on the system denying
    // the open.
    ASSERT_TRUE(QFile::setPermissions(PathOf(QStringLiteral("SV01D.E5S")), QFile::ReadOwner));
    const CliResult result = Import(QStringLiteral("SV01D.E5S"), R"({"money": 1})");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("SV01D.E5S"))) << result.err.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("SV01D.E5S")), FixtureBytes(QStringLiteral("SV01D.E5S"))));
}

TEST_F(ImportErrorsTest, UnwritableFolderExitsWithOne)
{
#ifdef _WIN32
    // Skipped on Windows, where this folder permission does not prevent writes.
    GTEST_SKIP() << "the read-only attribute of a folder does not stop writes in it on Windows";
#endif
    // Skipped for root, because root can write in a folder without the write bit.
    if (RunningAsRoot())
        GTEST_SKIP() << "as root a read-only folder can still be written";
    // Read and execute keep the folder listable and its files readable, but forbid creating new
    // entries such as a backup or temporary file.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const CliResult result = Import(QStringLiteral("SV01D.E5S"), R"({"money": 1})");
    // The permissions are restored right after the run, before any check, so that the folder can
    // be cleaned up whatever the checks find.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The exit code is 1, as for the other files that cannot be written.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("SV01D.E5S")), FixtureBytes(QStringLiteral("SV01D.E5S"))));
    // The test folder's file count, hidden files included, must match the fixture folder's,
    // showing that the attempted write left no extra file behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
              QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files | QDir::Hidden).size())
        << "no temporary file is left";
}

}   // namespace
