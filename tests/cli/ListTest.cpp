// `list`: the ten slots as the slot chooser lists them, each with its file.
#include "CliTestSupport.h"

#include <QJsonArray>

namespace {

// Splits at newlines and drops the empty piece a final newline leaves, so ten printed rows give
// ten items and empty output gives none.
QStringList Lines(const QByteArray& out)
{
    QStringList lines = QString::fromUtf8(out).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The level and description columns of a free slot's row.
const QString kFree = QStringLiteral("--\t미사용저장데이터");

// Slot n's row: the number the chooser shows (n + 1), then the slot's file
// name, then the rest of the chooser's row.
QString Row(int slot, const QString& rest)
{
    // The number is padded to width 2, so slot 0 gives "No.  1" and slot 9 gives "No. 10". The
    // file name has room for one digit, so slot must be 0 to 9.
    return QStringLiteral("No. %1\tSV0%2D.E5S\t").arg(slot + 1, 2).arg(slot) + rest;
}

class ListTest : public CliTest {
protected:
    // A slot file whose 50-byte header is all the list reads; the rest makes
    // it long enough to be loaded, which a listed save must be.
    static QByteArray SlotHeader(int level, int phase, const QByteArray& text1, const QByteArray& text2)
    {
        // Level goes at byte 1, phase at byte 2 and the two texts at 5 and 27, over zero bytes
        // that end each text.
        QByteArray header(layout::kSlotHead, '\0');
        header[1] = char(level);
        header[2] = char(phase);
        header.replace(5, text1.size(), text1);
        header.replace(27, text2.size(), text2);
        return header;
    }

    static QByteArray BattleFile(int turn)
    {
        // A battle file of zero bytes except its turn.
        QByteArray bytes(layout::kBattleHead, '\0');
        bytes[layout::kCurrentTurn] = char(turn);
        return bytes;
    }

    void RemoveSaveFiles() const
    {
        // Empties the test folder so only the files a test writes are listed.
        QDir dir(m_dir.path());
        for (const QString& name : dir.entryList(QDir::Files))
            ASSERT_TRUE(dir.remove(name));
    }
};

TEST_F(ListTest, DemoFolderIsListedRowByRowWithTabs)
{
    // Slots 4 and 7 have no file, slot 9's file is shorter than a header,
    // slot 5 is in a battle whose file is missing (turn 0).
    const QStringList expected = {
        QStringLiteral("No.  1\tSV00D.E5S\tLv. 35\t제12장 호로관 전투준비    사수관 앞 평원"),
        QStringLiteral("No.  2\tSV01D.E5S\tLv.  8\t제5장 황건적 토벌    영천 부근"),
        QStringLiteral("No.  3\tSV02D.E5S\tLv. 17\t제8장 서주 공방전  -  하비성- (제 25턴)"),
        QStringLiteral("No.  4\tSV03D.E5S\tLv. 42\t제15장 적벽  -  적벽대전 후 형주 평정전- 전투 종료"),
        QStringLiteral("No.  5\tSV04D.E5S\t") + kFree,
        QStringLiteral("No.  6\tSV05D.E5S\tLv. 21\t제9장 관도  -  백마 나루- (제 0턴)"),
        QStringLiteral("No.  7\tSV06D.E5S\tLv. 48\t제20장 한중 공략  -  정군산- (제 3턴)"),
        QStringLiteral("No.  8\tSV07D.E5S\t") + kFree,
        QStringLiteral("No.  9\tSV08D.E5S\tLv.  3\t제3장 낙양    도성 안"),
        QStringLiteral("No. 10\tSV09D.E5S\t") + kFree,
    };
    // Runs from another working directory, so the rows come from the DIR argument and not the
    // current folder.
    const QTemporaryDir elsewhere;
    const CliResult withDir = Run({QStringLiteral("list"), m_dir.path()}, {}, elsewhere.path());
    ASSERT_EQ(withDir.exitCode, 0) << withDir.err.toStdString();
    EXPECT_EQ(Lines(withDir.out), expected);
    EXPECT_TRUE(withDir.err.isEmpty());

    // Without DIR the current directory is listed.
    const CliResult here = Run({QStringLiteral("list")});
    ASSERT_EQ(here.exitCode, 0);
    EXPECT_EQ(here.out, withDir.out);
}

TEST_F(ListTest, DescriptionFollowsTheBattlePhase)
{
    RemoveSaveFiles();
    const QByteArray seoul("\xBC\xAD\xBF\xEF");   // 서울 in CP949
    const QByteArray busan("\xBA\xCE\xBB\xEA");   // 부산
    struct Case {
        int level;
        int phase;
        int battleTurn;   // -1: no battle file
        QString row;
    };
    // Phases 0, 1, 2 and 255 join the texts with four spaces. Phase 3 adds the turn from the
    // slot's S file, or 0 when that file is missing, and phase 4 reports the battle ended whatever
    // turn is stored. The level is padded to width 2, so 255 takes three places.
    const Case cases[] = {
        {5, 0, -1, QStringLiteral("Lv.  5\t서울    부산")},
        {12, 2, -1, QStringLiteral("Lv. 12\t서울    부산")},
        {99, 3, 12, QStringLiteral("Lv. 99\t서울  -  부산- (제 12턴)")},
        {1, 3, -1, QStringLiteral("Lv.  1\t서울  -  부산- (제 0턴)")},
        {7, 4, 9, QStringLiteral("Lv.  7\t서울  -  부산- 전투 종료")},
        {255, 255, -1, QStringLiteral("Lv. 255\t서울    부산")},
        {0, 1, 30, QStringLiteral("Lv.  0\t서울    부산")},
    };
    // Slot n gets case n's header, plus an SV0nS.E5S file when battleTurn is set; slots 7 to 9 get
    // no file and must read free.
    for (int slot = 0; slot < int(std::size(cases)); ++slot) {
        const Case& c = cases[slot];
        ASSERT_TRUE(WriteDisk(QStringLiteral("SV0%1D.E5S").arg(slot), SlotHeader(c.level, c.phase, seoul, busan)));
        if (c.battleTurn >= 0) {
            ASSERT_TRUE(WriteDisk(QStringLiteral("SV0%1S.E5S").arg(slot), BattleFile(c.battleTurn)));
        }
    }
    const CliResult result = Run({QStringLiteral("list")});
    ASSERT_EQ(result.exitCode, 0);
    const QStringList lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 10);
    for (int slot = 0; slot < int(std::size(cases)); ++slot)
        EXPECT_EQ(lines[slot], Row(slot, cases[slot].row)) << "slot " << slot;
    for (int slot = int(std::size(cases)); slot < 10; ++slot)
        EXPECT_EQ(lines[slot], Row(slot, kFree));
}

TEST_F(ListTest, LocationTextsEndAtTheirFirstNul)
{
    RemoveSaveFiles();
    // The bytes after the first text's NUL must not show, so "AB\0CD" lists as AB.
    QByteArray header = SlotHeader(10, 0, QByteArray("AB\0CD", 5), QByteArray("EF"));
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV00D.E5S"), header));
    const CliResult result = Run({QStringLiteral("list")});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(result.out).value(0), Row(0, QStringLiteral("Lv. 10\tAB    EF")));
}

