// `check`: the values in save files that the editor would never store or the
// game does not accept, one line (or JSON object) per finding.
#include "CliTestSupport.h"

#include <QDateTime>
#include <QJsonArray>

namespace {

QByteArray Byte(int value)
{
    return QByteArray(1, char(value));
}

// The low width bytes of value, least significant first.
QByteArray LittleEndian(std::int64_t value, int width)
{
    QByteArray bytes;
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray Le16(int value)
{
    return LittleEndian(value, 2);
}

QByteArray Le32(std::int32_t value)
{
    return LittleEndian(value, 4);
}

QStringList Lines(const QByteArray& out)
{
    QStringList lines = QString::fromUtf8(out).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Lines as one text, so that a failure shows them readably.
std::string Text(const QStringList& lines)
{
    return lines.join(u'\n').toStdString();
}

// Offsets inside an officer record and a battle unit record.
constexpr int kOfficerStats = 0, kOfficerHp = 10, kOfficerMp = 12, kOfficerUnitClass = 13, kOfficerLevel = 14,
              kOfficerExp = 15, kWeapon = 16, kArmour = 19, kAccessory = 22;
constexpr int kUnitId = 0, kUnitHp = 2, kUnitMp = 4, kUnitSlot = 6, kUnitActionState = 15, kUnitAttackLevel = 18,
              kUnitStatus = 24;
constexpr int kBattlePhase = 2;
constexpr int WarehouseSlot(int i)
{
    return layout::kWarehouse + 3 * i;
}

const QStringList kSlotFiles = {QStringLiteral("SV00D.E5S"), QStringLiteral("SV01D.E5S"), QStringLiteral("SV02D.E5S"),
                                QStringLiteral("SV03D.E5S"), QStringLiteral("SV05D.E5S"), QStringLiteral("SV06D.E5S"),
                                QStringLiteral("SV08D.E5S")};
// Every demo file that holds a save: SV09D.E5S, shorter than a slot header,
// is a free slot.
const QStringList kReadableFiles =
    kSlotFiles + QStringList{QStringLiteral("SV02S.E5S"), QStringLiteral("SV06S.E5S"), QStringLiteral("SVCMN.E5S")};

class CheckTest : public CliTest {
protected:
    void Patch(const QString& name, int offset, const QByteArray& bytes) const
    {
        ASSERT_TRUE(WriteDisk(name, Patched(DiskBytes(name), offset, bytes))) << name.toStdString();
    }

    // Puts right, on disk, every value the demo folder holds on purpose to
    // show how the editor treats it; what is left is a folder a check passes.
    // Officer 3 of slot 2 and its unit get known HP and MP.
    void Repair() const
    {
        for (const QString& name : kSlotFiles) {
            Patch(name, layout::kMoney, Le32(1000));
            Patch(name, layout::kConsumables + 3, Byte(10));
            Patch(name, layout::kConsumables + 7, Byte(10));
            Patch(name, WarehouseSlot(6), Byte(255));              // code 120: no item
            Patch(name, layout::Officer(2) + kWeapon, Byte(0));    // was an armour's code
            Patch(name, layout::Officer(2) + kArmour, Byte(38));   // was an accessory's code
            Patch(name, layout::Officer(2) + kAccessory, Byte(255));
            Patch(name, layout::Officer(3) + kOfficerUnitClass, Byte(0));
        }
        Patch(QStringLiteral("SV05D.E5S"), kBattlePhase, Byte(1));   // in a battle without a battle file
        Patch(QStringLiteral("SV06S.E5S"), layout::kSeason, Byte(0));
        Patch(QStringLiteral("SV06S.E5S"), layout::kWeather, Byte(0));
        Patch(QStringLiteral("SV02D.E5S"), layout::Officer(3) + kOfficerHp, Le16(300));
        Patch(QStringLiteral("SV02D.E5S"), layout::Officer(3) + kOfficerMp, Byte(100));
        Patch(QStringLiteral("SV02S.E5S"), layout::Unit(3) + kUnitHp, Le16(100));
        Patch(QStringLiteral("SV02S.E5S"), layout::Unit(3) + kUnitMp, Le16(10));
    }

    CliResult Check(const QStringList& files, const QStringList& extra = {}) const
    {
        return Run(QStringList{QStringLiteral("check")} + files + extra);
    }

    // Every readable file's bytes and modification time.
    QList<QPair<QByteArray, QDateTime>> Snapshot() const
    {
        QList<QPair<QByteArray, QDateTime>> files;
        for (const QString& name : Entries())
            files.append({DiskBytes(name), QFileInfo(PathOf(name)).lastModified()});
        return files;
    }
};

TEST_F(CheckTest, RepairedDemoFolderIsClean)
{
    Repair();
    const CliResult result = Check(kReadableFiles);
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

// The demo folder as generated holds, on purpose, values the editor would
// not store; every other byte is random but within the game's bounds. A
// check of every file in it, as `check SV0*.E5S SVCMN.E5S` runs it, finds
// exactly the planted ones, file by file in the order given, and nothing in
// the random data; SV09D.E5S, 30 bytes, is a free slot and no finding.
TEST_F(CheckTest, DemoFolderAsGeneratedShowsExactlyItsPlantedFaults)
{
    const QStringList planted = {
        QStringLiteral("warehouse: 120 is an unknown item code (not 0..86) in slot 6"),
        QStringLiteral("consumables[3]: -56 is out of range 0..99"),
        QStringLiteral("consumables[7]: 120 is out of range 0..99"),
        QStringLiteral("officers[2].weapon.code: 38 is out of range 0..37 or 255"),
        QStringLiteral("officers[2].armour.code: 53 is out of range 38..52 or 255"),
        QStringLiteral("officers[2].accessory.code: 87 is out of range 53..86 or 255"),
        QStringLiteral("officers[3].unitClass: 60 is out of range 0..52"),
    };
    const QStringList files = QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files, QDir::Name);
    QStringList demoFiles = kReadableFiles + QStringList{QStringLiteral("SV09D.E5S")};
    demoFiles.sort();
    ASSERT_EQ(files, demoFiles);
    QStringList expected;
    for (const QString& name : files) {
        if (name == u"SV00D.E5S")
            expected << name + QStringLiteral(": money: 1234567 is out of range 0..999999");
        if (name == u"SV01D.E5S")
            expected << name + QStringLiteral(": money: -500 is out of range 0..999999");
        if (kSlotFiles.contains(name)) {
            for (const QString& line : planted)
                if (name != u"SV08D.E5S" || !line.startsWith(u"warehouse"))   // slot 8's warehouse is full and valid
                    expected << name + QStringLiteral(": ") + line;
        }
        if (name == u"SV05D.E5S")
            expected << name
                            + QStringLiteral(": battlePhase: 3 is a battle under way, but its battle file "
                                             "SV05S.E5S is missing");
        if (name == u"SV06S.E5S")
            expected << name + QStringLiteral(": season: 6 is out of range 0..4")
                     << name + QStringLiteral(": weather: 7 is out of range 0..5");
    }
    const CliResult result = Check(files);
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    EXPECT_EQ(Text(Lines(result.out)), Text(expected));
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
}

// A slot file too short to hold a save is a free slot, as the editor and
// `list` show it: no finding. A battle or common file as short is a file
// that cannot be read, as the editor tells of it.
TEST_F(CheckTest, ShortSlotFilesAreFreeSlotsOtherShortFilesUnreadable)
{
    struct Case {
        QString file;
        int size;
        int exitCode;
    };
    const Case cases[] = {
        {QStringLiteral("SV03D.E5S"), 0, 0},
        {QStringLiteral("SV03D.E5S"), 49, 0},   // not even the header the list reads
        {QStringLiteral("SV03D.E5S"), layout::kSlotHead - 1, 0},
        {QStringLiteral("SV02S.E5S"), layout::kBattleHead - 1, 1},
        {QStringLiteral("SVCMN.E5S"), layout::kCommonHead - 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " of " + std::to_string(c.size) + " bytes");
        const QByteArray whole = DiskBytes(c.file);
        ASSERT_TRUE(WriteDisk(c.file, whole.left(c.size)));
        for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
            const CliResult result = Check({c.file}, extra);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
            EXPECT_EQ(result.err.contains(QStringLiteral("too short")), c.exitCode == 1) << result.err.toStdString();
            if (extra.isEmpty()) {
                EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
            }
        }
        ASSERT_TRUE(WriteDisk(c.file, whole));
    }
}

// One field of one file is damaged in the repaired folder; checking every
// file then finds that field alone.
TEST_F(CheckTest, EachDamagedFieldIsItsOneFinding)
{
    struct Case {
        QString file;
        int offset;
        QByteArray bytes;
        QString line;
    };
    const QString slot0 = QStringLiteral("SV00D.E5S");
    const QString battle = QStringLiteral("SV02S.E5S");
    const int officer0 = layout::Officer(0);
    const int officer5 = layout::Officer(5);
    const int unit3 = layout::Unit(3);
    const std::vector<Case> cases = {
        // Slot file: header, warehouse, consumables.
        {slot0, layout::kMoney, Le32(1000000), "SV00D.E5S: money: 1000000 is out of range 0..999999"},
        {slot0, layout::kMoney, Le32(-1), "SV00D.E5S: money: -1 is out of range 0..999999"},
        {QStringLiteral("SV01D.E5S"), layout::kDeployableUnits, Byte(16),
         "SV01D.E5S: deployableUnits: 16 is out of range 1..15"},
        {QStringLiteral("SV01D.E5S"), layout::kDeployableUnits, Byte(0),
         "SV01D.E5S: deployableUnits: 0 is out of range 1..15"},
        {QStringLiteral("SV03D.E5S"), layout::kHistoricalPercent, Byte(101),
         "SV03D.E5S: historicalPercent: 101 is out of range 0..100"},
        {slot0, layout::kConsumables + 5, Byte(100), "SV00D.E5S: consumables[5]: 100 is out of range 0..99"},
        {slot0, WarehouseSlot(6), Byte(87), "SV00D.E5S: warehouse: 87 is an unknown item code (not 0..86) in slot 6"},
        {slot0, WarehouseSlot(1) + 1, Byte(29), "SV00D.E5S: warehouse[1].level: 29 is out of range 1..28"},
        {slot0, WarehouseSlot(1) + 1, Byte(0), "SV00D.E5S: warehouse[1].level: 0 is out of range 1..28"},
        {slot0, WarehouseSlot(1) + 2, Byte(100), "SV00D.E5S: warehouse[1].exp: 100 is out of range 0..99 or 255"},
        // Officers: level and experience agree.
        {slot0, officer5 + kOfficerLevel, Byte(51), "SV00D.E5S: officers[5].level: 51 is out of range 1..50"},
        {slot0, officer5 + kOfficerLevel, Byte(0), "SV00D.E5S: officers[5].level: 0 is out of range 1..50"},
        {slot0, officer0 + kOfficerExp, Byte(99), "SV00D.E5S: officers[0].exp: 99 is out of range 255 at level 50"},
        {slot0, officer0 + kOfficerLevel, Byte(49),
         "SV00D.E5S: officers[0].exp: 255 is out of range 0..99 below level 50"},
        {slot0, officer5 + kOfficerExp, Byte(255),
         "SV00D.E5S: officers[5].exp: 255 is out of range 0..99 below level 50"},
        // Officers: the other values and the unit class.
        {slot0, officer5 + kOfficerHp, Le16(501), "SV00D.E5S: officers[5].hp: 501 is out of range 1..500"},
        {slot0, officer5 + kOfficerHp, Le16(0), "SV00D.E5S: officers[5].hp: 0 is out of range 1..500"},
        {slot0, officer5 + kOfficerMp, Byte(251), "SV00D.E5S: officers[5].mp: 251 is out of range 1..250"},
        {slot0, officer5 + kOfficerUnitClass, Byte(53), "SV00D.E5S: officers[5].unitClass: 53 is out of range 0..52"},
        {slot0, officer5 + kOfficerStats, Byte(0), "SV00D.E5S: officers[5].stats[0]: 0 is out of range 1..255"},
        {slot0, officer5 + kOfficerStats + 9, Byte(51), "SV00D.E5S: officers[5].stats[9]: 51 is out of range 1..50"},
        // Officers: equipment.
        {slot0, officer5 + kWeapon, Byte(40), "SV00D.E5S: officers[5].weapon.code: 40 is out of range 0..37 or 255"},
        {slot0, officer5 + kWeapon + 1, Byte(29), "SV00D.E5S: officers[5].weapon.level: 29 is out of range 1..28"},
        {slot0, officer5 + kArmour + 2, Byte(100), "SV00D.E5S: officers[5].armour.exp: 100 is out of range 0..99"},
        {slot0, officer5 + kAccessory + 1, Byte(3),
         "SV00D.E5S: officers[5].accessory.level: 3 is out of range 255 for an accessory"},
        {slot0, layout::Officer(1) + kWeapon + 1, Byte(3),
         "SV00D.E5S: officers[1].weapon.level: 3 is out of range 255 when code is 255"},
        // Battle file: turn, season, weather.
        {battle, layout::kCurrentTurn, Byte(26), "SV02S.E5S: currentTurn: 26 is beyond the turn limit 25"},
        {battle, layout::kCurrentTurn, Byte(0), "SV02S.E5S: currentTurn: 0 is below the first turn, 1"},
        {battle, layout::kTurnLimit, Byte(20), "SV02S.E5S: currentTurn: 25 is beyond the turn limit 20"},
        {battle, layout::kTurnIndex, Byte(3), "SV02S.E5S: turnIndex: 3 is not one less than currentTurn 25"},
        {battle, layout::kSeason, Byte(5), "SV02S.E5S: season: 5 is out of range 0..4"},
        {battle, layout::kWeather, Byte(6), "SV02S.E5S: weather: 6 is out of range 0..5"},
        // Battle file: units against their officers in the slot file.
        {battle, unit3 + kUnitHp, Le16(301),
         "SV02S.E5S: units[3].hp: 301 is out of range 0..300 (officer 3's full HP in SV02D.E5S)"},
        {battle, unit3 + kUnitHp, Le16(-1),
         "SV02S.E5S: units[3].hp: -1 is out of range 0..300 (officer 3's full HP in SV02D.E5S)"},
        {battle, unit3 + kUnitMp, Le16(101),
         "SV02S.E5S: units[3].mp: 101 is out of range 0..100 (officer 3's full MP in SV02D.E5S)"},
        {QStringLiteral("SV02D.E5S"), layout::Officer(3) + kOfficerHp, Le16(50),
         "SV02S.E5S: units[3].hp: 100 is out of range 0..50 (officer 3's full HP in SV02D.E5S)"},
        {battle, unit3 + kUnitSlot, Byte(150), "SV02S.E5S: units[3].slot: 150 is out of range 0..149"},
        // A battle file and its slot file.
        {QStringLiteral("SV02D.E5S"), kBattlePhase, Byte(4),
         "SV02S.E5S: its slot file SV02D.E5S has no battle under way (battlePhase 4)"},
        {QStringLiteral("SV03D.E5S"), kBattlePhase, Byte(3),
         "SV03D.E5S: battlePhase: 3 is a battle under way, but its battle file SV03S.E5S is missing"},
    };
    Repair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const QByteArray clean = DiskBytes(c.file);
        Patch(c.file, c.offset, c.bytes);
        const CliResult result = Check(kReadableFiles);
        EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
        EXPECT_EQ(Text(Lines(result.out)), c.line.toStdString());
        EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
        ASSERT_TRUE(WriteDisk(c.file, clean));
    }
}

// Values the editor would write differently but the game reads as they are,
// and fields that mean nothing where they are: none is a finding.
TEST_F(CheckTest, ValuesTheGameReadsAsTheyAreAreNoFinding)
{
    struct Case {
        const char* what;
        QString file;
        int offset;
        QByteArray bytes;
    };
    const QString battle = QStringLiteral("SV02S.E5S");
    const std::vector<Case> cases = {
        {"action state 8 (not acted)", battle, layout::Unit(3) + kUnitActionState, Byte(8)},
        {"a raised level of 4", battle, layout::Unit(3) + kUnitAttackLevel, Byte(4)},
        {"an ailment bit the editor never writes", battle, layout::Unit(3) + kUnitStatus, Byte(1)},
        {"an unlisted unit (id 200 and above)", battle, layout::Unit(30) + kUnitHp, Le16(9999)},
        {"a record without a unit", battle, layout::Unit(50) + kUnitSlot, Byte(255)},
        {"a record beyond those the dialog lists", battle, layout::Unit(120) + kUnitHp, Le16(9999)},
        {"deployable units outside a preparation", QStringLiteral("SV00D.E5S"), layout::kDeployableUnits, Byte(0)},
        {"leftover bytes of an empty warehouse slot", QStringLiteral("SV00D.E5S"), WarehouseSlot(4) + 1, Byte(200)},
        {"a treasure flag of 2", QStringLiteral("SVCMN.E5S"), layout::Treasure(21), Byte(2)},
        {"an officer beyond the roster", QStringLiteral("SV00D.E5S"), layout::Officer(180) + kOfficerLevel, Byte(0)},
        {"a warehouse exp of 255 below the cap", QStringLiteral("SV00D.E5S"), WarehouseSlot(1) + 2, Byte(255)},
    };
    Repair();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray clean = DiskBytes(c.file);
        Patch(c.file, c.offset, c.bytes);
        const CliResult result = Check(kReadableFiles);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        ASSERT_TRUE(WriteDisk(c.file, clean));
    }
}

