// Links planted in the game folder, where a careless writer follows them out
// of it: whatever an import writes, the file a link leads to keeps its bytes
// and its mode, and a missing one is not made.
#include "CliTestSupport.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
const QString kBackup = QStringLiteral("SV03D.E5S.bak");
const QByteArray kMoney7 = QByteArray("\x07\x00\x00\x00", 4);
const QByteArray kImport = R"({"money": 7})";

// Names a writer might use beside the file for its new content or backup.
using LinkCase = std::tuple<const char*, bool>;   // where the link is, whether its target exists

class PlantedLinkTest : public CliTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(PlantedLinkTest, ImportNeverWritesThroughIt)
{
    const QString link = QString::fromLatin1(std::get<0>(GetParam()));
    const OutsideFile victim("someone else's file\n", std::get<1>(GetParam()));
    ASSERT_TRUE(QFile::link(victim.Path(), PathOf(link)));
    const QStringList expected =
        WithEntry(WithEntry(Entries(), kBackup), QStringLiteral("talvenor-backups"));   // and the history

    const CliResult result = Import(kFile, kImport);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(victim.Untouched());
    EXPECT_TRUE(SameBytes(DiskBytes(kFile), Patched(FixtureBytes(kFile), layout::kMoney, kMoney7)));
    // The backup is a file of the folder, even where a link stood in its place.
    EXPECT_FALSE(QFileInfo(PathOf(kBackup)).isSymLink());
    EXPECT_TRUE(SameBytes(DiskBytes(kBackup), FixtureBytes(kFile)));
    if (link != kBackup) {
        EXPECT_TRUE(QFileInfo(PathOf(link)).isSymLink()) << "a link that is not the tool's is left alone";
    }
    EXPECT_EQ(Entries(), expected);
}

INSTANTIATE_TEST_SUITE_P(Beside, PlantedLinkTest,
                         ::testing::Combine(::testing::Values("SV03D.E5S.tmp", "SV03D.E5S.bak.tmp", ".SV03D.E5S.tmp",
                                                              "SV03D.E5S.bak"),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             for (char& c : name)
                                 if (c == '.')
                                     c = '_';
                             return name + (std::get<1>(info.param) ? "_ToAFile" : "_ToNothing");
                         });

// The save file itself becomes a link after the tool read it --------------------

struct SwappedCase {
    const char* name;
    bool toFileInFolder;   // the link leads to another save file of the folder, not outside
    bool force;
};

void PrintTo(const SwappedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SwappedForLinkTest : public CliTest, public ::testing::WithParamInterface<SwappedCase> {};

TEST_P(SwappedForLinkTest, RefusedEvenWithForce)
{
    const SwappedCase& c = GetParam();
    // Outside, a file with the very bytes the tool read: only the link gives it away.
    const OutsideFile outside(FixtureBytes(kFile));
    const QString inside = QStringLiteral("SV01D.E5S");
    QStringList arguments{QStringLiteral("import"), kFile, QStringLiteral("-")};
    if (c.force)
        arguments << QStringLiteral("--force");

    const auto tool = Start(arguments);
    ASSERT_TRUE(WaitUntilReadingInput(*tool)) << "the tool never read its JSON";
    ASSERT_TRUE(QFile::remove(PathOf(kFile)));
    ASSERT_TRUE(QFile::link(c.toFileInFolder ? PathOf(inside) : outside.Path(), PathOf(kFile)));
    const QStringList before = Entries();
    const CliResult result = Finish(*tool, kImport);

    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(kFile) && result.err.contains(QStringLiteral("symbolic link")))
        << result.err.toStdString();
    EXPECT_TRUE(outside.Untouched());
    EXPECT_TRUE(SameBytes(DiskBytes(inside), FixtureBytes(inside)));
    EXPECT_TRUE(QFileInfo(PathOf(kFile)).isSymLink());
    EXPECT_EQ(Entries(), before) << "no backup and no stray file";
}

INSTANTIATE_TEST_SUITE_P(AfterRead, SwappedForLinkTest,
                         ::testing::Values(SwappedCase{"Outside", false, false},
                                           SwappedCase{"OutsideForced", false, true},
                                           SwappedCase{"InFolderForced", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
