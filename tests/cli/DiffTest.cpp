// `diff`: the fields that differ between two files of one kind, the bytes that
// no field accounts for, and the exit codes scripts rely on.
#include <QJsonArray>

#include <functional>
#include <set>

#include "CliTestSupport.h"
#include "model/NameTables.h"

namespace {

// Gives the lowercase hex text of the bytes, the form a byte run's "old" and "new" are compared
// in; three bytes 01 02 03 give "010203".
QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Writes the lowest byte first and shifts right by one byte per step, keeping only width bytes.
// For example, 4321 (0x10E1) at width 4 gives E1 10 00 00. At width 1, anything above the low byte
// is dropped.
QByteArray LittleEndian(std::int64_t value, int width)
{
    QByteArray bytes;
    for (int b = 0; b < width; ++b, value >>= 8)
        bytes.append(char(value & 0xFF));
    return bytes;
}

// The kind a demo file's name tells.
QString KindOf(const QString& name)
{
    // The "D.E5S" test comes before "S.E5S". SV02D.E5S gives slot, SV02S.E5S gives battle, and
    // SVCMN.E5S matches neither and gives common.
    return name.endsWith(QStringLiteral("D.E5S"))   ? QStringLiteral("slot")
           : name.endsWith(QStringLiteral("S.E5S")) ? QStringLiteral("battle")
                                                    : QStringLiteral("common");
}

// Takes the view's explicit size, so the name need not end in a NUL.
QString Name(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

class DiffTest : public CliTest {
protected:
    // Runs `diff --json` and parses its output; fails the test on another exit code.
    QJsonObject DiffJson(const QString& before, const QString& after, int exitCode, const QStringList& extra = {}) const
    {
        // --json goes before the extra arguments, so a "--kind slot" passed in follows the two
        // file names.
        const CliResult result =
            Run(QStringList{QStringLiteral("diff"), before, after, QStringLiteral("--json")} + extra);
        // EXPECT rather than ASSERT, so the output is still parsed and a caller can check what
        // came back on the wrong code too.
        EXPECT_EQ(result.exitCode, exitCode) << result.err.toStdString();
        QJsonParseError error;
        // If the parse fails, object() gives an empty object and every later lookup is undefined;
        // the next check prints the raw output instead.
        const QJsonObject json = QJsonDocument::fromJson(result.out, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return json;
    }

    // A copy of the demo file with bytes changed; its name tells no kind, the
    // original's does.
    QString WritePatched(const QString& name, int offset, const QByteArray& bytes) const
    {
        // Each call for the same demo file writes over the same copy, so the loops below reuse one
        // file per source.
        const QString copy = name + QStringLiteral(".changed");
        EXPECT_TRUE(WriteDisk(copy, Patched(FixtureBytes(name), offset, bytes)));
        return copy;
    }
};

TEST_F(DiffTest, IdenticalFilesExitWithZeroAndListNothing)
{
    for (const char* name : {"SV02D.E5S", "SV02S.E5S", "SVCMN.E5S"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        // Only the first name tells the kind here, as the copy ends in ".copy"; the reported kind
        // must still be the one KindOf gives for it.
        ASSERT_TRUE(WriteDisk(file + QStringLiteral(".copy"), FixtureBytes(file)));
        const QJsonObject json = DiffJson(file, file + QStringLiteral(".copy"), 0);
        EXPECT_EQ(json["kind"].toString(), KindOf(file));
        EXPECT_EQ(json["fields"].toArray().size(), 0);
        EXPECT_EQ(json["bytes"].toArray().size(), 0);

        const CliResult table = Run({QStringLiteral("diff"), file, file + QStringLiteral(".copy")});
        EXPECT_EQ(table.exitCode, 0);
        // Without --json the table form is checked only for the word "identical".
        EXPECT_TRUE(QString::fromUtf8(table.out).contains(QStringLiteral("identical"))) << table.out.toStdString();
    }
}

// One field changed in the file's bytes is one entry with the export's path,
// the name of what it belongs to, and both values.
TEST_F(DiffTest, OneChangedFieldIsListedWithItsPathNameAndValues)
{
    // Expected names and old values come from the export of the untouched files, read before any
    // copy is patched.
    const QJsonObject slot = Export(QStringLiteral("SV02D.E5S"));
    const QJsonObject common = Export(QStringLiteral("SVCMN.E5S"));
    const QJsonObject treasure = common["treasures"].toArray().at(7).toObject();
    const QJsonObject officer = slot["officers"].toArray().at(3).toObject();
    const QByteArray battle = FixtureBytes(QStringLiteral("SV02S.E5S"));
    // hp is read from the raw bytes because the old value for this case must match what those two
    // bytes hold.
    const int hp = I16(FixtureBytes(QStringLiteral("SV02D.E5S")), layout::Officer(3) + 10);
    // One field change: where to write and what, the path the export uses, the name of its owner
    // (empty where nothing named owns it), and the old and new values as JSON.
    struct Case {
        const char* file;
        int offset;
        QByteArray bytes;
        QString path;
        QString name;
        QJsonValue oldValue;
        QJsonValue newValue;
    };
    // XOR with 0x0101 flips the low bit of both bytes, so the value changes whatever it was;
    // qint16 then gives the signed number the diff must show. For example, hp 300 (0x012C) becomes
    // 0x002D, or 45. One-byte fields flip bit 0, and treasure and ending flags are written as the
    // opposite of what they held.
    const Case cases[] = {
        {"SV02D.E5S", layout::kMoney, LittleEndian(4321, 4), "money", {}, slot["money"], 4321},
        {"SV02D.E5S", layout::Officer(3) + 14, LittleEndian(officer["level"].toInt() + 1, 1), "officers[3].level",
         officer["name"].toString(), officer["level"], officer["level"].toInt() + 1},
        {"SV02D.E5S", layout::Officer(3) + 10, LittleEndian(hp ^ 0x0101, 2), "officers[3].hp",
         officer["name"].toString(), hp, qint16(hp ^ 0x0101)},
        {"SV02D.E5S", layout::Officer(3) + 20, LittleEndian(3, 1), "officers[3].armour.level",
         officer["name"].toString(), officer["armour"].toObject()["level"], 3},
        {"SV02D.E5S", layout::kConsumables + 2, LittleEndian(7, 1), "consumables[2]", Name(GetConsumableName(2)),
         slot["consumables"].toArray().at(2), 7},
        {"SV02S.E5S",
         layout::Unit(5) + 2,
         LittleEndian(I16(battle, layout::Unit(5) + 2) ^ 0x0101, 2),
         "units[5].hp",
         {},
         I16(battle, layout::Unit(5) + 2),
         qint16(I16(battle, layout::Unit(5) + 2) ^ 0x0101)},
        {"SV02S.E5S",
         layout::Unit(9) + 19,
         LittleEndian(U8(battle, layout::Unit(9) + 19) ^ 1, 1),
         "units[9].levels[1]",
         {},
         U8(battle, layout::Unit(9) + 19),
         U8(battle, layout::Unit(9) + 19) ^ 1},
        {"SV02S.E5S",
         layout::kWeather,
         LittleEndian(U8(battle, layout::kWeather) ^ 1, 1),
         "weather",
         {},
         U8(battle, layout::kWeather),
         U8(battle, layout::kWeather) ^ 1},
        {"SVCMN.E5S", layout::Treasure(treasure["code"].toInt()), LittleEndian(treasure["found"].toBool() ? 0 : 1, 1),
         "treasures[7].found", treasure["name"].toString(), treasure["found"], !treasure["found"].toBool()},
        {"SVCMN.E5S",
         1,
         LittleEndian(common["endings"].toArray().at(1).toBool() ? 0 : 1, 1),
         "endings[1]",
         {},
         common["endings"].toArray().at(1),
         !common["endings"].toArray().at(1).toBool()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString file = QString::fromLatin1(c.file);
        const QString changed = WritePatched(file, c.offset, c.bytes);
        // Guards against a patch that writes the bytes already there, which would make the diff
        // empty and the case prove nothing.
        ASSERT_NE(DiskBytes(changed), FixtureBytes(file));
        // Exit code 3 is what a real difference gives; identical files give 0.
        const QJsonObject json = DiffJson(file, changed, 3);
        const QJsonArray fields = json["fields"].toArray();
        ASSERT_EQ(fields.size(), 1) << QJsonDocument(json).toJson().toStdString();
        const QJsonObject field = fields.at(0).toObject();
        EXPECT_EQ(field["path"].toString(), c.path);
        EXPECT_EQ(field["name"].toString(), c.name);
        EXPECT_EQ(field["old"], c.oldValue);
        EXPECT_EQ(field["new"], c.newValue);
        // The changed bytes lie wholly inside the field, so none are left over as stray offsets.
        EXPECT_EQ(json["bytes"].toArray().size(), 0);
    }
}

// A byte that no field covers is reported by its offset; so is one inside a
// field whose shown value stays the same, naming that field.
TEST_F(DiffTest, BytesNoChangedFieldAccountsForAreReportedByOffset)
{
    const QByteArray slot = FixtureBytes(QStringLiteral("SV02D.E5S"));
    const QJsonArray treasures = Export(QStringLiteral("SVCMN.E5S"))["treasures"].toArray();
    // The first treasure already found; changing its flag byte to another nonzero value keeps it
    // found.
    const auto found = std::find_if(treasures.begin(), treasures.end(),
                                    [](const QJsonValue& t) { return t.toObject()["found"].toBool(); });
    ASSERT_NE(found, treasures.end());
    const int foundIndex = int(found - treasures.begin());
    const int foundOffset = layout::Treasure((*found).toObject()["code"].toInt());
    // Searching from offset 5 finds location1's terminating NUL. The byte after it is storage the
    // field holds but does not show.
    const int afterNul = int(slot.indexOf('\0', 5)) + 1;   // the first byte after location1's NUL
    // Keeps the chosen byte below 27; otherwise the "location1" case would not hold.
    ASSERT_LT(afterNul, 27);
    // within is empty for a byte no field covers, or the path of the field whose bytes hold it.
    struct Case {
        const char* file;
        int offset;
        QString within;
    };
    const Case cases[] = {
        {"SV02D.E5S", 0, {}},                         // before DisplayLevel
        {"SV02D.E5S", 60, {}},                        // between money and the deployable units
        {"SV02D.E5S", 3000, {}},                      // after the consumables
        {"SV02D.E5S", layout::Officer(3) + 27, {}},   // the unused end of an officer record
        {"SV02D.E5S", layout::Officer(174), {}},      // past the officers the editor knows
        {"SV02D.E5S", layout::kSlotHead + 100, {}},   // the rest
        {"SV02S.E5S", 10, {}},
        {"SV02S.E5S", layout::Unit(4) + 8, {}},
        {"SVCMN.E5S", 100, {}},
        {"SVCMN.E5S", layout::Treasure(0), {}},   // a weapon's flag: no treasure
        {"SV02D.E5S", afterNul, QStringLiteral("location1")},
        {"SVCMN.E5S", foundOffset, QStringLiteral("treasures[%1].found").arg(foundIndex)},   // still found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const QString file = QString::fromLatin1(c.file);
        const QByteArray original = FixtureBytes(file);
        ASSERT_LT(c.offset, original.size());
        // Adds 1 to the byte, and char conversion wraps 0xFF to 0x00, so the byte always differs.
        const QByteArray changed(1, char(U8(original, c.offset) + 1));
        const QString copy = WritePatched(file, c.offset, changed);
        // Still exit 3: stray bytes alone count as a difference, even with no field changed.
        const QJsonObject json = DiffJson(file, copy, 3);
        EXPECT_EQ(json["fields"].toArray().size(), 0) << QJsonDocument(json).toJson().toStdString();
        const QJsonArray bytes = json["bytes"].toArray();
        ASSERT_EQ(bytes.size(), 1) << QJsonDocument(json).toJson().toStdString();
        const QJsonObject run = bytes.at(0).toObject();
        EXPECT_EQ(run["offset"].toInt(), c.offset);
        EXPECT_EQ(run["length"].toInt(), 1);
        EXPECT_EQ(run["old"].toString(), Hex(original.mid(c.offset, 1)));
        EXPECT_EQ(run["new"].toString(), Hex(changed));
        EXPECT_EQ(run["within"].toString(), c.within);
    }
}

// Three bytes appended: the size is listed as a field, and the tail as one run at the shorter
// file's end, with no old bytes.
TEST_F(DiffTest, LongerFileShowsItsSizeAndTheBytesPastTheShorterOne)
{
    const QByteArray original = FixtureBytes(QStringLiteral("SV06S.E5S"));
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV06S.E5S.longer"), original + QByteArray("\x01\x02\x03", 3)));
    const QJsonObject json = DiffJson(QStringLiteral("SV06S.E5S"), QStringLiteral("SV06S.E5S.longer"), 3);
    const QJsonArray fields = json["fields"].toArray();
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.at(0).toObject()["path"].toString(), QStringLiteral("size"));
    EXPECT_EQ(fields.at(0).toObject()["new"].toInt(), original.size() + 3);
    const QJsonArray bytes = json["bytes"].toArray();
    ASSERT_EQ(bytes.size(), 1);
    EXPECT_EQ(bytes.at(0).toObject()["offset"].toInt(), original.size());
    EXPECT_EQ(bytes.at(0).toObject()["length"].toInt(), 3);
    EXPECT_EQ(bytes.at(0).toObject()["old"].toString(), QString());
    EXPECT_EQ(bytes.at(0).toObject()["new"].toString(), QStringLiteral("010203"));
}

// Every byte of a file, changed at once: exactly the bytes the layout leaves
// to no field come back as offsets, and changing only those changes no field.
TEST_F(DiffTest, UncoveredBytesAreExactlyThoseNoFieldReads)
{
    using Covered = std::function<bool(int)>;
    // Flag offsets of the codes below 87 that IsTreasure accepts. Other codes' flags are no
    // field's, as the Treasure(0) case above shows.
    const std::set<int> treasureFlags = [] {
        std::set<int> flags;
        for (int code = 0; code < 87; ++code)
            if (IsTreasure(code))
                flags.insert(layout::Treasure(code));
        return flags;
    }();
    // Whether offset falls in one of count records of size bytes starting at base, and within one
    // of the (start, length) spans of that record. With base Officer(0), size 32 and span {0,25},
    // Officer(3)+24 gives at = 24 and counts; Officer(3)+27 gives at = 27 and does not.
    const auto inRecord = [](int offset, int base, int size, int count,
                             std::initializer_list<std::pair<int, int>> fields) {
        if (offset < base || offset >= base + size * count)
            return false;
        const int at = (offset - base) % size;
        return std::any_of(fields.begin(), fields.end(),
                           [at](auto f) { return at >= f.first && at < f.first + f.second; });
    };
    // head is how much of the file the layout describes; covered says whether an offset below head
    // is read by some field.
    struct Case {
        const char* kind;
        int head;
        Covered covered;
    };
    const Case cases[] = {
        {"slot", layout::kSlotHead,
         [&](int o) {
             return o == 1 || o == 2 || (o >= 5 && o < 50) || (o >= layout::kMoney && o < layout::kMoney + 4)
                    || o == layout::kDeployableUnits || o == layout::kHistoricalPercent
                    || (o >= layout::kWarehouse && o < layout::kConsumables + 17)
                    || inRecord(o, layout::Officer(0), 32, 174, {{0, 25}});
         }},
        {"battle", layout::kBattleHead,
         [&](int o) {
             return o == layout::kCurrentTurn || o == layout::kTurnIndex || o == layout::kTurnLimit
                    || o == layout::kSeason || o == layout::kWeather
                    || inRecord(o, layout::Unit(0), 26, 150, {{0, 7}, {15, 1}, {18, 5}, {24, 1}});
         }},
        {"common", layout::kCommonHead, [&](int o) { return o < 3 || treasureFlags.contains(o); }},
    };
    // Bytes past the head, all of which must come back as uncovered.
    constexpr int kRest = 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QStringList kind{QStringLiteral("--kind"), QString::fromLatin1(c.kind)};
        // All ones against all zeros: every byte differs, so every field changes and every
        // uncovered byte shows up as a run.
        const QByteArray ones(c.head + kRest, '\x01');
        ASSERT_TRUE(WriteDisk(QStringLiteral("ones"), ones));
        ASSERT_TRUE(WriteDisk(QStringLiteral("zeros"), QByteArray(ones.size(), '\0')));
        // --kind is needed because neither "ones" nor "zeros" tells a kind.
        const QJsonObject all = DiffJson(QStringLiteral("ones"), QStringLiteral("zeros"), 3, kind);
        EXPECT_FALSE(all["fields"].toArray().isEmpty());

        // Starts as ones; the loop zeroes only the bytes no field reads.
        QByteArray uncoveredZeroed = ones;
        int mismatches = 0;
        std::set<int> reported;
        for (const QJsonValue& value : all["bytes"].toArray()) {
            const QJsonObject run = value.toObject();
            // Every field changed between ones and zeros, so no run may name a field that kept its
            // value.
            EXPECT_EQ(run["within"].toString(), QString()) << "a field kept its value at " << run["offset"].toInt();
            for (int o = run["offset"].toInt(); o < run["offset"].toInt() + run["length"].toInt(); ++o)
                reported.insert(o);
        }
        for (int o = 0; o < ones.size(); ++o) {
            // An offset at or past head is uncovered whatever covered says.
            const bool uncovered = o >= c.head || !c.covered(o);
            if (uncovered)
                uncoveredZeroed[o] = '\0';
            // Counts every mismatch but reports only the first five, so a wrong layout does not
            // bury the log.
            if (uncovered != reported.contains(o) && ++mismatches <= 5)
                ADD_FAILURE() << "offset " << o
                              << (uncovered ? " is covered by no field but was not reported"
                                            : " is a field's but was reported as uncovered");
        }

        ASSERT_TRUE(WriteDisk(QStringLiteral("uncovered-zeroed"), uncoveredZeroed));
        // Changing just the uncovered bytes must change no field. The runs must equal the full
        // diff's exactly, since those bytes go from 01 to 00 in both.
        const QJsonObject some = DiffJson(QStringLiteral("ones"), QStringLiteral("uncovered-zeroed"), 3, kind);
        EXPECT_EQ(some["fields"].toArray().size(), 0) << QJsonDocument(some["fields"].toArray()).toJson().toStdString();
        EXPECT_EQ(some["bytes"].toArray(), all["bytes"].toArray());
    }
}

TEST_F(DiffTest, TableNamesEachChangeOnItsOwnLine)
{
    const QJsonObject officer = Export(QStringLiteral("SV02D.E5S"))["officers"].toArray().at(3).toObject();
    // Level 49 goes into officer 3's level byte, as in the officers[3].level case.
    const QString changed = WritePatched(QStringLiteral("SV02D.E5S"), layout::Officer(3) + 14, LittleEndian(49, 1));
    // XOR with 0xFF always changes byte 0, which no field covers, so the table gets one byte line
    // as well.
    const QByteArray withUncovered =
        Patched(DiskBytes(changed), 0, QByteArray(1, char(U8(DiskBytes(changed), 0) ^ 0xFF)));
    ASSERT_TRUE(WriteDisk(changed, withUncovered));
    // The copy's name tells no kind; --kind slot agrees with the first name's.
    const CliResult result = Run({QStringLiteral("diff"), QStringLiteral("SV02D.E5S"), changed,
                                  QStringLiteral("--kind"), QStringLiteral("slot")});
    EXPECT_EQ(result.exitCode, 3);
    const QStringList lines = QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts);
    // Lines are split on newlines with empty ones dropped, so blank lines in the table do not
    // count.
    ASSERT_EQ(lines.size(), 4) << result.out.toStdString();   // summary, heading, one field, one byte
    // The field line, split on spaces, gives the path, the officer's trimmed name, the old level
    // and the new one.
    const QStringList field = lines[2].split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(field, (QStringList{QStringLiteral("officers[3].level"), officer["name"].toString().trimmed(),
                                  QString::number(officer["level"].toInt()), QStringLiteral("49")}));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("byte 0 "))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("(no field)")));
}