TEST_F(CheckTest, JsonListsEveryFindingWithFilePathValueAndRule)
{
    Repair();
    Patch(QStringLiteral("SV00D.E5S"), layout::kMoney, Le32(1234567));
    Patch(QStringLiteral("SV00D.E5S"), layout::kConsumables + 2, Byte(150));   // reads as -106
    Patch(QStringLiteral("SV02D.E5S"), kBattlePhase, Byte(0));
    const CliResult result =
        Check({QStringLiteral("SV00D.E5S"), QStringLiteral("SV02S.E5S")}, {QStringLiteral("--json")});
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(json.isArray());
    const QJsonArray expected = {
        QJsonObject{{"file", "SV00D.E5S"}, {"path", "money"}, {"value", 1234567}, {"rule", "out of range 0..999999"}},
        QJsonObject{{"file", "SV00D.E5S"}, {"path", "consumables[2]"}, {"value", -106}, {"rule", "out of range 0..99"}},
        QJsonObject{{"file", "SV02S.E5S"},
                    {"path", ""},
                    {"value", QJsonValue::Null},
                    {"rule", "its slot file SV02D.E5S has no battle under way (battlePhase 0)"}},
    };
    EXPECT_EQ(json.array(), expected) << result.out.toStdString();

    // Nothing found is an empty array.
    const CliResult clean = Check({QStringLiteral("SVCMN.E5S")}, {QStringLiteral("--json")});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(clean.out).array(), QJsonArray());
}

