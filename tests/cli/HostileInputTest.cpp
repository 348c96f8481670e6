// Input that is mistaken or hostile: a --kind or a JSON "kind" that
// contradicts the file, keys given twice, JSON that is too large, endless or
// not a file, and more problems than anyone reads. Each is refused with exit
// code 2 and a line naming the problem, and the save file stays as it was.
#include <QElapsedTimer>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "CliTestSupport.h"

namespace {

// Empty lines are dropped, so the trailing newline of the last message does not count as a line.
QStringList ErrorLines(const CliResult& result)
{
    return result.err.split(u'\n', Qt::SkipEmptyParts);
}

class HostileInputTest : public CliTest {
protected:
    // Runs the tool, expects exit code 2 with a line that contains message,
    // and checks that none of the demo files was written.
    CliResult Refused(const QStringList& arguments, const QString& message, const QByteArray& input = {}) const
    {
        const CliResult result = Run(arguments, input);
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(ErrorLines(result).join(u'\n').contains(message)) << "stderr: " << result.err.toStdString();
        // The names come from the fixture directory, so every demo file is checked, including ones
        // added later. A refusal that writes some other file fails here too.
        for (const QString& name : QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files))
            EXPECT_TRUE(NothingWritten(name)) << name.toStdString();
        // The result is returned so callers can count the error lines.
        return result;
    }

    // Writes a copy of a demo file under a name that tells no kind.
    void WriteCopy(const QString& copy, const QString& name) const { ASSERT_TRUE(WriteDisk(copy, FixtureBytes(name))); }
};

// --kind against a file's name ------------------------------------------------

struct KindOptionCase {
    QStringList arguments;
    int exitCode;
    // Only read when exitCode is 2. Agreeing cases leave it empty.
    QString message;   // a line of the error output contains it (when refused)
};

void PrintTo(const KindOptionCase& c, std::ostream* os)
{
    *os << c.arguments.join(u' ').toStdString();
}

class KindOptionTest : public HostileInputTest, public ::testing::WithParamInterface<KindOptionCase> {};

TEST_P(KindOptionTest, NameThatTellsTheKindDecides)
{
    const KindOptionCase& c = GetParam();
    // x.bin tells no kind. SV03D.E5S.old does not either, because ".old" is not a backup suffix.
    // Both are written fresh for every case.
    WriteCopy(QStringLiteral("x.bin"), QStringLiteral("SV02D.E5S"));
    WriteCopy(QStringLiteral("SV03D.E5S.old"), QStringLiteral("SV03D.E5S"));
    if (c.exitCode == 2) {
        // "{}" is the standard input for the import cases. It is an empty object, so an agreeing
        // import changes nothing.
        Refused(c.arguments, c.message, "{}");
        return;
    }
    const CliResult result = Run(c.arguments, "{}");
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
}

// The message names the argument whose name tells a kind, as typed: lower-case "sv02s.e5s" stays
// lower-case. In the diff of SV03D.E5S.old and SV03D.E5S it is the second argument.
INSTANTIATE_TEST_SUITE_P(
    Contradicting, KindOptionTest,
    ::testing::Values(KindOptionCase{{"export", "SV03D.E5S", "--kind", "battle"},
                                     2,
                                     "SV03D.E5S is a slot file; --kind battle contradicts its name"},
                      KindOptionCase{{"export", "sv02s.e5s", "--kind", "slot"},
                                     2,
                                     "sv02s.e5s is a battle file; --kind slot contradicts its name"},
                      KindOptionCase{{"import", "SV02S.E5S", "-", "--kind", "common"},
                                     2,
                                     "SV02S.E5S is a battle file; --kind common contradicts its name"},
                      KindOptionCase{{"import", "SVCMN.E5S", "-", "--kind", "slot"},
                                     2,
                                     "SVCMN.E5S is a common file; --kind slot contradicts its name"},
                      KindOptionCase{{"diff", "SV02D.E5S", "x.bin", "--kind", "battle"},
                                     2,
                                     "SV02D.E5S is a slot file; --kind battle contradicts its name"},
                      KindOptionCase{{"diff", "SV03D.E5S.old", "SV03D.E5S", "--kind", "common"},
                                     2,
                                     "SV03D.E5S is a slot file; --kind common contradicts its name"}));

