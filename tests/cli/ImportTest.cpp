// `import`: exactly the bytes of the fields the JSON changes, written safely.
#include <QJsonArray>

#include "CliTestSupport.h"

namespace {

// One expected overwrite: the bytes a case requires at offset once the import has run.
struct Patch {
    int offset;
    QByteArray bytes;
};

// Takes the byte first and the count second, the reverse of QByteArray's own constructor, so
// Repeat('\xFF', 600) is 600 bytes of 0xFF.
QByteArray Repeat(char byte, int count)
{
    return QByteArray(count, byte);
}

class ImportTest : public CliTest {
protected:
    // Builds the file a case should leave by laying each patch over the pristine fixture in order,
    // so a later patch wins where two overlap.
    QByteArray Expected(const QString& name, const std::vector<Patch>& patches) const
    {
        QByteArray bytes = FixtureBytes(name);
        for (const Patch& patch : patches)
            bytes = Patched(bytes, patch.offset, patch.bytes);
        return bytes;
    }
};

// Importing values identical to the stored ones must rewrite nothing. Each save file is exported,
// that JSON is written beside it and imported back, and the file must come back byte for byte with
// nothing on stderr.
TEST_F(ImportTest, ExportThenImportLeavesEveryFileByteIdentical)
{
    const QStringList names = QDir(m_dir.path()).entryList({QStringLiteral("*.E5S")}, QDir::Files);
    ASSERT_GE(names.size(), 10);
    int roundTrips = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray original = DiskBytes(name);
        const CliResult exported = Run({QStringLiteral("export"), name});
        // SV09D.E5S is the one file export refuses with exit code 1, so there is no JSON to import
        // for it.
        if (name == u"SV09D.E5S") {   // shorter than a slot file's head
            EXPECT_EQ(exported.exitCode, 1);
            continue;
        }
        ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
        const QString jsonName = name + QStringLiteral(".json");
        ASSERT_TRUE(WriteDisk(jsonName, exported.out));
        const CliResult imported = Run({QStringLiteral("import"), name, jsonName});
        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_TRUE(imported.err.isEmpty()) << imported.err.toStdString();
        EXPECT_EQ(DiskBytes(name), original);
        ++roundTrips;
    }
    // Exactly one file is skipped, so a second refusal fails here.
    EXPECT_EQ(roundTrips, names.size() - 1);
}

// Runs the same round trip for a D file, an S file and the common file, comparing against the
// fixture itself.
TEST_F(ImportTest, ExportedJsonOnStandardInputLeavesTheFileAsItWas)
{
    for (const char* name : {"SV02D.E5S", "SV06S.E5S", "SVCMN.E5S"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name);
        const CliResult exported = Run({QStringLiteral("export"), file});
        ASSERT_EQ(exported.exitCode, 0);
        const CliResult imported = Import(file, exported.out);
        EXPECT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_EQ(DiskBytes(file), FixtureBytes(file));
    }
}