// Judged by the cases: 2 for bad usage or kinds that cannot be compared, 1 for a file that cannot
// be read as its kind, 3 for differences, and 0 for equal files.
TEST_F(DiffTest, ExitCodesForFilesThatCannotBeComparedOrRead)
{
    // "copy" and "other" tell no kind by name; "other" holds SV03D's bytes, so it differs from
    // SV02D.
    ASSERT_TRUE(WriteDisk(QStringLiteral("copy"), FixtureBytes(QStringLiteral("SV02D.E5S"))));
    ASSERT_TRUE(WriteDisk(QStringLiteral("other"), FixtureBytes(QStringLiteral("SV03D.E5S"))));
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"SV02D.E5S", "SV02S.E5S"}, 2},   // a slot and a battle file
        {{"SVCMN.E5S", "SV02D.E5S"}, 2},
        {{"other", "SV02D.E5S"}, 3},   // the other name tells the kind
        {{"SV02D.E5S", "copy"}, 0},
        {{"copy", "copy"}, 2},   // neither name tells it
        {{"copy", "copy", "--kind", "slot"}, 0},
        {{"copy", "copy", "--kind", "dragon"}, 2},
        {{"SV02D.E5S"}, 2},
        {{"SV02D.E5S", "SV02D.E5S", "SV03D.E5S"}, 2},
        {{"SV02D.E5S", "SV02D.E5S", "--no-such-option"}, 2},
        {{"SV02D.E5S", "SV04D.E5S"}, 1},   // missing
        {{"SV04D.E5S", "SV02D.E5S"}, 1},
        {{"SV02D.E5S", "SV09D.E5S"}, 1},                     // shorter than a slot file's head
        {{"SV02S.E5S", "SV06S.E5S", "--kind", "slot"}, 2},   // --kind contradicting the names
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult result = Run(QStringList{QStringLiteral("diff")} + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // On failure nothing goes to standard output and the reason goes to standard error.
        if (c.exitCode == 1 || c.exitCode == 2) {
            EXPECT_TRUE(result.out.isEmpty());
            EXPECT_FALSE(result.err.isEmpty());
        }
    }
}

}   // namespace