// These cases only check the exit code. A name that tells the same kind as --kind is accepted.
INSTANTIATE_TEST_SUITE_P(Agreeing, KindOptionTest,
                         ::testing::Values(KindOptionCase{{"export", "SV02S.E5S", "--kind", "battle"}, 0, {}},
                                           KindOptionCase{{"import", "SV03D.E5S", "-", "--kind", "slot"}, 0, {}},
                                           KindOptionCase{{"diff", "SV02D.E5S", "x.bin", "--kind", "slot"}, 0, {}},
                                           KindOptionCase{
                                               {"diff", "SV03D.E5S.old", "SV03D.E5S", "--kind", "slot"}, 0, {}},
                                           // Names that tell nothing leave the kind to --kind, as before.
                                           KindOptionCase{{"export", "x.bin", "--kind", "common"}, 0, {}},
                                           KindOptionCase{{"export", "SV03D.E5S.old", "--kind", "slot"}, 0, {}}));

// Refused imports: the JSON's kind and keys given twice ----------------------

struct RefusedImport {
    const char* file;
    QByteArray json;
    QString message;   // a line of the error output contains it
};

void PrintTo(const RefusedImport& c, std::ostream* os)
{
    *os << c.file << " " << c.json.toStdString();
}

class RefusedImportTest : public HostileInputTest, public ::testing::WithParamInterface<RefusedImport> {};

TEST_P(RefusedImportTest, NamesTheProblemAndWritesNothing)
{
    const RefusedImport& c = GetParam();
    const QString name = QString::fromLatin1(c.file);
    const CliResult result = Refused({QStringLiteral("import"), name, QStringLiteral("-")}, c.message, c.json);
    // A refused import prints exactly two lines: the problem, then the line saying nothing was
    // written.
    EXPECT_EQ(ErrorLines(result).size(), 2) << "the problem and that nothing was written: " << result.err.toStdString();
    EXPECT_EQ(ErrorLines(result).value(1), name + QStringLiteral(": nothing was written"));
}

// SV00D.E5S's money is 0.
INSTANTIATE_TEST_SUITE_P(
    JsonKind, RefusedImportTest,
    ::testing::Values(RefusedImport{"SV00D.E5S", R"({"kind": "battle", "money": 5})",
                                    "this JSON is a battle file's export; SV00D.E5S is a slot file"},
                      RefusedImport{"SV02S.E5S", R"({"kind": "common", "endings": [true, true, true]})",
                                    "this JSON is a common file's export; SV02S.E5S is a battle file"},
                      RefusedImport{"SVCMN.E5S", R"({"kind": "slot"})",
                                    "this JSON is a slot file's export; SVCMN.E5S is a common file"},
                      RefusedImport{"SV00D.E5S", R"({"kind": 5, "money": 5})", "kind: 5 is not a string"},
                      RefusedImport{"SV00D.E5S", R"({"kind": null})", "kind: null is not a string"},
                      RefusedImport{"SV00D.E5S", R"({"kind": ["slot"]})", "kind: an array is not a string"},
                      RefusedImport{"SV00D.E5S", R"({"kind": "Slot"})",
                                    R"(kind: "Slot" is not one of slot, battle, common)"},
                      RefusedImport{"SV00D.E5S", R"({"kind": ""})", R"(kind: "" is not one of slot, battle, common)"}));

INSTANTIATE_TEST_SUITE_P(
    DuplicateKeys, RefusedImportTest,
    ::testing::Values(
        RefusedImport{"SV00D.E5S", R"({"money": 5, "money": 6})", "money: duplicate key"},
        RefusedImport{"SV00D.E5S", R"({"money": 5, "\u006Doney": 5})", "money: duplicate key"},
        RefusedImport{"SV00D.E5S",
                      R"({"officers": [{"index": 0}, {"index": 1}, {"index": 2, "level": 3, "level": 4}]})",
                      "officers[2].level: duplicate key"},
        RefusedImport{"SV00D.E5S",
                      R"({"officers": [{"index": 1, "weapon": {"code": 5, "level": 3, "exp": 0, "exp": 1}}]})",
                      "officers[0].weapon.exp: duplicate key"},
        RefusedImport{"SV00D.E5S", R"({"kind": "slot", "kind": "slot"})", "kind: duplicate key"},
        RefusedImport{"SV02S.E5S", R"({"units": [{"record": 0, "hp": 1, "hp": 1}]})", "units[0].hp: duplicate key"},
        RefusedImport{"SVCMN.E5S", R"({"treasures": [{"code": 21, "found": true, "found": false}]})",
                      "treasures[0].found: duplicate key"}));

