// The history in talvenor-backups/ through the real tool: every state a run
// replaced is kept, `backups` lists them, `restore --from` and `diff FILE@N`
// take them back, and past the limit the oldest go but never the first.
#include <QJsonArray>

#include <vector>

#include "CliTestSupport.h"

namespace {

// Resolved through PathOf, the same folder that the tool keeps states in; HistoryNames lists it,
// and the link test plants a link under this name.
const QString kHistory = QStringLiteral("talvenor-backups");

// Helpers over CliTest. SetMoney makes one kept state per call, Backups and Numbers read the
// tool's JSON listing, and HistoryNames snapshots the history folder so that a case can prove
// nothing was added or removed.
class BackupHistoryTest : public CliTest {
protected:
    CliResult SetMoney(const QString& file, int money) const
    {
        // Builds the import text from the number, e.g. 1003 gives {"money": 1003}, so each call
        // changes exactly one field.
        return Import(file, QStringLiteral(R"({"money": %1})").arg(money).toUtf8());
    }

    QJsonObject Backups(const QString& file) const
    {
        // A failed run or bad JSON is recorded by the EXPECTs below, but the object is still
        // returned, possibly empty, so callers then see no states.
        const CliResult result = Run({QStringLiteral("backups"), file, QStringLiteral("--json")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(result.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << result.out.toStdString();
        return json.object();
    }

    // The numbers listed, newest first, as `backups --json` gives them.
    std::vector<int> Numbers(const QString& file) const
    {
        std::vector<int> numbers;
        for (const QJsonValue& state : Backups(file)[QStringLiteral("states")].toArray())
            numbers.push_back(state[QStringLiteral("number")].toInt());
        return numbers;
    }

    QStringList HistoryNames() const
    {
        // Hidden and system entries are included and sorted by name, so comparing two snapshots
        // catches any entry written into the history.
        return QDir(PathOf(kHistory)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                QDir::Name);
    }
};

// The player's trial and error: two imports, then back to the very first
// state; and that restore undone again by another.
TEST_F(BackupHistoryTest, RestoreFromFirstGivesBackTheOriginalAfterTwoRuns)
{
    // One case for each kind of save file (the D, S and common files), each with two different
    // edits so that both imports really write.
    struct Case {
        const char* file;
        QByteArray first;
        QByteArray second;
    };
    const Case cases[] = {
        {"SV02D.E5S", R"({"money": 111})", R"({"money": 222})"},
        {"SV02S.E5S", R"({"weather": 2})", R"({"weather": 1})"},
        {"SVCMN.E5S", R"({"endings": [true, true, true]})", R"({"endings": [false, true, false]})"},
    };
    for (const Case& c : cases) {
        const QString file = QString::fromLatin1(c.file);
        SCOPED_TRACE(c.file);
        const QByteArray original = DiskBytes(file);
        ASSERT_EQ(Import(file, c.first).exitCode, 0);
        ASSERT_EQ(Import(file, c.second).exitCode, 0);
        const QByteArray edited = DiskBytes(file);
        ASSERT_NE(edited, original);
        // The first import replaced the original, kept as state 1; the second replaced the first
        // edit, kept as state 2; newest first gives {2, 1}.
        EXPECT_EQ(Numbers(file), (std::vector<int>{2, 1}));

        // The twice-edited content that this restore replaces is itself kept, so the history grows
        // to three states rather than losing the edit.
        const CliResult restored = Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("first")});
        EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(file), original));
        EXPECT_TRUE(restored.out.contains("kept as state 3")) << restored.out.toStdString();
        EXPECT_EQ(Numbers(file), (std::vector<int>{3, 2, 1}));

        // The restore is itself kept, as state 3: putting it back undoes it.
        const CliResult undone = Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("3")});
        EXPECT_EQ(undone.exitCode, 0) << undone.err.toStdString();
        EXPECT_TRUE(SameBytes(DiskBytes(file), edited));
        EXPECT_EQ(Numbers(file), (std::vector<int>{4, 3, 2, 1}));
        // Restoring what the file already holds writes nothing.
        const QStringList before = HistoryNames();
        EXPECT_EQ(Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("3")}).exitCode, 0);
        EXPECT_EQ(HistoryNames(), before);
    }
}