TEST_F(ListTest, FilesThatCannotBeLoadedAreFree)
{
    RemoveSaveFiles();
    // A file of exactly kSlotHead bytes is listed, while shorter, endless or oversized files must
    // read free.
    const QByteArray slot = SlotHeader(20, 0, "A", "B");
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV00D.E5S"), slot));                               // a whole slot file
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV01D.E5S"), slot.left(layout::kSlotHead - 1)));   // one byte short
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV02D.E5S"), slot.left(100)));                     // a header and a bit
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV03D.E5S"), QByteArray()));                       // empty
#ifndef _WIN32   // no /dev/zero, and QFile::link makes a shortcut: SV04D.E5S is missing there, as free
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), PathOf(QStringLiteral("SV04D.E5S"))));   // endless
#endif
    QFile large(PathOf(QStringLiteral("SV05D.E5S")));   // larger than any save
    // One GiB beginning with a valid header, so only its size can make it free.
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.write(slot) == slot.size() && large.resize(1 << 30));
    large.close();
    const CliResult result = Run({QStringLiteral("list")});
    ASSERT_EQ(result.exitCode, 0);
    const QStringList lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], Row(0, QStringLiteral("Lv. 20\tA    B")));
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(lines[slot], Row(slot, kFree)) << slot;
}

// Ten free rows would hide that the folder is not the game's: a folder that
// holds no save file at all is refused, with or without --json.
TEST_F(ListTest, FolderWithoutSaveFilesIsRefused)
{
    RemoveSaveFiles();
    // SV0AD.E5S matches no slot name and saves is a folder, so neither counts as a save file.
    ASSERT_TRUE(WriteDisk(QStringLiteral("SV0AD.E5S"), SlotHeader(20, 0, "A", "B")));   // no slot's name
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("saves")));
    for (const QStringList& extra : {QStringList{}, QStringList{QStringLiteral("--json")}}) {
        const CliResult result = Run(QStringList{QStringLiteral("list"), m_dir.path()} + extra);
        // Exit 1 with nothing on standard output, whether text or JSON was asked for.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(m_dir.path() + QStringLiteral(": no save file of the game here")))
            << result.err.toStdString();
    }
}

