// `set`: fields changed by the paths that export and diff use, with the same
// checks and the same safe write as import, all or nothing.
#include <QJsonArray>
#include <QRegularExpression>

#include "CliTestSupport.h"

namespace {

// The offsets inside an officer record and a battle unit record.
constexpr int kOfficerStats = 0;
// Officer HP is two bytes, written low byte first by PutI16, while level and exp are one byte
// each; stats start the record and take ten bytes, as the stats[*] case replaces ten bytes from
// here.
constexpr int kOfficerHp = 10;
constexpr int kOfficerLevel = 14;
constexpr int kOfficerExp = 15;
// Unit HP is also two bytes; the levels start at kUnitLevels and take five bytes, as the
// units[4].levels[*] case replaces five.
constexpr int kUnitHp = 2;
constexpr int kUnitLevels = 18;
// Element counts the patchers loop over; 174 officers give the indices 0 to 173 that the range
// message for officers[174] names.
constexpr int kOfficers = 174;
constexpr int kUnits = 150;

// Codes that the treasures[*] case patches, built once from inclusive spans: 17 + 9 + 2 + 5 + 1 +
// 1 + 15 = 50 codes.
const std::vector<int>& TreasureCodes()
{
    static const std::vector<int> codes = [] {
        std::vector<int> all;
        // Each pair is low and high inclusive, so {66, 66} adds the single code 66.
        const std::pair<int, int> spans[] = {{21, 37}, {44, 52}, {55, 56}, {59, 63}, {66, 66}, {69, 69}, {72, 86}};
        for (const auto& [low, high] : spans)
            for (int code = low; code <= high; ++code)
                all.push_back(code);
        return all;
    }();
    return codes;
}

// The values an export holds at a path such as "officers[*].stats[2]": one
// for each element [*] stands for.
QList<QJsonValue> ValuesAt(const QJsonValue& root, const QString& path)
{
    // One match per step: a bare word fills group 1, a bracketed index or * fills group 2, and
    // dots and other separators are skipped.
    static const QRegularExpression step(QStringLiteral(R"((\w+)|\[(\d+|\*)\])"));
    // Starts from the root alone; each step maps every value so far onto its children, so only [*]
    // can grow the list.
    QList<QJsonValue> values{root};
    for (auto it = step.globalMatch(path); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QList<QJsonValue> next;
        for (const QJsonValue& value : values) {
            // A field name looks up the key, [*] fans out to every element, and a number picks one
            // element; a missing key or index yields an undefined value rather than dropping the
            // entry.
            if (!match.captured(1).isEmpty())
                next << value.toObject().value(match.captured(1));
            else if (match.captured(2) == u"*")
                for (const QJsonValue& element : value.toArray())
                    next << element;
            else
                next << value.toArray().at(match.captured(2).toInt());
        }
        // Example: "officers[*].stats[2]" walks officers, [*], stats, [2] and ends with 174
        // values, one per officer.
        values = next;
    }
    return values;
}

class SetTest : public CliTest {
protected:
    // Runs the tool as "set NAME ASSIGNMENT..." in the fixture directory CliTest provides, so
    // extra flags such as --force are passed among the assignments.
    CliResult Set(const QString& name, const QStringList& assignments) const
    {
        return Run(QStringList{QStringLiteral("set"), name} + assignments);
    }
};

// Sets that work: the file changes in exactly the expected bytes, its backup
// holds what it was, and the export shows the values.
struct Shown {
    // A path in the syntax ValuesAt reads; with [*] every element it stands for must equal value.
    const char* path;   // [*] for every element
    QJsonValue value;
};

struct WorkingSet {
    const char* what;
    const char* file;
    QStringList arguments;
    // Applied to a copy of the fixture bytes, it must produce exactly the bytes the tool leaves on
    // disk.
    std::function<void(QByteArray&)> expect;   // patches the original bytes
    std::vector<Shown> shown;
};

// Found by googletest through argument lookup, so a failing parameter is named by its description
// instead of a byte dump.
void PrintTo(const WorkingSet& c, std::ostream* os)
{
    *os << c.what;
}

// The value is cut to its low eight bits by char(), so callers pass 0..255.
void PutByte(QByteArray& bytes, int offset, int value)
{
    bytes[offset] = char(value);
}

// Low byte first: 300 writes 0x2C at offset and 0x01 at offset + 1.
void PutI16(QByteArray& bytes, int offset, int value)
{
    PutByte(bytes, offset, value & 0xFF);
    PutByte(bytes, offset + 1, (value >> 8) & 0xFF);
}

// A flag byte that reads as clear becomes 1; one that reads as set stays as it is.
void SetFlag(QByteArray& bytes, int offset)
{
    // Only a zero byte counts as clear; a nonzero byte such as a stored 2 is left alone, matching
    // the no-write case below where a stored 2 already reads as found.
    if (bytes[offset] == 0)
        PutByte(bytes, offset, 1);
}

// Built once on first use; ValuesIn takes its cases from this list.
const std::vector<WorkingSet>& WorkingSets()
{
    using layout::Officer;
    using layout::Unit;
    static const std::vector<WorkingSet> cases = {
        {"money",
         "SV01D.E5S",
         {"money=999999"},
         [](QByteArray& b) { b.replace(layout::kMoney, 4, "\x3F\x42\x0F\x00", 4); },
         {{"money", 999999}}},
        {"every officer to the top level",
         "SV00D.E5S",
         {"officers[*].level=50", "officers[*].exp=255"},
         [](QByteArray& b) {
             // Level and exp are set together because the tool ties exp 255 to level 50, as the
             // TiedFields refusals show.
             for (int i = 0; i < kOfficers; ++i) {
                 PutByte(b, Officer(i) + kOfficerLevel, 50);
                 PutByte(b, Officer(i) + kOfficerExp, 255);
             }
         },
         {{"officers[*].level", 50}, {"officers[*].exp", 255}}},
        {"one characteristic of one officer",
         "SV00D.E5S",
         {"officers[3].stats[2]=120"},
         [](QByteArray& b) { PutByte(b, Officer(3) + kOfficerStats + 2, 120); },
         {{"officers[3].stats[2]", 120}}},
        {"every characteristic of every officer",
         "SV02D.E5S",
         {"officers[*].stats[*]=50"},
         [](QByteArray& b) {
             // All ten stat bytes of each officer become 50.
             for (int i = 0; i < kOfficers; ++i)
                 b.replace(Officer(i) + kOfficerStats, 10, QByteArray(10, 50));
         },
         {{"officers[*].stats[*]", 50}}},
        {"every consumable",
         "SV00D.E5S",
         {"consumables[*]=99"},
         [](QByteArray& b) { b.replace(layout::kConsumables, 17, QByteArray(17, 99)); },
         {{"consumables[*]", 99}}},
        {"every treasure found",
         "SVCMN.E5S",
         {"treasures[*].found=true"},
         [](QByteArray& b) {
             // Flags already set stay as they are, so the expected bytes change only where a
             // treasure was not yet found.
             for (int code : TreasureCodes())
                 SetFlag(b, layout::Treasure(code));
         },
         {{"treasures[*].found", true}}},
        {"every ending seen",
         "SVCMN.E5S",
         {"endings[*]=true"},
         [](QByteArray& b) {
             // The three ending flags are the first three bytes of the file.
             for (int e = 0; e < 3; ++e)
                 SetFlag(b, e);
         },
         {{"endings[*]", true}}},
        {"every unit's HP",
         "SV02S.E5S",
         {"units[*].hp=1"},
         [](QByteArray& b) {
             // HP 1 as two bytes, 0x01 then 0x00, for each of the 150 units.
             for (int k = 0; k < kUnits; ++k)
                 PutI16(b, Unit(k) + kUnitHp, 1);
         },
         {{"units[*].hp", 1}}},
        {"the levels of one unit",
         "SV02S.E5S",
         {"units[4].levels[*]=3"},
         [](QByteArray& b) { b.replace(Unit(4) + kUnitLevels, 5, QByteArray(5, 3)); },
         {{"units[4].levels[*]", 3}}},
        {"both turn bytes",
         "SV02S.E5S",
         {"currentTurn=10"},
         [](QByteArray& b) {
             // Setting currentTurn also stores turnIndex as one less, and the export shows both.
             PutByte(b, layout::kCurrentTurn, 10);
             PutByte(b, layout::kTurnIndex, 9);
         },
         {{"currentTurn", 10}, {"turnIndex", 9}}},
        // A full warehouse has no gaps: its listing is its slots.
        {"a warehouse item",
         "SV08D.E5S",
         {"warehouse[0].level=28"},
         [](QByteArray& b) { PutByte(b, layout::kWarehouse + 1, 28); },
         {{"warehouse[0].level", 28}}},
        {"an index after [*] wins for its element",
         "SV00D.E5S",
         {"officers[*].hp=300", "officers[2].hp=1"},
         [](QByteArray& b) {
             // The later officers[2].hp=1 overrides the earlier [*] for element 2 only; every
             // other officer gets 300.
             for (int i = 0; i < kOfficers; ++i)
                 PutI16(b, Officer(i) + kOfficerHp, i == 2 ? 1 : 300);
         },
         {{"officers[0].hp", 300}, {"officers[2].hp", 1}, {"officers[173].hp", 300}}},
        {"[*] after an index wins for every element",
         "SV00D.E5S",
         {"officers[2].hp=1", "officers[*].hp=300"},
         [](QByteArray& b) {
             // Here the later [*] overrides the earlier index, so officer 2 also ends at 300.
             for (int i = 0; i < kOfficers; ++i)
                 PutI16(b, Officer(i) + kOfficerHp, 300);
         },
         {{"officers[*].hp", 300}}},
        {"the last of two values for one field",
         "SV01D.E5S",
         {"money=5", "money=7", "--force"},
         [](QByteArray& b) { b.replace(layout::kMoney, 4, "\x07\x00\x00\x00", 4); },
         {{"money", 7}}},
    };
    return cases;
}

// Runs ChangesExactlyTheFieldsAndExportShowsThem once for each WorkingSets entry.
class WorkingSetTest : public SetTest, public ::testing::WithParamInterface<WorkingSet> {};

TEST_P(WorkingSetTest, ChangesExactlyTheFieldsAndExportShowsThem)
{
    const WorkingSet& c = GetParam();
    const QString name = QString::fromLatin1(c.file);
    // A working set must exit 0 and print nothing to standard error.
    const CliResult result = Set(name, c.arguments);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();

    // The expected file is the fixture patched by the case.
    QByteArray expected = FixtureBytes(name);
    c.expect(expected);
    // Guards against a case whose patch leaves the fixture unchanged, which would also pass if set
    // wrote nothing.
    ASSERT_NE(expected, FixtureBytes(name)) << "the case should change something";
    EXPECT_TRUE(SameBytes(DiskBytes(name), expected));
    // The backup next to the file must hold the bytes from before the set.
    EXPECT_TRUE(SameBytes(DiskBytes(name + QStringLiteral(".bak")), FixtureBytes(name)));

    const QJsonObject exported = Export(name);
    for (const Shown& shown : c.shown) {
        const QList<QJsonValue> values = ValuesAt(exported, QString::fromLatin1(shown.path));
        // An empty list means [*] ran over an empty list and nothing was checked; a single index
        // gives one value, which is undefined if the path is wrong and then fails the equality
        // below.
        ASSERT_FALSE(values.isEmpty()) << shown.path;
        for (const QJsonValue& value : values)
            EXPECT_EQ(value, shown.value) << shown.path;
    }
}

// PrintTo above gives each instance its readable name in failure output.
INSTANTIATE_TEST_SUITE_P(Assignments, WorkingSetTest, ::testing::ValuesIn(WorkingSets()));

// Sets that are refused: exit 2, the line that says why, and the file as it
// was, however many good assignments came with the bad one.
struct RefusedSet {
    const char* file;
    QStringList assignments;
    // Compared to whole lines of standard error, so a longer line that only contains it does not
    // count.
    QString message;   // a line of the error output
};

// Prints the file and the assignments so each refused case can be told apart.
void PrintTo(const RefusedSet& c, std::ostream* os)
{
    *os << c.file << " " << c.assignments.join(u' ').toStdString();
}

class RefusedSetTest : public SetTest, public ::testing::WithParamInterface<RefusedSet> {};

// Every refused case must exit 2, print nothing to standard output, give its reason as one line,
// say the file was not written, and leave the file and any backup as they were.
TEST_P(RefusedSetTest, ExitsWithTwoSayingWhyAndWritesNothing)
{
    const RefusedSet& c = GetParam();
    const QString name = QString::fromLatin1(c.file);
    const CliResult result = Set(name, c.assignments);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.split(u'\n').contains(c.message)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(name + QStringLiteral(": nothing was written"))) << result.err.toStdString();
    EXPECT_TRUE(NothingWritten(name));
}

