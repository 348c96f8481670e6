// Save file names that hold no save file: a FIFO, which a careless read waits
// on for ever, and a huge file, which it reads into memory. Each is refused
// at once with a message naming it, and nothing in the folder changes.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cctype>

#include "CliTestSupport.h"

namespace {

enum class Planted { Fifo, Huge };

struct NotAFileCase {
    Planted planted;
    QString file;   // where it is planted
    QStringList arguments;
};

void PrintTo(const NotAFileCase& c, std::ostream* os)
{
    *os << c.arguments.join(u' ').toStdString();
}

class NotASaveFileTest : public CliTest {
protected:
    void Plant(Planted planted, const QString& name) const
    {
        if (planted == Planted::Fifo) {
#ifdef _WIN32
            GTEST_SKIP() << "Windows has no FIFOs in folders";
#else
            ASSERT_TRUE(QFile::remove(PathOf(name)));
            ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(name)).constData(), 0644), 0);
            return;
#endif
        }
        // 1 GiB, of which only the demo file's bytes take room on the disk.
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(qint64(1) << 30));
    }

#ifdef _WIN32
    // Windows tells no blocks in use (a file made 1 GiB long may take them
    // all there): a write shows in an entry's size or modification time.
    QStringList DiskUsage() const
    {
        QStringList usage;
        for (const QString& name : Entries()) {
            const QFileInfo info(PathOf(name));
            usage << name + u' ' + QString::number(info.size()) + u' '
                         + QString::number(info.lastModified().toMSecsSinceEpoch());
        }
        return usage;
    }
#else
    // Blocks the folder's entries take on the disk.
    qint64 DiskUsage() const
    {
        qint64 blocks = 0;
        for (const QString& name : Entries()) {
            struct stat st {};
            if (::lstat(QFile::encodeName(PathOf(name)).constData(), &st) == 0)
                blocks += st.st_blocks;
        }
        return blocks;
    }
#endif
};

class NotASaveFileCommandTest : public NotASaveFileTest, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(NotASaveFileCommandTest, RefusedAtOnceNamingTheFile)
{
    const NotAFileCase& c = GetParam();
#ifdef _WIN32
    if (c.planted == Planted::Fifo)
        GTEST_SKIP() << "Windows has no FIFOs in folders";
#endif
    ASSERT_TRUE(WriteDisk(QStringLiteral("common.bin"), FixtureBytes(QStringLiteral("SVCMN.E5S"))));
    Plant(c.planted, c.file);
    const QStringList before = Entries();
    const auto usage = DiskUsage();

    const CliResult result = RunPromptly(c.arguments, "{}");
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    const QString reason =
        c.planted == Planted::Fifo ? QStringLiteral("not a regular file") : QStringLiteral("too large");
    EXPECT_TRUE(result.err.contains(c.file) && result.err.contains(reason)) << result.err.toStdString();

    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(DiskUsage(), usage) << "something was written";
    const QFileInfo planted(PathOf(c.file));
    if (c.planted == Planted::Fifo) {
#ifndef _WIN32
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(planted.filePath()).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
    } else {
        EXPECT_EQ(planted.size(), qint64(1) << 30);
        const QByteArray original = FixtureBytes(c.file);
        QFile file(planted.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(SameBytes(file.read(original.size()), original));
    }
    for (const QString& name : QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files)) {
        if (name != c.file) {
            EXPECT_TRUE(NothingWritten(name)) << name.toStdString();
        }
    }
}

std::vector<NotAFileCase> Cases()
{
    const QString import = QStringLiteral("import");
    const QString exportCommand = QStringLiteral("export");
    const QString diff = QStringLiteral("diff");
    std::vector<NotAFileCase> cases;
    // Each kind of file, with a file of its kind to compare with.
    const std::pair<QString, QString> fifos[] = {{QStringLiteral("SV00D.E5S"), QStringLiteral("SV01D.E5S")},
                                                 {QStringLiteral("SV02S.E5S"), QStringLiteral("SV06S.E5S")},
                                                 {QStringLiteral("SVCMN.E5S"), QStringLiteral("common.bin")}};
    for (const auto& [fifo, other] : fifos) {
        cases.push_back({Planted::Fifo, fifo, {exportCommand, fifo}});
        cases.push_back({Planted::Fifo, fifo, {import, fifo, QStringLiteral("-")}});
        cases.push_back({Planted::Fifo, fifo, {diff, fifo, other}});
        cases.push_back({Planted::Fifo, fifo, {diff, other, fifo}});
    }
    const QString huge = QStringLiteral("SV03D.E5S");
    cases.push_back({Planted::Huge, huge, {exportCommand, huge}});
    cases.push_back({Planted::Huge, huge, {import, huge, QStringLiteral("-")}});
    cases.push_back({Planted::Huge, huge, {diff, huge, QStringLiteral("SV01D.E5S")}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FifoOrHuge, NotASaveFileCommandTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string name =
        (info.param.planted == Planted::Fifo ? "Fifo_" : "Huge_") + info.param.arguments.join(u'_').toStdString();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST_F(NotASaveFileTest, ListShowsFifoSlotsAsFreePromptly)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs in folders";
#endif
    const CliResult plain = Run({QStringLiteral("list")});
    ASSERT_EQ(plain.exitCode, 0);
    QStringList expected = QString::fromUtf8(plain.out).split(u'\n');
    ASSERT_TRUE(expected.value(2).endsWith(QStringLiteral("(제 25턴)"))) << expected.value(2).toStdString();
    // Slot 1 has no save; slot 3's battle has no file to read its turn from.
    expected[0] = QStringLiteral("No.  1\tSV00D.E5S\t--\t미사용저장데이터");
    expected[2].replace(QStringLiteral("(제 25턴)"), QStringLiteral("(제 0턴)"));

    Plant(Planted::Fifo, QStringLiteral("SV00D.E5S"));
    Plant(Planted::Fifo, QStringLiteral("SV02S.E5S"));
    const QStringList before = Entries();
    const CliResult result = RunPromptly({QStringLiteral("list")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(result.out).split(u'\n'), expected);
    EXPECT_EQ(Entries(), before);
}

}   // namespace