// Each kind's full export is imported into each other kind. The refusal must be the single kind
// line plus the nothing-written line, even though most keys of the foreign JSON are unknown to the
// target.
TEST_F(HostileInputTest, ExportIntoAnotherKindOfFileSaysSoInOneLine)
{
    // Its own kind is ImportTest's round trip.
    const char* files[] = {"SV02D.E5S", "SV02S.E5S", "SVCMN.E5S"};
    for (const char* from : files) {
        // The exported object is serialised back to bytes to feed the import's standard input.
        const QByteArray json = QJsonDocument(Export(QString::fromLatin1(from))).toJson();
        for (const char* into : files) {
            if (QByteArrayView(from) == QByteArrayView(into))
                continue;
            SCOPED_TRACE(std::string(from) + " into " + into);
            const QString name = QString::fromLatin1(into);
            // One line that says what went wrong, not a line per key the
            // other kind does not have.
            const CliResult result = Refused({QStringLiteral("import"), name, QStringLiteral("-")},
                                             QStringLiteral("; %1 is a").arg(name), json);
            EXPECT_EQ(ErrorLines(result).size(), 2) << result.err.toStdString();
        }
    }
}

// A "kind" equal to the file's own kind is accepted, and the remaining keys are still applied.
TEST_F(HostileInputTest, KindOfTheFileIsAcceptedAndTheRestApplied)
{
    const CliResult result = Import(QStringLiteral("SV00D.E5S"), R"({"kind": "slot", "money": 5})");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(I32(DiskBytes(QStringLiteral("SV00D.E5S")), layout::kMoney), 5);
}

// The size of the JSON ----------------------------------------------------------

constexpr qsizetype kLimit = 4 * 1024 * 1024;

// A JSON object of exactly size bytes that sets SV00D.E5S's money.
QByteArray JsonOfSize(qsizetype size)
{
    // The object is 12 bytes, and blanks make up the remaining size − 12. Trailing whitespace is
    // valid JSON, so the size is the only thing that varies.
    QByteArray json = R"({"money": 5})";
    return json + QByteArray(size - json.size(), ' ');
}

struct SizeCase {
    qsizetype size;
    bool fromStandardInput;
    int exitCode;
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.size << (c.fromStandardInput ? " bytes on standard input" : " bytes in a file");
}

class JsonSizeTest : public HostileInputTest, public ::testing::WithParamInterface<SizeCase> {};

// Exactly 4 MiB is read, whether from a file or from standard input. One byte more is refused, and
// so is 12 MiB on standard input. This refusal is a single line that already ends in "nothing was
// written".
TEST_P(JsonSizeTest, JsonUpToTheLimitIsRead)
{
    const SizeCase& c = GetParam();
    const QByteArray json = JsonOfSize(c.size);
    QStringList arguments{QStringLiteral("import"), QStringLiteral("SV00D.E5S"), QStringLiteral("-")};
    if (!c.fromStandardInput) {
        ASSERT_TRUE(WriteDisk(QStringLiteral("big.json"), json));
        arguments[2] = QStringLiteral("big.json");
    }
    if (c.exitCode == 0) {
        const CliResult result = Run(arguments, json);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(I32(DiskBytes(QStringLiteral("SV00D.E5S")), layout::kMoney), 5);
        return;
    }
    const CliResult result = Refused(arguments,
                                     QStringLiteral("%1: the JSON is larger than 4 MiB; nothing was written")
                                         .arg(c.fromStandardInput ? QStringLiteral("standard input") : arguments[2]),
                                     c.fromStandardInput ? json : QByteArray());
    EXPECT_EQ(ErrorLines(result).size(), 1) << result.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Limit, JsonSizeTest,
                         ::testing::Values(SizeCase{kLimit, true, 0}, SizeCase{kLimit, false, 0},
                                           SizeCase{kLimit + 1, true, 2}, SizeCase{kLimit + 1, false, 2},
                                           SizeCase{3 * kLimit, true, 2}));

// /dev/zero never ends, so the tool must stop at the limit instead of reading it all. The 10 s
// wait only bounds the test, and a still-running process is killed. The 3 s check is the real
// requirement. The error is the size, not the zero bytes' invalid JSON.
TEST_F(HostileInputTest, EndlessStandardInputEndsPromptly)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no endless device like /dev/zero (NUL ends at once); JsonSizeTest pipes 12 MiB";
#endif
    QProcess process;
    process.setProgram(ToolPath());
    process.setArguments({QStringLiteral("import"), QStringLiteral("SV00D.E5S"), QStringLiteral("-")});
    process.setWorkingDirectory(m_dir.path());
    process.setStandardInputFile(QStringLiteral("/dev/zero"));
    QElapsedTimer timer;
    timer.start();
    process.start();
    const bool finished = process.waitForFinished(10000);
    const qint64 elapsed = timer.elapsed();
    if (!finished)
        process.kill();
    ASSERT_TRUE(finished) << "still reading after 10 s";
    EXPECT_LT(elapsed, 3000);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).trimmed(),
              QStringLiteral("standard input: the JSON is larger than 4 MiB; nothing was written"));
    EXPECT_TRUE(NothingWritten(QStringLiteral("SV00D.E5S")));
}