// Officer 0 of SV00D.E5S is at level 50, officer 1 at 35 with no weapon,
// officer 4 at level 10.
INSTANTIATE_TEST_SUITE_P(
    WholeOrNothing, RefusedSetTest,
    ::testing::Values(
        RefusedSet{"SV00D.E5S", {"money=5", "officers[1].level=60"}, "officers[1].level: 60 is out of range 1..50"},
        RefusedSet{"SV00D.E5S", {"officers[1].level=60", "money=5"}, "officers[1].level: 60 is out of range 1..50"},
        RefusedSet{"SV00D.E5S", {"consumables[*]=99", "gold=1"}, "gold: no such field"},
        RefusedSet{"SV00D.E5S", {"money=1000000"}, "money: 1000000 is out of range 0..999999"},
        RefusedSet{"SV02S.E5S", {"units[*].levels[0]=6"}, "units[0].levels[0]: 6 is out of range 0, 3 or 7"},
        // A value overridden by a bad one is no excuse.
        RefusedSet{"SV00D.E5S", {"money=5", "money=-1"}, "money: -1 is out of range 0..999999"}));

// Checks that exp and weapon fields tied to level and weapon code are checked together, using the
// officer levels noted above.
INSTANTIATE_TEST_SUITE_P(
    TiedFields, RefusedSetTest,
    ::testing::Values(
        RefusedSet{
            "SV00D.E5S", {"officers[4].level=50"}, "officers[4].exp must be 255 at level 50: add officers[4].exp=255"},
        // Broken by [*] for every officer below 50, the tie is one line, not 173.
        RefusedSet{"SV00D.E5S",
                   {"officers[*].level=50"},
                   "officers[1].exp must be 255 at level 50 (and 172 more like it): add officers[*].exp=255"},
        RefusedSet{"SV00D.E5S",
                   {"officers[0].level=49"},
                   "officers[0].exp must be 0..99 below level 50: add officers[0].exp=0"},
        RefusedSet{"SV00D.E5S",
                   {"officers[1].weapon.code=5"},
                   "officers[1].weapon.level must be 1..28: add officers[1].weapon.level=1"},
        RefusedSet{"SV00D.E5S",
                   {"officers[*].weapon.code=5", "officers[*].weapon.level=3"},
                   "officers[1].weapon.exp must be 0..99: add officers[*].weapon.exp=0"},
        // Given outright, a field is held to its range like any other.
        RefusedSet{"SV00D.E5S",
                   {"officers[4].level=50", "officers[4].exp=3"},
                   "officers[4].exp: 3 is out of range 255 at level 50"},
        RefusedSet{"SV00D.E5S",
                   {"officers[*].level=50", "officers[*].exp=255", "officers[4].level=49"},
                   "officers[4].exp: 255 is out of range 0..99 below level 50"}));

