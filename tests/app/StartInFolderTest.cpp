// Starts the editor's start-up probe (the editor's own start-up, quitting
// once its window is shown), headless: a folder it cannot enter or a command
// line it rejects would stop it at a message box instead, which the test sees
// as a start that never ends.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StartInFolderTest : public ::testing::TestWithParam<std::vector<std::string>> {
protected:
    static void SetUpTestSuite()
    {
        // QProcess wants an application object.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "talvenor_app_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
};

TEST_P(StartInFolderTest, OpensAFolderNamedLikeAQtOption)
{
    // The folder is empty: the editor reads no save file before File > Open.
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    ASSERT_TRUE(QDir(parent.path()).mkdir(QStringLiteral("-reverse")));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(environment);
    editor.setProcessChannelMode(QProcess::MergedChannels);
    editor.setWorkingDirectory(parent.path());
    QStringList arguments;
    for (const std::string& argument : GetParam())
        arguments.append(QString::fromStdString(argument));
    editor.start(QStringLiteral(TALVENOR_BIN_DIR "/talvenor-startprobe"), arguments);
    ASSERT_TRUE(editor.waitForStarted(10000)) << editor.errorString().toStdString();

    const bool finished = editor.waitForFinished(20000);
    if (!finished) {
        editor.kill();
        editor.waitForFinished();
    }
    EXPECT_TRUE(finished) << "still running: stopped at a message box? " << editor.readAll().toStdString();
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor.exitCode(), 0) << editor.readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(CommandLines, StartInFolderTest,
                         ::testing::Values(std::vector<std::string>{"-reverse"},
                                           std::vector<std::string>{"--", "-reverse"}));

} // namespace