// 23 runs: the first state and the 20 newest stay; the listing, the diff and
// the restore all agree on the numbers.
TEST_F(BackupHistoryTest, PastTwentyStatesTheOldestGoButTheFirstStays)
{
    const QString file = QStringLiteral("SV03D.E5S");
    const QByteArray original = DiskBytes(file);
    const int originalMoney = I32(original, layout::kMoney);
    constexpr int kRuns = 23;
    // Run r writes 1000 + r and keeps the content it replaced as state r: state 1 is the original,
    // and state r for r ≥ 2 holds 1000 + r - 1; the file ends at 1023.
    for (int run = 1; run <= kRuns; ++run)
        ASSERT_EQ(SetMoney(file, 1000 + run).exitCode, 0) << run;

    const QJsonObject listing = Backups(file);
    const QJsonArray states = listing[QStringLiteral("states")].toArray();
    std::vector<int> numbers;
    for (const QJsonValue& state : states)
        numbers.push_back(state[QStringLiteral("number")].toInt());
    std::vector<int> expected;
    // Numbers 23 down to 4 are the twenty newest, plus state 1: 21 in all, so states 2 and 3 are
    // the ones dropped.
    for (int n = kRuns; n >= 4; --n)
        expected.push_back(n);
    expected.push_back(1);
    EXPECT_EQ(numbers, expected);
    ASSERT_EQ(states.size(), 21);

    // Newest first: state 23 gave way to the file as it is; the first state is marked.
    EXPECT_EQ(states[0][QStringLiteral("next")].toString(), QStringLiteral("file"));
    // Each state's "next" names what replaced it: state 22 gave way to state 23, and the newest
    // gave way to the file itself.
    EXPECT_EQ(states[1][QStringLiteral("next")].toInt(), 23);
    for (const QJsonValue& state : states) {
        EXPECT_EQ(state[QStringLiteral("first")].toBool(), state[QStringLiteral("number")].toInt() == 1);
        // Neighbouring states differ only in money, and every import keeps the file's size.
        EXPECT_EQ(state[QStringLiteral("changedFields")].toArray(), QJsonArray{QStringLiteral("money")});
        EXPECT_EQ(state[QStringLiteral("size")].toInt(), original.size());
    }
    EXPECT_EQ(listing[QStringLiteral("kind")].toString(), QStringLiteral("slot"));

    // The numbers a player reads are the ones diff and restore take.
    struct Diff {
        const char* reference;
        int money;   // what the state holds
    };
    // State 4 was replaced by run 4, so it holds run 3's 1003; state 23 holds 1022; "first" and
    // "1" both name the original, which survived the pruning.
    const Diff diffs[] = {{"first", originalMoney}, {"1", originalMoney}, {"4", 1003}, {"23", 1022}};
    for (const Diff& d : diffs) {
        SCOPED_TRACE(d.reference);
        const CliResult diff =
            Run({QStringLiteral("diff"), file + u'@' + QLatin1StringView(d.reference), file, QStringLiteral("--json")});
        // The tool returns 3 here, where the one field differs; the new side is always the file's
        // current 1023.
        EXPECT_EQ(diff.exitCode, 3) << diff.err.toStdString();
        const QJsonArray fields = QJsonDocument::fromJson(diff.out).object()[QStringLiteral("fields")].toArray();
        ASSERT_EQ(fields.size(), 1) << diff.out.toStdString();
        EXPECT_EQ(fields[0][QStringLiteral("path")].toString(), QStringLiteral("money"));
        EXPECT_EQ(fields[0][QStringLiteral("old")].toInt(), d.money);
        EXPECT_EQ(fields[0][QStringLiteral("new")].toInt(), 1000 + kRuns);
    }
    // State 1 was never pruned, so the very first content can still be restored after 23 runs.
    ASSERT_EQ(Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("first")}).exitCode, 0);
    EXPECT_TRUE(SameBytes(DiskBytes(file), original));
}

