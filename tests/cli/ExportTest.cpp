// `export`: every field as JSON, checked against the bytes of the file.
#include <QJsonArray>
#include <QSet>

#include "CliTestSupport.h"

namespace {

// keys() returns a list. Comparing it as a set makes the check blind to key order while still
// catching both missing and extra keys.
QSet<QString> KeysOf(const QJsonObject& object)
{
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

// All expected key names are ASCII, so reading them as Latin-1 gives the same QString as UTF-8
// would.
QSet<QString> Keys(std::initializer_list<const char*> names)
{
    QSet<QString> keys;
    for (const char* name : names)
        keys.insert(QString::fromLatin1(name));
    return keys;
}

// SV04D and SV09D are left out. UnreadableFilesExitWithOne uses them as a missing file and a
// 30-byte file.
const QStringList kSlotFiles = {"SV00D.E5S", "SV01D.E5S", "SV02D.E5S", "SV03D.E5S",
                                "SV05D.E5S", "SV06D.E5S", "SV08D.E5S"};
const QStringList kBattleFiles = {"SV02S.E5S", "SV06S.E5S"};

// Expected treasure codes, in export order, taken from inclusive spans. The spans give
// 17+9+2+5+1+1+15 = 50 codes, which matches the 50 treasures in the key test. Code 25 lands at
// index 4 (21, 22, 23, 24, 25), which CommonFieldsMatchTheirBytes relies on.
std::vector<int> TreasureCodes()
{
    std::vector<int> codes;
    const std::pair<int, int> spans[] = {{21, 37}, {44, 52}, {55, 56}, {59, 63}, {66, 66}, {69, 69}, {72, 86}};
    for (const auto& [low, high] : spans)
        for (int code = low; code <= high; ++code)
            codes.push_back(code);
    return codes;
}

class ExportTest : public CliTest {};

// Exact key sets per kind, so any key the export adds or drops fails here. The array lengths
// pinned are 17 consumables, 174 officers with 10 stats each, 150 units with 5 levels each, 3
// endings and 50 treasures.
TEST_F(ExportTest, KeysAndArrayLengthsFollowTheContract)
{
    const QJsonObject slot = Export(QStringLiteral("SV00D.E5S"));
    EXPECT_EQ(KeysOf(slot),
              Keys({"kind", "size", "displayLevel", "battlePhase", "location1", "location2", "historicalPercent",
                    "money", "deployableUnits", "warehouse", "consumables", "officers"}));
    EXPECT_EQ(slot["kind"].toString(), QStringLiteral("slot"));
    EXPECT_EQ(slot["consumables"].toArray().size(), 17);
    const QJsonArray officers = slot["officers"].toArray();
    ASSERT_EQ(officers.size(), 174);
    const QJsonObject officer = officers[0].toObject();
    EXPECT_EQ(KeysOf(officer), Keys({"index", "name", "level", "exp", "hp", "mp", "unitClass", "stats", "weapon",
                                     "armour", "accessory"}));
    EXPECT_EQ(officer["stats"].toArray().size(), 10);
    for (const char* slotName : {"weapon", "armour", "accessory"})
        EXPECT_EQ(KeysOf(officer[QLatin1StringView(slotName)].toObject()), Keys({"code", "level", "exp"})) << slotName;
    // Stops before indexing element 0 of an empty warehouse array.
    ASSERT_FALSE(slot["warehouse"].toArray().isEmpty());
    EXPECT_EQ(KeysOf(slot["warehouse"].toArray()[0].toObject()), Keys({"slot", "code", "name", "level", "exp"}));

    const QJsonObject battle = Export(QStringLiteral("SV02S.E5S"));
    EXPECT_EQ(KeysOf(battle),
              Keys({"kind", "size", "currentTurn", "turnIndex", "turnLimit", "season", "weather", "units"}));
    EXPECT_EQ(battle["kind"].toString(), QStringLiteral("battle"));
    const QJsonArray units = battle["units"].toArray();
    ASSERT_EQ(units.size(), 150);
    EXPECT_EQ(KeysOf(units[0].toObject()),
              Keys({"record", "unitId", "hp", "mp", "slot", "actionState", "levels", "status"}));
    EXPECT_EQ(units[0].toObject()["levels"].toArray().size(), 5);

    const QJsonObject common = Export(QStringLiteral("SVCMN.E5S"));
    EXPECT_EQ(KeysOf(common), Keys({"kind", "size", "endings", "treasures"}));
    EXPECT_EQ(common["kind"].toString(), QStringLiteral("common"));
    EXPECT_EQ(common["endings"].toArray().size(), 3);
    ASSERT_EQ(common["treasures"].toArray().size(), 50);
    EXPECT_EQ(KeysOf(common["treasures"].toArray()[0].toObject()), Keys({"code", "name", "found"}));
}

// Every exported slot field is read back from the raw bytes through the layout offsets. A wrong
// offset, width or signedness in export then fails on the exact field and record.
TEST_F(ExportTest, SlotFieldsMatchTheirBytes)
{
    for (const QString& name : kSlotFiles) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = FixtureBytes(name);
        const QJsonObject json = Export(name);
        // "size" is the file's byte count, compared as a 64-bit integer.
        EXPECT_EQ(json["size"].toInteger(), bytes.size());
        EXPECT_EQ(json["displayLevel"].toInt(), U8(bytes, 1));
        EXPECT_EQ(json["battlePhase"].toInt(), U8(bytes, 2));
        EXPECT_EQ(json["money"].toInteger(), I32(bytes, layout::kMoney));
        EXPECT_EQ(json["historicalPercent"].toInt(), U8(bytes, layout::kHistoricalPercent));
        EXPECT_EQ(json["deployableUnits"].toInt(), U8(bytes, layout::kDeployableUnits));
        const QJsonArray consumables = json["consumables"].toArray();
        // Consumables are read as signed bytes. A stored 200 therefore comes out as -56, as
        // SlotSpotValues checks.
        for (int k = 0; k < 17; ++k)
            EXPECT_EQ(consumables[k].toInt(), I8(bytes, layout::kConsumables + k)) << "consumable " << k;

        // The listed warehouse slots: codes below 87, in slot order.
        QJsonArray listed;
        // The warehouse is 200 records of 3 bytes each: code, level, exp. Record i starts at
        // kWarehouse + 3*i, so record 2 starts at kWarehouse + 6. Skipped records leave gaps, so
        // "slot" holds the record index, not the position in the exported array.
        for (int i = 0; i < 200; ++i) {
            const int at = layout::kWarehouse + 3 * i;
            if (U8(bytes, at) < 87)
                listed.append(QJsonObject{
                    {"slot", i}, {"code", U8(bytes, at)}, {"level", U8(bytes, at + 1)}, {"exp", U8(bytes, at + 2)}});
        }
        // The name cannot be derived from the bytes, so it is dropped. The rest must match
        // exactly, including the order of items.
        QJsonArray exported = json["warehouse"].toArray();
        for (qsizetype i = 0; i < exported.size(); ++i) {
            QJsonObject item = exported[i].toObject();
            item.remove(QStringLiteral("name"));
            exported[i] = item;
        }
        EXPECT_EQ(exported, listed);

        const QJsonArray officers = json["officers"].toArray();
        // Officer records as read here: bytes 0–9 are stats, 10–11 are a signed 16-bit hp, 12 is
        // mp, 13 unitClass, 14 level and 15 exp. Three equipment entries of code, level and exp
        // follow at 16, 19 and 22, so the accessory code is at at+22.
        for (int i = 0; i < 174; ++i) {
            const int at = layout::Officer(i);
            const QJsonObject officer = officers[i].toObject();
            // An ASSERT, because an officer out of order would make every following comparison use
            // the wrong record.
            ASSERT_EQ(officer["index"].toInt(), i);
            EXPECT_EQ(officer["level"].toInt(), U8(bytes, at + 14)) << "officer " << i;
            EXPECT_EQ(officer["exp"].toInt(), U8(bytes, at + 15)) << "officer " << i;
            EXPECT_EQ(officer["hp"].toInt(), I16(bytes, at + 10)) << "officer " << i;
            EXPECT_EQ(officer["mp"].toInt(), U8(bytes, at + 12)) << "officer " << i;
            EXPECT_EQ(officer["unitClass"].toInt(), U8(bytes, at + 13)) << "officer " << i;
            const QJsonArray stats = officer["stats"].toArray();
            for (int k = 0; k < 10; ++k)
                EXPECT_EQ(stats[k].toInt(), U8(bytes, at + k)) << "officer " << i << " stat " << k;
            const char* slotNames[] = {"weapon", "armour", "accessory"};
            for (int s = 0; s < 3; ++s) {
                const QJsonObject item = officer[QLatin1StringView(slotNames[s])].toObject();
                EXPECT_EQ(item["code"].toInt(), U8(bytes, at + 16 + 3 * s)) << "officer " << i << " " << slotNames[s];
                EXPECT_EQ(item["level"].toInt(), U8(bytes, at + 17 + 3 * s)) << "officer " << i << " " << slotNames[s];
                EXPECT_EQ(item["exp"].toInt(), U8(bytes, at + 18 + 3 * s)) << "officer " << i << " " << slotNames[s];
            }
        }
    }
}

// These spot values pin what the byte checks cannot: decoded location and item names, and signed
// readings of known values.
TEST_F(ExportTest, SlotSpotValues)
{
    const QJsonObject slot0 = Export(QStringLiteral("SV00D.E5S"));
    // The first location text fills its whole field without a NUL.
    EXPECT_EQ(slot0["location1"].toString(), QStringLiteral("제12장 호로관 전투준비"));
    EXPECT_EQ(slot0["location2"].toString(), QStringLiteral("사수관 앞 평원"));
    EXPECT_EQ(slot0["money"].toInt(), 1234567);
    EXPECT_EQ(slot0["consumables"].toArray()[3].toInt(), -56);   // a stored 200
    const QJsonObject officer0 = slot0["officers"].toArray()[0].toObject();
    EXPECT_EQ(officer0["level"].toInt(), 50);
    EXPECT_EQ(officer0["exp"].toInt(), 255);
    const QJsonArray warehouse = slot0["warehouse"].toArray();
    ASSERT_GE(warehouse.size(), 3);
    // Code 0 is a listed item. The whole object is compared, so the name is checked along with the
    // numbers.
    EXPECT_EQ(warehouse[0].toObject(),
              (QJsonObject{{"slot", 0}, {"code", 0}, {"name", "단검"}, {"level", 3}, {"exp", 255}}));
    EXPECT_EQ(warehouse[1].toObject()["name"].toString(), QStringLiteral("청룡언월도"));
    // The third listed item is record 3, so one of records 1 and 2 holds a code the export skips.
    EXPECT_EQ(warehouse[2].toObject(),
              (QJsonObject{{"slot", 3}, {"code", 82}, {"name", "옥새"}, {"level", 255}, {"exp", 255}}));
    // Every item is searched because the position of code 20's item is not fixed. Its name must
    // keep the trailing blank rather than being trimmed.
    bool trailingBlank = false;
    for (const QJsonValue& item : warehouse)
        trailingBlank |= item.toObject()["name"].toString() == QStringLiteral("철보검 ");
    EXPECT_TRUE(trailingBlank) << "the name of code 20 keeps its trailing blank";

    const QJsonObject slot3 = Export(QStringLiteral("SV03D.E5S"));
    EXPECT_EQ(slot3["location2"].toString(), QStringLiteral("적벽대전 후 형주 평정전"));
    EXPECT_EQ(slot3["battlePhase"].toInt(), 4);
    // Money is signed 32-bit, so SV01D.E5S stores -500.
    EXPECT_EQ(Export(QStringLiteral("SV01D.E5S"))["money"].toInt(), -500);
}

// Unit records as read here: signed 16-bit unitId, hp and mp at 0, 2 and 4. The slot byte is at 6,
// actionState at 15, the five levels at 18–22 and status at 24.
TEST_F(ExportTest, BattleFieldsMatchTheirBytes)
{
    for (const QString& name : kBattleFiles) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = FixtureBytes(name);
        const QJsonObject json = Export(name);
        EXPECT_EQ(json["size"].toInteger(), bytes.size());
        EXPECT_EQ(json["currentTurn"].toInt(), U8(bytes, layout::kCurrentTurn));
        EXPECT_EQ(json["turnIndex"].toInt(), U8(bytes, layout::kTurnIndex));
        EXPECT_EQ(json["turnLimit"].toInt(), U8(bytes, layout::kTurnLimit));
        EXPECT_EQ(json["season"].toInt(), U8(bytes, layout::kSeason));
        EXPECT_EQ(json["weather"].toInt(), U8(bytes, layout::kWeather));
        const QJsonArray units = json["units"].toArray();
        for (int k = 0; k < 150; ++k) {
            const int at = layout::Unit(k);
            const QJsonObject unit = units[k].toObject();
            ASSERT_EQ(unit["record"].toInt(), k);
            EXPECT_EQ(unit["unitId"].toInt(), I16(bytes, at)) << "record " << k;
            EXPECT_EQ(unit["hp"].toInt(), I16(bytes, at + 2)) << "record " << k;
            EXPECT_EQ(unit["mp"].toInt(), I16(bytes, at + 4)) << "record " << k;
            EXPECT_EQ(unit["slot"].toInt(), U8(bytes, at + 6)) << "record " << k;
            EXPECT_EQ(unit["actionState"].toInt(), U8(bytes, at + 15)) << "record " << k;
            EXPECT_EQ(unit["status"].toInt(), U8(bytes, at + 24)) << "record " << k;
            const QJsonArray levels = unit["levels"].toArray();
            for (int l = 0; l < 5; ++l)
                EXPECT_EQ(levels[l].toInt(), U8(bytes, at + 18 + l)) << "record " << k << " level " << l;
        }
    }
    const QJsonObject battle = Export(QStringLiteral("SV02S.E5S"));
    EXPECT_EQ(battle["currentTurn"].toInt(), 25);
    EXPECT_EQ(battle["turnIndex"].toInt(), 24);
    EXPECT_EQ(battle["turnLimit"].toInt(), 25);
    // -1 only appears if unitId is read as signed. An unsigned read of the same bytes would give
    // 65535.
    bool negativeId = false;
    for (const QJsonValue& unit : battle["units"].toArray())
        negativeId |= unit.toObject()["unitId"].toInt() == -1;
    EXPECT_TRUE(negativeId) << "unit ids are signed";
}