TEST_F(ImportTest, ChangesExactlyTheBytesOfTheFieldsGiven)
{
    using layout::Officer;
    using layout::Unit;
    // One import and the whole file it must produce: json goes in, and only the patches may differ
    // from the fixture afterwards.
    struct Case {
        const char* what;
        QString file;
        // Officers and units are chosen by their index or record key, not by their place in the
        // array. Keys the import treats as display-only, such as kind, size, name, slot, unitId,
        // turnIndex or turnLimit, write nothing.
        QByteArray json;
        // The officer offsets these cases rely on are ten stat bytes at 0, hp as two bytes at 10,
        // mp at 12, unitClass at 13, level at 14 and exp at 15. Weapon, armour and accessory
        // follow from 16 as code, level and exp triples, so hp 500 is F4 01 and level 12 is 0C.
        std::vector<Patch> patches;
    };
    // Money 999999 is 0x0F423F, stored low byte first as 3F 42 0F 00, and currentTurn 10 also
    // writes 9 at kTurnIndex. A unit keeps hp at 2 and mp at 4 as two bytes each, actionState at
    // 15, five levels at 18 and status at 24, so hp 1234 is D2 04. The warehouse is 200 triples
    // packed from its start: codes from 53 up get FF for level and exp, so code 82 is 52 FF FF,
    // and the 196 unused triples fill 588 bytes with FF.
    const std::vector<Case> cases = {
        {"header fields",
         "SV01D.E5S",
         R"({"money": 999999, "historicalPercent": 40, "deployableUnits": 15})",
         {{layout::kMoney, QByteArray("\x3F\x42\x0F\x00", 4)},
          {layout::kHistoricalPercent, "\x28"},
          {layout::kDeployableUnits, "\x0F"}}},
        {"negative money raised to 0", "SV01D.E5S", R"({"money": 0})", {{layout::kMoney, Repeat(0, 4)}}},
        {"a whole officer record",
         "SV00D.E5S",
         R"({"officers": [{"index": 3, "level": 12, "exp": 40, "hp": 500, "mp": 250, "unitClass": 52,
                           "stats": [1, 255, 3, 4, 5, 1, 50, 7, 8, 9]}]})",
         {{Officer(3), "\x01\xFF\x03\x04\x05\x01\x32\x07\x08\x09\xF4\x01\xFA\x34\x0C\x28"}}},
        {"officer reaches level 50",
         "SV00D.E5S",
         R"({"officers": [{"index": 5, "level": 50, "exp": 255}]})",
         {{Officer(5) + 14, "\x32\xFF"}}},
        {"officer leaves level 50",
         "SV00D.E5S",
         R"({"officers": [{"index": 0, "level": 49, "exp": 0}]})",
         {{Officer(0) + 14, QByteArray("\x31\x00", 2)}}},
        {"equipment given to an officer without any",
         "SV00D.E5S",
         R"({"officers": [{"index": 1, "weapon": {"code": 5, "level": 3, "exp": 10},
                           "armour": {"code": 38, "level": 1, "exp": 0},
                           "accessory": {"code": 60, "level": 255, "exp": 255}}]})",
         {{Officer(1) + 16, QByteArray("\x05\x03\x0A\x26\x01\x00\x3C\xFF\xFF", 9)}}},
        {"equipment taken off",
         "SV00D.E5S",
         R"({"officers": [{"index": 0, "weapon": {"code": 255, "level": 255, "exp": 255},
                           "armour": {"code": 255, "level": 255, "exp": 255}}]})",
         {{Officer(0) + 16, Repeat('\xFF', 6)}}},
        {"only the elements given",
         "SV00D.E5S",
         R"({"officers": [{"index": 173, "hp": 1}, {"index": 2, "mp": 7}]})",
         {{Officer(173) + 10, QByteArray("\x01\x00", 2)}, {Officer(2) + 12, "\x07"}}},
        {"warehouse replaced, packed in array order",
         "SV00D.E5S",
         R"({"warehouse": [{"code": 0, "level": 3, "exp": 255},
                           {"code": 82, "level": 1, "exp": 1},
                           {"slot": 150, "name": "whatever", "code": 20, "level": 28, "exp": 99},
                           {"code": 86}]})",
         {{layout::kWarehouse,
           QByteArray("\x00\x03\xFF\x52\xFF\xFF\x14\x1C\x63\x56\xFF\xFF", 12) + Repeat('\xFF', 588)}}},
        {"warehouse emptied", "SV08D.E5S", R"({"warehouse": []})", {{layout::kWarehouse, Repeat('\xFF', 600)}}},
        {"turn, season and weather",
         "SV02S.E5S",
         R"({"currentTurn": 10, "season": 4, "weather": 5})",
         {{layout::kCurrentTurn, "\x0A"}, {layout::kTurnIndex, "\x09"}, {layout::kSeason, "\x04\x05"}}},
        {"battle units",
         "SV02S.E5S",
         R"({"units": [{"record": 1, "hp": 0, "mp": 32767, "actionState": 6, "levels": [0, 7, 6, 3, 0], "status": 30},
                       {"record": 0, "actionState": 0},
                       {"record": 149, "hp": 1234}]})",
         {{Unit(1) + 2, QByteArray("\x00\x00\xFF\x7F", 4)},
          {Unit(1) + 15, "\x06"},
          {Unit(1) + 18, QByteArray("\x00\x07\x06\x03\x00", 5)},
          {Unit(1) + 24, "\x1E"},
          {Unit(0) + 15, QByteArray("\x00", 1)},
          {Unit(149) + 2, "\xD2\x04"}}},
        {"display-only keys are ignored",
         "SV00D.E5S",
         R"({"kind": "slot", "size": 1, "displayLevel": 99, "battlePhase": 7, "location1": "x", "location2": "y",
             "money": 5, "officers": [{"index": 2, "name": "someone else", "hp": 300}]})",
         {{layout::kMoney, QByteArray("\x05\x00\x00\x00", 4)}, {Officer(2) + 10, "\x2C\x01"}}},
        {"display-only unit keys are ignored",
         "SV02S.E5S",
         R"({"turnIndex": 0, "turnLimit": 99, "units": [{"record": 2, "unitId": 999, "slot": 77, "mp": 5}]})",
         {{Unit(2) + 4, QByteArray("\x05\x00", 2)}}},
        // Ending 0 and treasure 21 were set, 86 was not; treasure 25's byte 2 already reads as found.
        {"ending and treasure flags",
         "SVCMN.E5S",
         R"({"endings": [false, true, true],
             "treasures": [{"code": 21, "found": false}, {"code": 86, "found": true}, {"code": 25, "found": true, "name": "x"}]})",
         {{0, QByteArray("\x00\x01\x01", 3)},
          {layout::Treasure(21), QByteArray("\x00", 1)},
          {layout::Treasure(86), "\x01"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh fixture copy, so cases sharing a file do not see one
        // another's writes.
        ASSERT_TRUE(WriteDisk(c.file, FixtureBytes(c.file)));
        // Without this, a backup left by an earlier case would still match the fixture below even
        // if this run wrote none.
        QFile::remove(PathOf(c.file + QStringLiteral(".bak")));
        const CliResult result = Import(c.file, c.json);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QByteArray expected = Expected(c.file, c.patches);
        // Guards the case itself, since patches equal to the fixture's bytes would pass with the
        // import doing nothing.
        EXPECT_NE(expected, FixtureBytes(c.file)) << "the case should change something";
        EXPECT_TRUE(SameBytes(DiskBytes(c.file), expected));
        // The backup must hold the file as it was just before this import, which here is the
        // fixture.
        EXPECT_TRUE(SameBytes(DiskBytes(c.file + QStringLiteral(".bak")), FixtureBytes(c.file)));
    }
}