// Path errors: unknown fields, indices past the end, and a list or record given where one value is
// needed.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedSetTest,
    ::testing::Values(
        RefusedSet{"SV00D.E5S", {"officers[3].lvl=5"}, "officers[3].lvl: no such field"},
        RefusedSet{"SV00D.E5S", {"officers[*].lvl=5"}, "officers[*].lvl: no such field"},
        RefusedSet{"SV02S.E5S", {"money=5"}, "money: no such field"},
        RefusedSet{
            "SV00D.E5S", {"officers[174].hp=5"}, "officers[174]: no such element (officers[0] to officers[173])"},
        RefusedSet{
            "SV00D.E5S", {"consumables[17]=5"}, "consumables[17]: no such element (consumables[0] to consumables[16])"},
        RefusedSet{"SV00D.E5S", {"money[0]=5"}, "money: is not a list; [] takes an element of a list"},
        RefusedSet{"SV00D.E5S", {"money.low=5"}, "money.low: no such field"},
        RefusedSet{"SV00D.E5S",
                   {"consumables=99"},
                   "consumables: is a list; give one element or all of them, e.g. consumables[0] or consumables[*]"},
        RefusedSet{"SV00D.E5S", {"officers[3]=1"}, "officers[3]: holds several fields; give one, e.g. officers[3].exp"},
        RefusedSet{"SV00D.E5S",
                   {"officers[x].level=1"},
                   "officers[x].level: not a path like money, officers[3].level or officers[*].stats[2]"},
        RefusedSet{"SV00D.E5S", {"=5"}, ": not a path like money, officers[3].level or officers[*].stats[2]"},
        RefusedSet{"SV00D.E5S", {"money"}, "money: not an assignment; give PATH=VALUE, e.g. money=999999"}));

