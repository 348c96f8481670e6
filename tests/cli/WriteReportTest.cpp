// After a write, `import` and `set` say on standard output how many fields
// they changed in the file and where what it held is kept; the names they
// give are the real .bak and history state, holding the file's old bytes.
#include <QRegularExpression>

#include "CliTestSupport.h"

namespace {

struct ReportCase {
    const char* name;
    QStringList arguments;
    const char* input;   // standard input
    const char* line;    // the line printed; {time} is the time a state was kept
    const char* file;    // the file written, from the game folder
    const char* state;   // the history state kept of it, or nullptr (then no .bak either)
};

void PrintTo(const ReportCase& c, std::ostream* os)
{
    *os << c.name;
}

class WriteReportTest : public CliTest, public ::testing::WithParamInterface<ReportCase> {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // A slot file under a name that is not the game's, and one in a folder below.
        ASSERT_TRUE(WriteDisk(QStringLiteral("copy.dat"), FixtureBytes(QStringLiteral("SV03D.E5S"))));
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
        ASSERT_TRUE(WriteDisk(QStringLiteral("sub/SV01D.E5S"), FixtureBytes(QStringLiteral("SV01D.E5S"))));
    }

    static QRegularExpression LinePattern(const char* line)
    {
        QString pattern = QRegularExpression::escape(QString::fromUtf8(line));
        pattern.replace(QRegularExpression::escape(QStringLiteral("{time}")), QStringLiteral(R"((\d{8}-\d{6}))"));
        return QRegularExpression(QRegularExpression::anchoredPattern(pattern + QStringLiteral("\n")));
    }

    // The bytes the file held before the command ran.
    QByteArray Original(const QString& file) const
    {
        return file == u"copy.dat" ? FixtureBytes(QStringLiteral("SV03D.E5S"))
                                   : FixtureBytes(QFileInfo(file).fileName());
    }
};