TEST_F(BackupHistoryTest, TheTableNamesEachStateAndWhatCameNext)
{
    const QString file = QStringLiteral("SV08D.E5S");
    // No import has touched SV08D.E5S yet, so the listing has no state to show.
    const CliResult none = Run({QStringLiteral("backups"), file});
    EXPECT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.out.contains("no earlier state is kept")) << none.out.toStdString();

    ASSERT_EQ(SetMoney(file, 5).exitCode, 0);
    ASSERT_EQ(Import(file, R"({"money": 6, "officers": [{"index": 2, "level": 9}]})").exitCode, 0);
    const CliResult table = Run({QStringLiteral("backups"), file});
    EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
    const QStringList lines = QString::fromUtf8(table.out).split(u'\n', Qt::SkipEmptyParts);
    // A heading, a second line, then one line per state, newest first.
    ASSERT_EQ(lines.size(), 4) << table.out.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("2 state(s)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[2].trimmed().startsWith(u'2')) << lines[2].toStdString();
    // State 2 holds money 5; the file now holds money 6 and the new level, so both fields are
    // named against "in the file now".
    EXPECT_TRUE(lines[2].contains(QStringLiteral("2 field(s) (money, officers[2].level)"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("in the file now"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].trimmed().startsWith(u'1')) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].contains(QStringLiteral("first"))) << lines[3].toStdString();
    // State 1, the original, differs from state 2 only in money.
    EXPECT_TRUE(lines[3].contains(QStringLiteral("1 field(s) (money)"))) << lines[3].toStdString();
}

// References and options that name nothing: refused with a reason, nothing written.
TEST_F(BackupHistoryTest, ReferencesToNoStateAreRefused)
{
    const QString file = QStringLiteral("SV05D.E5S");
    // A single import, so state 1 is the only state kept for this file.
    ASSERT_EQ(SetMoney(file, 5).exitCode, 0);
    const QByteArray edited = DiskBytes(file);
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Exit 1 for references to a state that is not kept, including any on SV06D.E5S, which was
    // never edited; exit 2 for a malformed reference or an option misused.
    const Case cases[] = {
        {{"restore", file, "--from", "2"}, 1, "there is no state 2"},
        {{"restore", file, "--from", "0"}, 1, "there is no state 0"},
        {{"restore", file, "--from", "last"}, 2, "neither a state's number nor first"},
        {{"restore", "SV06D.E5S", "--from", "first"}, 1, "no earlier state is kept"},
        {{"diff", file + "@7", file}, 1, "there is no state 7"},
        {{"diff", "SV06D.E5S@first", file}, 1, "no earlier state is kept"},
        {{"export", file, "--from", "1"}, 2, "--from is taken only by restore"},
        {{"backups", file, "--kind", "battle"}, 2, "contradicts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // Snapshot taken per case, so each refusal is checked on its own.
        const QStringList before = HistoryNames();
        const CliResult result = Run(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QLatin1StringView(c.message))) << result.err.toStdString();
        // Only SV05D.E5S is compared; the refused case must leave its edited bytes untouched.
        EXPECT_TRUE(SameBytes(DiskBytes(file), edited));
        EXPECT_EQ(HistoryNames(), before);
    }
}

// A link planted as talvenor-backups is not followed: the import that would
// keep a state there is refused whole, and the link's target stays empty.
TEST_F(BackupHistoryTest, APlantedLinkAsTheHistoryIsRefused)
{
    const QTemporaryDir elsewhere;
    // The link sits where the history folder would be, pointing at an empty temporary folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), PathOf(kHistory)));
    const QString file = QStringLiteral("SV01D.E5S");
    const QStringList entries = Entries();
    const CliResult result = SetMoney(file, 77);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("symbolic link"))) << result.err.toStdString();
    EXPECT_TRUE(NothingWritten(file));
    EXPECT_EQ(Entries(), entries);
    // Hidden and system entries count too: the target must stay completely empty.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // The listing meets the same link and refuses it with exit 1 rather than reading through it.
    EXPECT_EQ(Run({QStringLiteral("backups"), file}).exitCode, 1);
}

} // namespace