// Fields the export shows but set must not write.
INSTANTIATE_TEST_SUITE_P(
    ShownOnly, RefusedSetTest,
    ::testing::Values(
        RefusedSet{"SV00D.E5S", {"kind=battle"}, "kind: is only shown; it cannot be set"},
        RefusedSet{"SV00D.E5S", {"size=1"}, "size: is only shown; it cannot be set"},
        RefusedSet{"SV00D.E5S", {"officers[3].index=5"}, "officers[3].index: is only shown; it cannot be set"},
        RefusedSet{"SV00D.E5S", {"officers[3].name=x"}, "officers[3].name: is only shown; it cannot be set"},
        RefusedSet{"SV02S.E5S", {"units[*].record=1"}, "units[*].record: is only shown; it cannot be set"},
        RefusedSet{"SV02S.E5S", {"turnLimit=99"}, "turnLimit: is only shown; it cannot be set"},
        RefusedSet{"SVCMN.E5S", {"treasures[0].code=22"}, "treasures[0].code: is only shown; it cannot be set"}));

// Value errors: text that is not a number or boolean, or the wrong kind of value for the field.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSetTest,
    ::testing::Values(RefusedSet{"SV00D.E5S", {"money=lots"}, R"(money: "lots" is not a number, true or false)"},
                      RefusedSet{"SV00D.E5S", {"money="}, R"(money: "" is not a number, true or false)"},
                      RefusedSet{"SV00D.E5S", {"money=1.5"}, "money: 1.5 is not an integer"},
                      RefusedSet{"SV00D.E5S", {"money=true"}, "money: true is not an integer"},
                      RefusedSet{"SV00D.E5S", {"money=null"}, "money: null is not an integer"},
                      RefusedSet{"SVCMN.E5S", {"endings[0]=1"}, "endings[0]: 1 is not a boolean (true or false)"},
                      // An accessory has no level: the warehouse cannot hold one.
                      RefusedSet{"SV08D.E5S",
                                 {"warehouse[*].level=28"},
                                 "warehouse[4].level: 28 cannot be stored there; it would read 255"}));