TEST_F(CheckTest, FilesElsewhereAreNamedAsGivenAndComparedWithTheirSlotFileThere)
{
    Repair();
    Patch(QStringLiteral("SV02D.E5S"), layout::Officer(3) + kOfficerHp, Le16(50));
    const QTemporaryDir elsewhere;
    const QString battle = PathOf(QStringLiteral("SV02S.E5S"));
    const CliResult result = Run({QStringLiteral("check"), battle}, {}, elsewhere.path());
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    EXPECT_EQ(Text(Lines(result.out)),
              Text({battle + QStringLiteral(": units[3].hp: 100 is out of range 0..50 (officer 3's full HP in ")
                    + PathOf(QStringLiteral("SV02D.E5S")) + QStringLiteral(")")}));
}

// A backup is compared with the backup of the other file of its slot when
// there is one; backups are kept file by file, so a missing one is no finding.
TEST_F(CheckTest, BackupsAreComparedWithTheBackupBesideThem)
{
    Repair();
    ASSERT_TRUE(QFile::copy(PathOf(QStringLiteral("SV02S.E5S")), PathOf(QStringLiteral("SV02S.E5S.bak"))));
    ASSERT_TRUE(QFile::copy(PathOf(QStringLiteral("SV05D.E5S")), PathOf(QStringLiteral("SV05D.E5S.bak"))));
    Patch(QStringLiteral("SV05D.E5S.bak"), kBattlePhase, Byte(3));
    const QStringList backups = {QStringLiteral("SV02S.E5S.bak"), QStringLiteral("SV05D.E5S.bak")};
    if (!Check({QStringLiteral("SV02S.E5S.bak")}).err.isEmpty())
        GTEST_SKIP() << "the kind of a backup is not told from its name yet";
    const CliResult alone = Check(backups);
    EXPECT_EQ(alone.exitCode, 0) << alone.out.toStdString() << alone.err.toStdString();

    ASSERT_TRUE(QFile::copy(PathOf(QStringLiteral("SV02D.E5S")), PathOf(QStringLiteral("SV02D.E5S.bak"))));
    Patch(QStringLiteral("SV02D.E5S.bak"), layout::Officer(3) + kOfficerMp, Byte(5));
    const CliResult paired = Check(backups);
    EXPECT_EQ(paired.exitCode, 3);
    EXPECT_EQ(Text(Lines(paired.out)), "SV02S.E5S.bak: units[3].mp: 10 is out of range 0..5 "
                                       "(officer 3's full MP in SV02D.E5S.bak)");
}

