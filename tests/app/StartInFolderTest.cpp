// Starts the editor's start-up probe (the editor's own start-up, quitting
// once its window is shown), headless: a folder it cannot enter, a command
// line it rejects or a folder dialog would stop it at a message box or the
// dialog instead, which the test sees as a start that never ends.
#include "EditorProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

#ifdef _WIN32
const QString kProgramName = QStringLiteral("talvenor-startprobe.exe");
#else
const QString kProgramName = QStringLiteral("talvenor-startprobe");
#endif

// Where the started editor keeps the remembered folder: a file under the
// configuration folder the test gives it, or on Windows the user's registry
// key, which the test empties first and gives back afterwards.
std::unique_ptr<QSettings> EditorMemory(const QString& configFolder)
{
#ifdef _WIN32
    Q_UNUSED(configFolder);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Local AppWizard-Generated Applications"),
                                       QStringLiteral("Talvenor"));
#else
    return std::make_unique<QSettings>(QDir(configFolder).filePath(QStringLiteral("Talvenor/Talvenor.conf")),
                                       QSettings::IniFormat);
#endif
}

const QString kGameFolderKey = QStringLiteral("GameFolder");

class StartInFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.isValid() && m_config.isValid());
        m_before = EditorMemory(m_config.path())->value(kGameFolderKey);
        EditorMemory(m_config.path())->remove(kGameFolderKey);
        const QDir parent(m_parent.path());
        // Empty folders: the editor reads no save file before File > Open.
        for (const QString& name : {QStringLiteral("-reverse"), QStringLiteral("Empty"), QStringLiteral("Home")})
            ASSERT_TRUE(parent.mkdir(name));
        // Game folders, one named in Hangul with a blank.
        const QDir fixture(QStringLiteral(TALVENOR_FIXTURE_DIR));
        for (const QString& game : {QStringLiteral("Velmora"), QStringLiteral("벨모라 게임")}) {
            ASSERT_TRUE(parent.mkdir(game));
            for (const QString& name : fixture.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(fixture.filePath(name), parent.filePath(game + u'/' + name)));
        }
    }

    void TearDown() override
    {
        const auto memory = EditorMemory(m_config.path());
        if (m_before.isValid())
            memory->setValue(kGameFolderKey, m_before);
        else
            memory->remove(kGameFolderKey);
    }

    EditorRun Start(const std::vector<std::string>& arguments, const QString& workingFolder,
                    const QString& program = QStringLiteral(TALVENOR_BIN_DIR "/") + kProgramName) const
    {
        return RunEditorProcess({program, arguments, workingFolder, m_config.path()});
    }

    QString Folder(const char* name) const { return QDir(m_parent.path()).filePath(QString::fromUtf8(name)); }

    QString Remembered() const { return EditorMemory(m_config.path())->value(kGameFolderKey).toString(); }

    QTemporaryDir m_parent;
    QTemporaryDir m_config;
    QVariant m_before;   // the remembered folder before the test
};

void ExpectShown(const EditorRun& run)
{
    EXPECT_TRUE(run.finished) << "still running: stopped at a message box or dialog? " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
}

class StartWithArgumentTest : public StartInFolderTest,
                              public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(StartWithArgumentTest, OpensTheFolderNamed)
{
    ExpectShown(Start(GetParam(), m_parent.path()));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartWithArgumentTest,
                         ::testing::Values(
                             // Folders named like a Qt option.
                             std::vector<std::string>{"./-reverse"}, std::vector<std::string>{"--", "-reverse"},
                             // A folder without saves, named, is used as it is: no dialog.
                             std::vector<std::string>{"Empty"},
                             // The game folder, or a file in it as "open with" passes it (the
                             // common file: a slot's file would open the slot too).
                             std::vector<std::string>{"Velmora"}, std::vector<std::string>{"Velmora/SVCMN.E5S"},
                             std::vector<std::string>{"--", "Velmora/SVCMN.E5S"},
                             // Named in Hangul with a blank: read whole, not in the ANSI code page
                             // (Windows) nor split at the blank.
                             std::vector<std::string>{"벨모라 게임"},
                             std::vector<std::string>{"벨모라 게임/SVCMN.E5S"}));

TEST_F(StartInFolderTest, StartsInTheRememberedGameFolder)
{
    EXPECT_TRUE(Remembered().isEmpty());
    // A folder without saves named on the command line is not remembered.
    ExpectShown(Start({"Empty"}, m_parent.path()));
    EXPECT_TRUE(Remembered().isEmpty());

    ExpectShown(Start({"Velmora/SVCMN.E5S"}, m_parent.path()));
    EXPECT_EQ(Remembered(), QFileInfo(Folder("Velmora")).canonicalFilePath());

    // Started without a folder where there are no saves, as the menu entry
    // starts it: the remembered folder, without the dialog.
    ExpectShown(Start({}, Folder("Home")));
}

TEST_F(StartInFolderTest, StartsInTheFolderOfTheProgramWhenItHoldsSaves)
{
    // A copy of the editor in the game folder, started elsewhere (a shortcut
    // with another start folder) with nothing remembered: no dialog, and
    // the game folder is remembered. The folder's name is Hangul with a
    // blank, which the program's own path must survive.
    const QString program = Folder("벨모라 게임") + u'/' + kProgramName;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVENOR_BIN_DIR "/") + kProgramName, program));
    ExpectShown(Start({}, Folder("Home"), program));
    EXPECT_EQ(Remembered(), QFileInfo(Folder("벨모라 게임")).canonicalFilePath());
}

}   // namespace