// The export with each "path=value" of assignments (no [*]) written in, as
// a user would edit it for an import.
QJsonObject EditedExport(QJsonObject exported, const QStringList& assignments)
{
    // Same steps as ValuesAt but with no [*] alternative, so each path must name its indices.
    static const QRegularExpression step(QStringLiteral(R"(\w+|\[\d+\])"));
    // Declared as a std::function so the lambda can call itself through the reference it captures.
    const std::function<QJsonValue(const QJsonValue&, const QStringList&, qsizetype, const QJsonValue&)> replaced =
        [&replaced](const QJsonValue& node, const QStringList& steps, qsizetype at,
                    const QJsonValue& value) -> QJsonValue {
        // With every step used, the node is replaced by the new value.
        if (at == steps.size())
            return value;
        // Copies the array, replaces one element with the rebuilt subtree, and returns the copy;
        // each level up is rebuilt the same way.
        if (steps[at].startsWith(u'[')) {
            QJsonArray array = node.toArray();
            // Drops the brackets: "[4]" gives 4.
            const int index = steps[at].mid(1, steps[at].size() - 2).toInt();
            array.replace(index, replaced(array.at(index), steps, at + 1, value));
            return array;
        }
        // Same for a field: copy the object, insert the rebuilt child under its key, return the
        // copy.
        QJsonObject object = node.toObject();
        object.insert(steps[at], replaced(object.value(steps[at]), steps, at + 1, value));
        return object;
    };
    for (const QString& assignment : assignments) {
        // Splits at the first '=', so the path is everything to its left and the value everything
        // to its right.
        const qsizetype equals = assignment.indexOf(u'=');
        QStringList steps;
        for (auto it = step.globalMatch(assignment.left(equals)); it.hasNext();)
            steps << it.next().captured(0);
        // The value text is wrapped in brackets and parsed as a JSON array, so 1.5, true and null
        // arrive as JSON values of their own kind, just as a user would type them in the export.
        const QJsonValue value = QJsonDocument::fromJson('[' + assignment.mid(equals + 1).toUtf8() + ']').array().at(0);
        // Assignments apply in order, so a later one for the same path overwrites an earlier one.
        exported = replaced(exported, steps, 0, value).toObject();
    }
    return exported;
}