// The three endings are bytes 0–2 of the common file, and any non-zero byte reads as true. Each
// treasure's flag byte is found through layout::Treasure of its code.
TEST_F(ExportTest, CommonFieldsMatchTheirBytes)
{
    const QByteArray bytes = FixtureBytes(QStringLiteral("SVCMN.E5S"));
    const QJsonObject json = Export(QStringLiteral("SVCMN.E5S"));
    EXPECT_EQ(json["size"].toInteger(), bytes.size());
    const QJsonArray endings = json["endings"].toArray();
    for (int e = 0; e < 3; ++e) {
        ASSERT_TRUE(endings[e].isBool());
        EXPECT_EQ(endings[e].toBool(), U8(bytes, e) != 0) << "ending " << e;
    }
    const QJsonArray treasures = json["treasures"].toArray();
    const std::vector<int> codes = TreasureCodes();
    ASSERT_EQ(treasures.size(), qsizetype(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const QJsonObject treasure = treasures[qsizetype(i)].toObject();
        EXPECT_EQ(treasure["code"].toInt(), codes[i]);
        ASSERT_TRUE(treasure["found"].isBool());
        EXPECT_EQ(treasure["found"].toBool(), U8(bytes, layout::Treasure(codes[i])) != 0) << "code " << codes[i];
    }
    EXPECT_EQ(treasures[0].toObject()["name"].toString(), QStringLiteral("자웅일대검"));
    EXPECT_EQ(treasures[49].toObject()["name"].toString(), QStringLiteral("백호보옥"));
    // Code 25 is stored as 2 and sits at index 4 of the export order. It must read as found, so
    // the test is non-zero, not equality with 1.
    ASSERT_EQ(U8(bytes, layout::Treasure(25)), 2);
    EXPECT_TRUE(treasures[4].toObject()["found"].toBool()) << "a flag byte of 2 reads as found";
}

// The kind comes from the file name in any letter case and any folder. A name that tells no kind
// is a usage error (exit 2) unless --kind supplies one. A --kind that contradicts the name, or is
// not a known kind, is also exit 2. A name that is fine but whose file is missing gives exit 1.
TEST_F(ExportTest, KindComesFromTheNameOrFromKindOption)
{
    const QByteArray battle = FixtureBytes(QStringLiteral("SV02S.E5S"));
    ASSERT_TRUE(WriteDisk(QStringLiteral("sv02s.e5s.copy"), battle));
    ASSERT_TRUE(WriteDisk(QStringLiteral("lower_sv02s.e5s"), battle));
    // The subfolder shows that only the last path component is matched.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(WriteDisk(QStringLiteral("sub/sv07d.e5s"), FixtureBytes(QStringLiteral("SV00D.E5S"))));
    struct Case {
        QStringList arguments;
        int exitCode;
        QString kind;   // of the JSON, when exported
    };
    const Case cases[] = {
        {{"SV02S.E5S"}, 0, "battle"},
        {{"sub/sv07d.e5s"}, 0, "slot"},   // any letter case, in any folder
        {{"lower_sv02s.e5s"}, 2, {}},     // not a save file's name
        {{"sv02s.e5s.copy"}, 2, {}},
        {{"sv02s.e5s.copy", "--kind", "battle"}, 0, "battle"},
        {{"SV02D.E5S", "--kind", "slot"}, 0, "slot"},   // --kind agreeing with the name
        {{"SV02D.E5S", "--kind", "common"}, 2, {}},     // --kind contradicting the name
        {{"SV02S.E5S", "--kind", "slot"}, 2, {}},
        {{"SV02S.E5S", "--kind", "dragon"}, 2, {}},
        {{"SV10D.E5S"}, 2, {}},       // there is no slot 10
        {{"SV00D.E5S.bak"}, 1, {}},   // a backup's name tells its kind; this one is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult result = Run(QStringList{QStringLiteral("export")} + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // Only successful runs are parsed. Failed runs must print nothing on standard output, not
        // even partial JSON.
        if (c.exitCode == 0)
            EXPECT_EQ(QJsonDocument::fromJson(result.out).object()["kind"].toString(), c.kind);
        else
            EXPECT_TRUE(result.out.isEmpty());
    }
}

// A backup is named after its file, and every command that reads a kind
// from a name reads it from a backup's name alike.
TEST_F(ExportTest, KindComesFromABackupsNameToo)
{
    // The accepted backup suffixes are ".bak" and ".bak.N", in any letter case. ".bak.x",
    // ".bakup", ".bak.bak" and ".old.bak" tell no kind.
    const struct {
        const char* name;
        const char* from;
    } copies[] = {
        {"SV03D.E5S.bak", "SV03D.E5S"},     {"SV02S.E5S.bak.2", "SV02S.E5S"}, {"svcmn.e5s.BAK.10", "SVCMN.E5S"},
        {"SV03D.E5S.bak.x", "SV03D.E5S"},   {"SV03D.E5S.bakup", "SV03D.E5S"}, {"SV03D.E5S.bak.bak", "SV03D.E5S"},
        {"SV03D.E5S.old.bak", "SV03D.E5S"},
    };
    struct Case {
        QStringList arguments;
        QByteArray input;   // standard input
        int exitCode;
        QString kind;   // of the JSON, for an export that works
    };
    // The cases run in order. The diff of SV03D.E5S against its backup comes before the import
    // that changes the backup's money, so the two files are still identical and the diff exits 0.
    // The import of slot JSON into a battle backup is refused.
    const Case cases[] = {
        {{"export", "SV03D.E5S.bak"}, {}, 0, "slot"},
        {{"export", "SV02S.E5S.bak.2"}, {}, 0, "battle"},
        {{"export", "svcmn.e5s.BAK.10"}, {}, 0, "common"},
        {{"export", "SV03D.E5S.bak.x"}, {}, 2, {}},
        {{"export", "SV03D.E5S.bakup"}, {}, 2, {}},
        {{"export", "SV03D.E5S.bak.bak"}, {}, 2, {}},   // a backup of a backup is not made
        {{"export", "SV03D.E5S.old.bak"}, {}, 2, {}},
        {{"export", "SV03D.E5S.bak.x", "--kind", "slot"}, {}, 0, "slot"},
        {{"export", "SV03D.E5S.bak", "--kind", "battle"}, {}, 2, {}},   // contradicts the name
        {{"diff", "SV03D.E5S", "SV03D.E5S.bak"}, {}, 0, {}},
        {{"diff", "SV03D.E5S.bak", "SV02S.E5S.bak.2"}, {}, 2, {}},   // two kinds
        {{"import", "SV03D.E5S.bak", "-"}, R"({"money": 1})", 0, {}},
        {{"import", "SV02S.E5S.bak.2", "-"}, R"({"money": 1})", 2, {}},   // a slot's JSON
        {{"set", "SV02S.E5S.bak.2", "weather=0"}, {}, 0, {}},
        {{"set", "svcmn.e5s.BAK.10", "endings[2]=true"}, {}, 0, {}},
    };
    // All copies are written before any case runs, each from its fixture's bytes.
    for (const auto& copy : copies)
        ASSERT_TRUE(WriteDisk(QString::fromLatin1(copy.name), FixtureBytes(QString::fromLatin1(copy.from))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult result = Run(c.arguments, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // The JSON's kind is only checked for cases that name one. Failed exports, diffs, imports
        // and sets are judged by exit code alone.
        if (!c.kind.isEmpty()) {
            EXPECT_EQ(QJsonDocument::fromJson(result.out).object()["kind"].toString(), c.kind);
        }
    }
    // The edits landed where the name's kind keeps the fields.
    EXPECT_EQ(I32(DiskBytes(QStringLiteral("SV03D.E5S.bak")), layout::kMoney), 1);
    EXPECT_EQ(U8(DiskBytes(QStringLiteral("SV02S.E5S.bak.2")), layout::kWeather), 0);
    // endings[2] is byte 2 of a common file, and true is stored as 1.
    EXPECT_EQ(U8(DiskBytes(QStringLiteral("svcmn.e5s.BAK.10")), 2), 1);
}

// A missing file, a 30-byte file and a missing folder are read failures. They exit 1, not the
// usage code 2, and the error output names the path given.
TEST_F(ExportTest, UnreadableFilesExitWithOne)
{
    const char* names[] = {"SV04D.E5S", "SV09D.E5S", "missing/SVCMN.E5S"};   // missing, 30 bytes, missing folder
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const CliResult result = Run({QStringLiteral("export"), QString::fromLatin1(name)});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(name))) << result.err.toStdString();
    }
}

// No arguments, a missing file, an extra file, an import without a JSON source, an unknown
// command, an unknown option, and --kind on list all exit 2. Each writes only to standard error.
TEST_F(ExportTest, UsageErrorsExitWithTwo)
{
    const QStringList cases[] = {
        {},
        {"export"},
        {"export", "SV00D.E5S", "SV01D.E5S"},
        {"import", "SV00D.E5S"},
        {"frobnicate", "SV00D.E5S"},
        {"export", "SV00D.E5S", "--no-such-option"},
        {"list", "--kind", "slot"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CliResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
    }
}

}   // namespace