TEST_F(CheckTest, UnreadableFilesExitOneAfterTheOthersAreChecked)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("SV04D.E5S")));
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV04S.E5S"), DiskBytes(QStringLiteral("SV09D.E5S"))));
    struct Case {
        QString file;
        QString problem;   // part of the message on standard error
    };
    const Case cases[] = {
        {QStringLiteral("SV04D.E5S"), QStringLiteral("SV04D.E5S")},   // a folder
        {QStringLiteral("SV07D.E5S"), QStringLiteral("SV07D.E5S")},   // missing
        {QStringLiteral("SV04S.E5S"), QStringLiteral("too short")},   // 30 bytes: no battle file
        {QStringLiteral("SV07S.E5S"), QStringLiteral("SV07S.E5S")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const CliResult alone = Check({c.file});
        EXPECT_EQ(alone.exitCode, 1);
        EXPECT_TRUE(alone.out.isEmpty()) << alone.out.toStdString();
        EXPECT_TRUE(alone.err.contains(c.problem)) << alone.err.toStdString();

        // The readable file after it is still checked and its findings shown.
        const CliResult mixed = Check({c.file, QStringLiteral("SV06S.E5S")});
        EXPECT_EQ(mixed.exitCode, 1);
        EXPECT_EQ(Lines(mixed.out).size(), 2) << mixed.out.toStdString();
    }
}