// A change refused by set is refused by import with the very same lines, in
// the same order: set holds a value to exactly what import does, reads a
// tied pair before it checks either, and checks a warehouse item by what the
// warehouse already holds. (Fields left out that a change ties are named
// differently, as the user gave the change differently; those are above.)
TEST_F(SetTest, RefusesWhatImportRefusesWithTheSameLines)
{
    struct Case {
        const char* file;
        QStringList assignments;
    };
    // Officer 4 of SV00D.E5S is at level 10 and officer 1 has no weapon;
    // item 4 of SV08D.E5S is an accessory, kept without a level.
    const Case cases[] = {
        {"SV00D.E5S",
         {"officers[4].hp=0", "historicalPercent=101", "officers[4].exp=1.5", "money=1.5", "officers[4].level=60"}},
        {"SV00D.E5S", {"officers[4].level=50", "officers[4].exp=true"}},
        {"SV00D.E5S", {"officers[1].weapon.code=40", "officers[1].armour.level=3", "officers[1].accessory.exp=7"}},
        {"SV00D.E5S", {"consumables[16]=100", "consumables[0]=-1", "officers[173].stats[9]=51"}},
        {"SV08D.E5S", {"warehouse[4].code=3"}},
        {"SV08D.E5S", {"warehouse[6].level=0", "warehouse[1].code=90", "warehouse[0].exp=1.5", "money=-1"}},
        {"SV02S.E5S", {"units[3].status=3", "weather=6", "currentTurn=99", "units[0].levels[4]=7"}},
        {"SVCMN.E5S", {"treasures[2].found=1", "endings[1]=null"}},
    };
    // Each case builds its edited JSON from the export taken before set runs; set is then run
    // first and import second on the same untouched file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignments.join(u' ').toStdString());
        const QString name = QString::fromLatin1(c.file);
        // The file must be on disk for Export here, since set and import run on it afterwards.
        const QByteArray json = QJsonDocument(EditedExport(Export(name), c.assignments)).toJson();
        const CliResult set = Set(name, c.assignments);
        const CliResult imported = Import(name, json);
        EXPECT_EQ(set.exitCode, 2);
        EXPECT_EQ(imported.exitCode, 2);
        // Standard error must match line for line, including order, so set and import must report
        // each fault in the same way.
        EXPECT_EQ(set.err.toStdString(), imported.err.toStdString());
        // Neither refusal may write the file or a backup, so the next case starts from the
        // fixture.
        EXPECT_TRUE(NothingWritten(name));
    }
}