TEST_P(WriteReportTest, NamesTheChangesAndWhereTheOldContentIsKept)
{
    const ReportCase& c = GetParam();
    const CliResult result = Run(c.arguments, QByteArray(c.input));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    const QString out = QString::fromUtf8(result.out);
    const QRegularExpressionMatch match = LinePattern(c.line).match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString() << "is not\n" << c.line;

    const QString file = QString::fromLatin1(c.file);
    const QString folder = QFileInfo(file).path() + u'/';
    const QStringList history =
        QDir(PathOf(folder + QStringLiteral("talvenor-backups"))).entryList(QDir::Files, QDir::Name);
    if (!c.state && !QString::fromUtf8(c.line).contains(QStringLiteral(".bak"))) {
        // Nothing was written: the file, no backup and no state.
        EXPECT_TRUE(SameBytes(DiskBytes(file), Original(file)));
        EXPECT_FALSE(Exists(file + QStringLiteral(".bak")));
        EXPECT_TRUE(history.isEmpty()) << history.join(u' ').toStdString();
        return;
    }
    EXPECT_FALSE(SameBytes(DiskBytes(file), Original(file)));
    EXPECT_TRUE(SameBytes(DiskBytes(file + QStringLiteral(".bak")), Original(file)));
    if (!c.state) {
        EXPECT_TRUE(history.isEmpty()) << history.join(u' ').toStdString();
        return;
    }
    const QString state = QString::fromLatin1(c.state) + match.captured(1);
    EXPECT_EQ(history, QStringList{state});
    EXPECT_TRUE(SameBytes(DiskBytes(folder + QStringLiteral("talvenor-backups/") + state), Original(file)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WriteReportTest,
    ::testing::Values(
        ReportCase{"SetOneField",
                   {"set", "SV03D.E5S", "money=777"},
                   "",
                   "SV03D.E5S: 1 field(s) changed; what it held is kept as SV03D.E5S.bak and as state 1, "
                   "talvenor-backups/SV03D.E5S.0001.{time}",
                   "SV03D.E5S",
                   "SV03D.E5S.0001."},
        ReportCase{"SetTiedFieldsTogether",
                   {"set", "SV03D.E5S", "officers[3].level=50", "officers[3].exp=255"},
                   "",
                   "SV03D.E5S: 2 field(s) changed; what it held is kept as SV03D.E5S.bak and as state 1, "
                   "talvenor-backups/SV03D.E5S.0001.{time}",
                   "SV03D.E5S",
                   "SV03D.E5S.0001."},
        ReportCase{"SetEveryTreasure",
                   {"set", "SVCMN.E5S", "treasures[*].found=true"},
                   "",
                   "SVCMN.E5S: 41 field(s) changed; what it held is kept as SVCMN.E5S.bak and as state 1, "
                   "talvenor-backups/SVCMN.E5S.0001.{time}",
                   "SVCMN.E5S",
                   "SVCMN.E5S.0001."},
        ReportCase{"ImportOnStandardInput",
                   {"import", "SV02S.E5S", "-"},
                   R"({"season": 2, "weather": 3})",
                   "SV02S.E5S: 2 field(s) changed; what it held is kept as SV02S.E5S.bak and as state 1, "
                   "talvenor-backups/SV02S.E5S.0001.{time}",
                   "SV02S.E5S",
                   "SV02S.E5S.0001."},
        ReportCase{"SetInAFolderBelow",
                   {"set", "sub/SV01D.E5S", "money=5"},
                   "",
                   "sub/SV01D.E5S: 1 field(s) changed; what it held is kept as sub/SV01D.E5S.bak and as state 1, "
                   "sub/talvenor-backups/SV01D.E5S.0001.{time}",
                   "sub/SV01D.E5S",
                   "SV01D.E5S.0001."},
        // Not one of the game's names: no history, only the backup.
        ReportCase{"SetAFileOfAnotherName",
                   {"set", "copy.dat", "money=5", "--kind", "slot"},
                   "",
                   "copy.dat: 1 field(s) changed; what it held is kept as copy.dat.bak",
                   "copy.dat",
                   nullptr},
        ReportCase{"SetWhatTheFileHolds",
                   {"set", "SV03D.E5S", "money=509751"},
                   "",
                   "SV03D.E5S: 0 field(s) changed; nothing was written",
                   "SV03D.E5S",
                   nullptr},
        ReportCase{"ImportWhatTheFileHolds",
                   {"import", "SV03D.E5S", "-"},
                   R"({"money": 509751, "historicalPercent": 100})",
                   "SV03D.E5S: 0 field(s) changed; nothing was written",
                   "SV03D.E5S",
                   nullptr},
        ReportCase{"ImportOfAnUnchangedExportToAnotherName",
                   {"import", "copy.dat", "-", "--kind", "slot"},
                   R"({"kind": "slot", "money": 509751})",
                   "copy.dat: 0 field(s) changed; nothing was written",
                   "copy.dat",
                   nullptr}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// The state named is the next one of the file's history, holding what the
// file held right before this write, not its first content.
class WriteReportHistoryTest : public CliTest {};

TEST_F(WriteReportHistoryTest, NamesTheNextStateOfTheFile)
{
    ASSERT_EQ(Run({QStringLiteral("set"), QStringLiteral("SV03D.E5S"), QStringLiteral("money=1")}).exitCode, 0);
    const QByteArray afterFirst = DiskBytes(QStringLiteral("SV03D.E5S"));
    const CliResult second = Run({QStringLiteral("set"), QStringLiteral("SV03D.E5S"), QStringLiteral("money=2")});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    static const QRegularExpression kLine(
        QStringLiteral(R"(^SV03D\.E5S: 1 field\(s\) changed; what it held is kept as SV03D\.E5S\.bak and as state 2, )"
                       R"(talvenor-backups/(SV03D\.E5S\.0002\.\d{8}-\d{6})\n$)"));
    const QRegularExpressionMatch match = kLine.match(QString::fromUtf8(second.out));
    ASSERT_TRUE(match.hasMatch()) << second.out.toStdString();
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("talvenor-backups/") + match.captured(1)), afterFirst));
    EXPECT_TRUE(SameBytes(DiskBytes(QStringLiteral("SV03D.E5S.bak")), afterFirst));
}

}   // namespace