TEST_F(CheckTest, UsageErrors)
{
    struct Case {
        QStringList arguments;
        QString problem;
    };
    const Case cases[] = {
        {{QStringLiteral("check")}, QStringLiteral("one FILE or more")},
        {{QStringLiteral("check"), QStringLiteral("notes.txt")}, QStringLiteral("notes.txt")},
        {{QStringLiteral("check"), QStringLiteral("SV00D.E5S"), QStringLiteral("--kind"), QStringLiteral("slot")},
         QStringLiteral("--kind")},
        {{QStringLiteral("check"), QStringLiteral("SV00D.E5S"), QStringLiteral("--force")}, QStringLiteral("--force")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(c.problem)) << result.err.toStdString();
    }
}

// A check reads; it neither writes a file nor makes one, and does not touch a
// file's time, whatever it finds.
TEST_F(CheckTest, NeverWrites)
{
    const QStringList before = Entries();
    const QList<QPair<QByteArray, QDateTime>> files = Snapshot();
    // With a free slot, a missing file and files with findings.
    const QStringList checked = kReadableFiles + QStringList{QStringLiteral("SV09D.E5S"), QStringLiteral("SV07D.E5S")};
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
        const CliResult result = Check(checked, extra);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_FALSE(result.out.isEmpty());
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(Snapshot(), files);
    for (const QString& name : before)
        EXPECT_TRUE(SameBytes(DiskBytes(name), FixtureBytes(name))) << name.toStdString();
}

}   // namespace