// Sets whose values the file already holds: nothing is written, not even a backup.
TEST_F(SetTest, SetThatChangesNothingWritesNothing)
{
    // Each case sets values the file already holds.
    struct Case {
        const char* file;
        QStringList assignments;
    };
    const Case cases[] = {
        {"SV00D.E5S", {"money=1234567"}},   // beyond the range, but as it is
        {"SV00D.E5S", {"officers[0].level=50", "officers[0].exp=255"}},
        {"SV00D.E5S", {"consumables[3]=-56"}},         // a stored 200
        {"SVCMN.E5S", {"treasures[4].found=true"}},    // a stored 2 reads as found
        {"SV00D.E5S", {"money=5", "money=1234567"}},   // the last value is the file's
    };
    // The file is never written, so each case runs on the untouched fixture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignments.join(u' ').toStdString());
        const QString name = QString::fromLatin1(c.file);
        const CliResult result = Set(name, c.assignments);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Exit 0 together with no file change and no backup is what sets a no-op apart from a
        // refusal.
        EXPECT_TRUE(NothingWritten(name));
    }
}

// Sets a single value for every element of each list and checks that the export shows it
// throughout.
TEST_F(SetTest, EveryElementOfEveryList)
{
    struct Case {
        const char* file;
        QStringList assignments;
        std::vector<Shown> shown;
    };
    const Case cases[] = {
        {"SV00D.E5S", {"consumables[*]=7"}, {{"consumables[*]", 7}}},
        {"SV00D.E5S", {"officers[*].mp=250"}, {{"officers[*].mp", 250}}},
        {"SV00D.E5S", {"officers[*].stats[*]=9"}, {{"officers[*].stats[*]", 9}}},
        {"SV00D.E5S",
         {"officers[*].weapon.code=255", "officers[*].weapon.level=255", "officers[*].weapon.exp=255"},
         {{"officers[*].weapon.code", 255}, {"officers[*].weapon.exp", 255}}},
        // The warehouse is stored packed, as the warehouse page stores it.
        {"SV00D.E5S", {"warehouse[*].exp=255"}, {{"warehouse[*].exp", 255}}},
        {"SV02S.E5S", {"units[*].status=8"}, {{"units[*].status", 8}}},
        {"SV02S.E5S", {"units[*].levels[*]=0"}, {{"units[*].levels[*]", 0}}},
        {"SVCMN.E5S", {"treasures[*].found=false"}, {{"treasures[*].found", false}}},
        {"SVCMN.E5S", {"endings[*]=false"}, {{"endings[*]", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assignments.join(u' ').toStdString());
        const QString name = QString::fromLatin1(c.file);
        // Resets the file to the fixture first, because the cases share files and each set here
        // does write.
        ASSERT_TRUE(WriteDisk(name, FixtureBytes(name)));
        const CliResult result = Set(name, c.assignments);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QJsonObject exported = Export(name);
        for (const Shown& shown : c.shown) {
            const QList<QJsonValue> values = ValuesAt(exported, QString::fromLatin1(shown.path));
            // More than one value confirms that [*] covered a real list, not a single field.
            ASSERT_GT(values.size(), 1) << shown.path;
            // Every value must equal the one set; count over size catches any element that
            // differs.
            EXPECT_EQ(values.count(shown.value), values.size()) << shown.path;
        }
    }
}

// Each argument list is a usage error: missing file or assignments, flags that set refuses, or a
// file name that is not a save.
TEST_F(SetTest, UsageErrors)
{
    const QStringList cases[] = {
        {"set"},
        {"set", "SV00D.E5S"},
        {"set", "SV00D.E5S", "money=5", "--json"},
        {"set", "SV00D.E5S", "money=5", "--kind", "battle"},
        {"set", "notasave.dat", "money=5"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
        // Only SV00D.E5S is checked, as the file most of these argument lists name.
        EXPECT_TRUE(NothingWritten(QStringLiteral("SV00D.E5S")));
    }
}

}   // namespace
