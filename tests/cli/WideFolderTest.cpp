// talvenor-cli on a save in a folder named in Hangul with spaces, named by
// its whole path: every command that reads or writes reaches the same file,
// its backup and its history, and names them readably.
#include <QJsonArray>

#include "CliTestSupport.h"

namespace {

class WideFolderTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        ASSERT_TRUE(QDir(m_dir.path()).mkdir(kFolder));
        for (const char* name : {"SV02D.E5S", "SV02S.E5S", "SVCMN.E5S"})
            ASSERT_TRUE(QFile::copy(PathOf(QLatin1StringView(name)), Wide(QLatin1StringView(name))));
    }

    QString Wide(QLatin1StringView name) const { return PathOf(kFolder) + u'/' + name; }

    const QString kFolder = QStringLiteral("게임 폴더 1");
};

TEST_F(WideFolderTest, EditStateHistoryAndRestoreByWholePath)
{
    struct Case {
        const char* file;
        QByteArray json;
        int offset;   // the byte the edit stores
        QByteArray value;
    };
    const Case cases[] = {
        {"SV02D.E5S", R"({"money": 4242})", layout::kMoney, QByteArray("\x92\x10\x00\x00", 4)},
        {"SV02S.E5S", R"({"weather": 2})", layout::kWeather, QByteArray("\x02", 1)},
        {"SVCMN.E5S", R"({"endings": [true, true, true]})", 0, QByteArray("\x01\x01\x01", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = Wide(QLatin1StringView(c.file));
        const QByteArray original = ReadFileBytes(file);
        ASSERT_FALSE(original.isEmpty());

        const CliResult imported = Import(file, c.json);
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        EXPECT_TRUE(SameBytes(ReadFileBytes(file), Patched(original, c.offset, c.value)));
        EXPECT_TRUE(SameBytes(ReadFileBytes(file + QStringLiteral(".bak")), original));

        const CliResult listed = Run({QStringLiteral("backups"), file, QStringLiteral("--json")});
        EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(listed.out).object()["states"].toArray().size(), 1)
            << listed.out.toStdString();

        const CliResult restored =
            Run({QStringLiteral("restore"), file, QStringLiteral("--from"), QStringLiteral("1")});
        EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
        EXPECT_TRUE(SameBytes(ReadFileBytes(file), original));
    }
    // Nothing was written beside the folder, under a garbled name.
    EXPECT_TRUE(NothingWritten(QStringLiteral("SV02D.E5S")));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{kFolder});
}

// A file that is not there is named by its whole path, readably.
TEST_F(WideFolderTest, AMissingFileIsNamedReadably)
{
    const QString missing = Wide(QLatin1StringView("SV04D.E5S"));
    const CliResult result = Run({QStringLiteral("export"), missing});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains(kFolder)) << result.err.toStdString();
}

}   // namespace