// The JSON carries all 17 consumable counts as I8 reads them, so a stored 200 appears as -56 (200
// - 256). Writing the whole array back with two counts altered must change only those two bytes,
// and count 3 keeps its byte 0xC8.
TEST_F(ImportTest, ConsumablesHoldAllCountsAndKeepUnchangedOnes)
{
    const QString name = QStringLiteral("SV00D.E5S");
    const QByteArray original = FixtureBytes(name);
    QJsonArray counts;
    for (int k = 0; k < 17; ++k)
        counts.append(I8(original, layout::kConsumables + k));
    ASSERT_EQ(counts[3].toInt(), -56);   // a stored 200 stays as it is
    ASSERT_NE(counts[5].toInt(), 99);
    counts[5] = 99;
    counts[0] = 0;
    const QByteArray json = QJsonDocument(QJsonObject{{"consumables", counts}}).toJson();
    const CliResult result = Import(name, json);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QByteArray expected = Patched(original, layout::kConsumables + 5, "\x63");
    // 99 from the line above is 0x63; the zero byte needs QByteArray(1, '\0') because a "\0"
    // literal would convert to an empty array.
    expected = Patched(expected, layout::kConsumables, QByteArray(1, '\0'));
    EXPECT_EQ(DiskBytes(name), expected);
}

TEST_F(ImportTest, WarehouseEqualToItsListingIsLeftWithItsGaps)
{
    // Slot 0 keeps gaps and an unlisted code; the same listing in the same
    // order leaves every byte, the same items in another order repack them.
    const QString name = QStringLiteral("SV00D.E5S");
    const QJsonObject exported = Export(name);
    const QJsonArray listing = exported["warehouse"].toArray();
    ASSERT_GE(listing.size(), 3);

    CliResult result = Import(name, QJsonDocument(QJsonObject{{"warehouse", listing}}).toJson());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(DiskBytes(name), FixtureBytes(name));

    QJsonArray swapped = listing;
    swapped[0] = listing[1];
    swapped[1] = listing[0];
    result = Import(name, QJsonDocument(QJsonObject{{"warehouse", swapped}}).toJson());
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QByteArray bytes = DiskBytes(name);
    // With the first two entries swapped, the warehouse is repacked from slot 0 in the new order,
    // one three-byte triple per entry.
    for (qsizetype i = 0; i < swapped.size(); ++i) {
        const QJsonObject item = swapped[i].toObject();
        const int at = layout::kWarehouse + 3 * int(i);
        // Codes below 53 keep their level and exp, while others must read FF in both bytes, as
        // codes 82 and 86 did in the byte-exact case.
        const bool hasLevel = item["code"].toInt() < 53;
        EXPECT_EQ(U8(bytes, at), item["code"].toInt()) << "slot " << i;
        EXPECT_EQ(U8(bytes, at + 1), hasLevel ? item["level"].toInt() : 255) << "slot " << i;
        EXPECT_EQ(U8(bytes, at + 2), hasLevel ? item["exp"].toInt() : 255) << "slot " << i;
    }
    EXPECT_EQ(bytes.mid(layout::kWarehouse + 3 * int(swapped.size()), 3 * (200 - int(swapped.size()))),
              Repeat('\xFF', 3 * (200 - int(swapped.size()))));
    // Everything outside the warehouse is as it was.
    const QByteArray original = FixtureBytes(name);
    EXPECT_EQ(bytes.left(layout::kWarehouse), original.left(layout::kWarehouse));
    EXPECT_EQ(bytes.mid(layout::kWarehouse + 600), original.mid(layout::kWarehouse + 600));
}