// Any one of the game's files makes the folder a game folder, listed whole.
TEST_F(ListTest, FolderWithAnyOneSaveFileListsTenRows)
{
    // The common file, a battle file and the too-short SV09D.E5S each make the folder a game
    // folder. None of them is a loadable slot, so all ten rows are free.
    const QString names[] = {QStringLiteral("SVCMN.E5S"), QStringLiteral("SV06S.E5S"), QStringLiteral("SV09D.E5S")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        RemoveSaveFiles();
        ASSERT_TRUE(WriteDisk(name, FixtureBytes(name)));
        const CliResult result = Run({QStringLiteral("list")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QStringList expected;
        for (int slot = 0; slot < 10; ++slot)
            expected << Row(slot, kFree);
        EXPECT_EQ(Lines(result.out), expected);
    }
}

TEST_F(ListTest, JsonGivesEachRowItsNumberFileAndTexts)
{
    const CliResult result = Run({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    ASSERT_TRUE(json.isArray());
    const QJsonArray rows = json.array();
    ASSERT_EQ(rows.size(), 10);
    struct Case {
        int slot;
        QJsonObject row;
    };
    // Used rows carry their texts as listed, and free rows show "--" as levelText with the free
    // description.
    const Case cases[] = {
        {0,
         {{"number", 1},
          {"file", "SV00D.E5S"},
          {"used", true},
          {"numberText", "No.  1"},
          {"levelText", "Lv. 35"},
          {"description", QStringLiteral("제12장 호로관 전투준비    사수관 앞 평원")}}},
        {2,
         {{"number", 3},
          {"file", "SV02D.E5S"},
          {"used", true},
          {"numberText", "No.  3"},
          {"levelText", "Lv. 17"},
          {"description", QStringLiteral("제8장 서주 공방전  -  하비성- (제 25턴)")}}},
        {4,
         {{"number", 5},
          {"file", "SV04D.E5S"},
          {"used", false},
          {"numberText", "No.  5"},
          {"levelText", "--"},
          {"description", QStringLiteral("미사용저장데이터")}}},
        {9,
         {{"number", 10},
          {"file", "SV09D.E5S"},
          {"used", false},
          {"numberText", "No. 10"},
          {"levelText", "--"},
          {"description", QStringLiteral("미사용저장데이터")}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows.at(c.slot).toObject(), c.row)
            << c.slot << ": " << QJsonDocument(rows.at(c.slot).toObject()).toJson().toStdString();

    // The same rows as the lines, text for text.
    const QStringList lines = Lines(Run({QStringLiteral("list")}).out);
    ASSERT_EQ(lines.size(), 10);
    // Each text line must be its row's four texts joined by tabs, so the two outputs cannot drift
    // apart.
    for (int slot = 0; slot < 10; ++slot) {
        const QJsonObject row = rows.at(slot).toObject();
        EXPECT_EQ(lines[slot], QStringList({row["numberText"].toString(), row["file"].toString(),
                                            row["levelText"].toString(), row["description"].toString()})
                                   .join(u'\t'));
    }
}

TEST_F(ListTest, ReadOnlySlotFileIsListedByItsContent)
{
    // Owner read only, since listing needs only to read the slot file.
    ASSERT_TRUE(QFile::setPermissions(PathOf(QStringLiteral("SV00D.E5S")), QFile::ReadOwner));
    const CliResult result = Run({QStringLiteral("list")});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(result.out).value(0), Row(0, QStringLiteral("Lv. 35\t제12장 호로관 전투준비    사수관 앞 평원")));
}

TEST_F(ListTest, BadFolderOrArguments)
{
    // A missing folder is a runtime failure with exit 1 and a message naming it. A second DIR is a
    // usage error with exit 2, and neither prints to standard output.
    const CliResult missing = Run({QStringLiteral("list"), PathOf(QStringLiteral("no-such-folder"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("no-such-folder"))) << missing.err.toStdString();

    const CliResult extra = Run({QStringLiteral("list"), m_dir.path(), m_dir.path()});
    EXPECT_EQ(extra.exitCode, 2);
    EXPECT_TRUE(extra.out.isEmpty());
}

}   // namespace