// A JSON path that is no regular file -----------------------------------------

TEST_F(HostileInputTest, JsonPathThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    QStringList paths{QStringLiteral("folder")};
#ifndef _WIN32   // FIFOs, symbolic links and /dev/zero: POSIX only
    // The FIFO is created inside the test's own directory, owner-only. PathOf gives its full path.
    ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(QStringLiteral("fifo"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(PathOf(QStringLiteral("fifo")), PathOf(QStringLiteral("link-to-fifo"))));
    paths << QStringLiteral("fifo") << QStringLiteral("link-to-fifo") << QStringLiteral("/dev/zero");
#endif
    for (const QString& json : paths) {
        SCOPED_TRACE(json.toStdString());
        QElapsedTimer timer;
        timer.start();
        Refused({QStringLiteral("import"), QStringLiteral("SV00D.E5S"), json},
                json + QStringLiteral(": not a regular file"));
        EXPECT_LT(timer.elapsed(), 5000);
    }
}

// Many problems -------------------------------------------------------------------

struct ManyProblemsCase {
    const char* name;
    int problems;
    bool duplicates;        // keys "k" given again and again, rather than the unknown keys "k0", "k1", ...
    const char* moreLine;   // the line after the problems shown, if any
};

void PrintTo(const ManyProblemsCase& c, std::ostream* os)
{
    *os << c.name;
}

class ManyProblemsTest : public HostileInputTest, public ::testing::WithParamInterface<ManyProblemsCase> {};

// Builds one object with money plus N problems: either N unknown keys "k0" through "k(N−1)", or
// "k" given N+1 times, which is N duplicates. At most 20 problem lines are shown. When N > 20 a
// count line follows, and the nothing-written line always comes last. For 30, that is 20 + 1 + 1 =
// 22 lines.
TEST_P(ManyProblemsTest, ShowsTheFirstTwentyAndCountsTheRest)
{
    const ManyProblemsCase& c = GetParam();
    QByteArray json = c.duplicates ? R"({"money": 5, "k": 0)" : R"({"money": 5)";
    for (int i = 0; i < c.problems; ++i)
        json += c.duplicates ? QByteArray(R"(, "k": 0)") : R"(, "k)" + QByteArray::number(i) + R"(": 0)";
    json += '}';

    const QString problem = c.duplicates ? QStringLiteral("k: duplicate key") : QStringLiteral(": unknown key");
    const CliResult result =
        Refused({QStringLiteral("import"), QStringLiteral("SV00D.E5S"), QStringLiteral("-")}, problem, json);
    const QStringList lines = ErrorLines(result);
    const int shown = std::min(c.problems, 20);
    // The failure message is cut to 2000 characters so a huge error output stays readable.
    ASSERT_EQ(lines.size(), shown + (c.moreLine ? 2 : 1)) << result.err.left(2000).toStdString();
    for (int i = 0; i < shown; ++i)
        EXPECT_TRUE(lines[i].endsWith(problem)) << lines[i].toStdString();
    if (c.moreLine) {
        EXPECT_EQ(lines[shown], QString::fromLatin1(c.moreLine));
    }
    EXPECT_EQ(lines.last(), QStringLiteral("SV00D.E5S: nothing was written"));
}

// 200000 unknown keys take about 2.7 MB and 300000 duplicates about 2.4 MB. Both stay under the 4
// MiB limit, so the problem count is tested, not the size refusal. "1 more problem" is singular.
INSTANTIATE_TEST_SUITE_P(
    Bounded, ManyProblemsTest,
    ::testing::Values(ManyProblemsCase{"OneUnknownKey", 1, false, nullptr},
                      ManyProblemsCase{"TwentyUnknownKeys", 20, false, nullptr},
                      ManyProblemsCase{"TwentyOneUnknownKeys", 21, false, "... and 1 more problem"},
                      ManyProblemsCase{"ThirtyUnknownKeys", 30, false, "... and 10 more problems"},
                      ManyProblemsCase{"ManyUnknownKeys", 200000, false, "... and 199980 more problems"},
                      ManyProblemsCase{"TwentyDuplicates", 20, true, nullptr},
                      ManyProblemsCase{"ThirtyDuplicates", 30, true, "... and 10 more problems"},
                      ManyProblemsCase{"ManyDuplicates", 300000, true, "... and 299980 more problems"}));

}   // namespace