TEST_F(ImportTest, BackupHoldsTheContentBeforeThisRun)
{
    const QString name = QStringLiteral("SV01D.E5S");
    const QString backup = name + QStringLiteral(".bak");
    // A backup already present would make the first backup check meaningless.
    ASSERT_FALSE(Exists(backup));
    ASSERT_EQ(Import(name, R"({"money": 1})").exitCode, 0);
    EXPECT_EQ(DiskBytes(backup), FixtureBytes(name));
    const QByteArray afterFirst = DiskBytes(name);
    // Money 1 is the four bytes 01 00 00 00, low byte first.
    ASSERT_EQ(afterFirst, Patched(FixtureBytes(name), layout::kMoney, QByteArray("\x01\x00\x00\x00", 4)));

    // Each run of the tool is a run of the program: the next one backs up
    // what the first one wrote.
    ASSERT_EQ(Import(name, R"({"money": 2})").exitCode, 0);
    // The second run's backup is the first run's output, not the fixture.
    EXPECT_EQ(DiskBytes(backup), afterFirst);
    EXPECT_EQ(DiskBytes(name), Patched(FixtureBytes(name), layout::kMoney, QByteArray("\x02\x00\x00\x00", 4)));

    // No temporary file is left beside the save files.
    const QStringList left = QDir(m_dir.path()).entryList(QDir::Files);
    // Only save files and their .bak copies may remain, so any other leftover name fails.
    for (const QString& file : left)
        EXPECT_TRUE(file.endsWith(u".E5S") || file.endsWith(u".E5S.bak")) << file.toStdString();
}

TEST_F(ImportTest, KeepsTheFilesPermissions)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no permission bits; its read-only attribute is ImportErrorsTest's";
#endif
    const QString name = QStringLiteral("SV03D.E5S");
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(PathOf(name), permissions));
    ASSERT_EQ(Import(name, R"({"historicalPercent": 1})").exitCode, 0);
    // The owner, group and other bits; the "user" bits only repeat those of whoever runs the test.
    const QFile::Permissions mask = QFile::Permissions::fromInt(0x7077);
    EXPECT_EQ(QFile::permissions(PathOf(name)) & mask, permissions & mask);
    // The value was written, so the permissions are checked on a rewritten file.
    EXPECT_EQ(U8(DiskBytes(name), layout::kHistoricalPercent), 1);
}

// The name common.dat gives the import no kind to go by: it exits 2 and leaves the file untouched
// until --kind common names the kind.
TEST_F(ImportTest, KindOptionAppliesToImportToo)
{
    ASSERT_TRUE(WriteDisk(QStringLiteral("common.dat"), FixtureBytes(QStringLiteral("SVCMN.E5S"))));
    const CliResult unnamed = Import(QStringLiteral("common.dat"), R"({"endings": [true, true, true]})");
    EXPECT_EQ(unnamed.exitCode, 2);
    EXPECT_EQ(DiskBytes(QStringLiteral("common.dat")), FixtureBytes(QStringLiteral("SVCMN.E5S")));

    const CliResult named = Import(QStringLiteral("common.dat"), R"({"endings": [true, true, true]})",
                                   {QStringLiteral("--kind"), QStringLiteral("common")});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    // Only endings 1 and 2 change, since ending 0 is already set in SVCMN.E5S.
    EXPECT_EQ(DiskBytes(QStringLiteral("common.dat")),
              Patched(FixtureBytes(QStringLiteral("SVCMN.E5S")), 1, QByteArray("\x01\x01", 2)));
}

}   // namespace
