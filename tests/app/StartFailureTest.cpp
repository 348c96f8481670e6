// A start that fails shows its message box and also says why on standard
// error, for a player who started the editor from a terminal. The built
// editor is run headless; it then waits at its box, so the test reads the
// line as soon as it is written and ends the editor.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FailureCase {
    const char* name;
    QStringList arguments;
    QByteArray err;   // all that is printed before the box
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(StartFailureTest, IsPrintedOnStandardError)
{
    const FailureCase& c = GetParam();
    QTemporaryDir work, config, runtime;   // runtime: private, so that Qt warns of nothing
    ASSERT_TRUE(work.isValid() && config.isValid() && runtime.isValid());
    ASSERT_TRUE(QDir(work.path()).mkdir(QStringLiteral("Velmora")));

    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(environment);
    editor.setWorkingDirectory(work.path());
    editor.setReadChannel(QProcess::StandardError);
    editor.start(QStringLiteral(TALVENOR_BIN_DIR "/talvenor"), c.arguments);
    ASSERT_TRUE(editor.waitForStarted(10000));

    QByteArray err;
    while (!err.endsWith('\n') && editor.waitForReadyRead(20000))
        err += editor.readAllStandardError();
    err += editor.readAllStandardError();
    // Still running: waiting at the message box that says the same.
    EXPECT_EQ(editor.state(), QProcess::Running);
    editor.kill();
    editor.waitForFinished();
    EXPECT_EQ(err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartFailureTest,
    ::testing::Values(FailureCase{"FolderCannotBeEntered",
                                  {QStringLiteral("Missing")},
                                  "talvenor: 게임 폴더를 열 수 없습니다: Missing\n"},
                      FailureCase{"MoreThanOneFolder",
                                  {QStringLiteral("Velmora"), QStringLiteral("Missing")},
                                  "talvenor: 게임 폴더는 하나만 지정할 수 있습니다:\nVelmora\nMissing\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}   // namespace
