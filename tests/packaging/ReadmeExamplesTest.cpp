// README.md's terminal examples are what the programs print: every ```console
// block is run, "$ " line by "$ " line, in a fresh copy of the demo game
// folder, and what each command prints must be what the block shows under it.
// A change of the programs' output that README does not follow fails here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "ConsoleExamples.h"
#include "ProgramRun.h"
#include "UsageText.h"

namespace {

// --- reading the blocks, on texts made to show their faults ---------------

TEST(ConsoleExampleReading, TakesCommandsAndTheLinesTheyPrint)
{
    const QString markdown = QStringLiteral("Text\n"
                                            "```sh\n"
                                            "$ not-run\n"
                                            "```\n"
                                            "```console\n"
                                            "$ first a\n"
                                            "one\n"
                                            "\n"
                                            "two\n"
                                            "$ second 'b c'\n"
                                            "$ third\n"
                                            "three\n"
                                            "```\n"
                                            "More text\n");
    const std::vector<ConsoleExample> examples = ParseConsoleExamples(markdown);
    ASSERT_EQ(examples.size(), 1u);   // the sh block is shown, not run
    const ConsoleExample& example = examples[0];
    EXPECT_EQ(example.line, 5);
    EXPECT_TRUE(example.problem.isEmpty()) << example.problem.toStdString();
    ASSERT_EQ(example.commands.size(), 3u);
    EXPECT_EQ(example.commands[0].line, 6);
    EXPECT_EQ(example.commands[0].command, QStringLiteral("first a"));
    EXPECT_EQ(example.commands[0].expected, QStringLiteral("one\n\ntwo\n"));
    EXPECT_EQ(example.commands[1].command, QStringLiteral("second 'b c'"));
    EXPECT_EQ(example.commands[1].expected, QString());   // prints nothing
    EXPECT_EQ(example.commands[2].expected, QStringLiteral("three\n"));
}

TEST(ConsoleExampleReading, NamesABlockThatCannotBeRun)
{
    const struct {
        const char* markdown;
        const char* problem;
    } cases[] = {
        {"```console\nprinted\n$ cmd\n```\n", "line 2: output before the first \"$ \""},
        {"```console\n$ cmd\nprinted\n", "the block is never closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markdown);
        const std::vector<ConsoleExample> examples = ParseConsoleExamples(QString::fromUtf8(c.markdown));
        ASSERT_EQ(examples.size(), 1u);
        EXPECT_EQ(examples[0].problem, QString::fromUtf8(c.problem));
    }
}

TEST(ConsoleExampleReading, OnlyTimesMayDiffer)
{
    const struct {
        const char* expected;
        const char* actual;
        bool same;
    } cases[] = {
        {"2  2026-12-12 18:52:51  20480\n", "2  2027-01-02 03:04:05  20480\n", true},
        {"state 4, talvenor-backups/SV03D.E5S.0004.20261212-185251\n",
         "state 4, talvenor-backups/SV03D.E5S.0004.20270102-030405\n", true},
        {"state 4, talvenor-backups/SV03D.E5S.0004.20261212-185251\n",
         "state 5, talvenor-backups/SV03D.E5S.0005.20261212-185251\n", false},   // numbers are exact
        {"money  509751  777\n", "money  509751  778\n", false},
        {"name     old\n", "name   old\n", false},   // so is every blank of a column
        {"one line\n", "one line\nand another\n", false},
        {"no newline\n", "no newline", false},
        {"2026-12-12 18:52:51\n", "2026-12-12 18:52\n", false},   // a time only for a time of the same form
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(SameOutput(QString::fromUtf8(c.expected), QString::fromUtf8(c.actual)), c.same) << c.actual;
    }
}

TEST(ManPageExampleReading, TakesTheExampleLinesOnlyAsAShellReadsThem)
{
    const QString roff = QStringLiteral(".SH DESCRIPTION\n"
                                        ".EX\n"
                                        "not\\-an\\-example\n"
                                        ".EE\n"
                                        ".SH EXAMPLES\n"
                                        "Go to the game folder:\n"
                                        ".EX\n"
                                        "cd /path/to/Velmora\n"
                                        ".EE\n"
                                        "Change it:\n"
                                        ".PP\n"
                                        ".in +4n\n"
                                        ".EX\n"
                                        "tool set F \\(aqa[*]=1\\(aq \\-\\-force\n"
                                        "editor F\n"
                                        "echo \\(dqx\\(dq | tool import F \\-\n"
                                        ".EE\n"
                                        ".in\n"
                                        ".SH SEE ALSO\n"
                                        ".EX\n"
                                        "not an example either\n"
                                        ".EE\n");
    EXPECT_EQ(ManPageExampleScript(roff), QStringLiteral("tool set F 'a[*]=1' --force\n"
                                                         "echo \"x\" | tool import F -\n"));
}

// --- README.md against the programs ---------------------------------------

// A copy of the demo game folder, as the tests of the programs use it.
bool CopyDemoFolder(const QString& to)
{
    const QDir fixture(QStringLiteral(TALVENOR_FIXTURE_DIR));
    const QStringList names = fixture.entryList(QDir::Files);
    for (const QString& name : names)
        if (!QFile::copy(fixture.filePath(name), QDir(to).filePath(name)))
            return false;
    return !names.isEmpty();
}

// Runs command as a shell in a terminal does, with the programs of this
// build first on the path; standard error goes where standard output goes,
// as both reach a terminal.
ProgramRun RunTyped(const QString& command, const QString& folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       QStringLiteral(TALVENOR_BIN_DIR ":") + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));   // the order a glob expands to
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), command});
    process.closeWriteChannel();
    ProgramRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("did not finish");
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

TEST(ReadmeExamples, PrintWhatTheProgramsPrint)
{
    const QString readme = ReadText(SourceFile(QStringLiteral("README.md")));
    ASSERT_FALSE(readme.isEmpty());
    const std::vector<ConsoleExample> examples = ParseConsoleExamples(readme);
    // A README whose blocks lost their mark would pass with nothing run.
    ASSERT_GE(examples.size(), 5u) << "README.md has fewer ```console blocks than it should";
    for (const ConsoleExample& example : examples) {
        SCOPED_TRACE(QStringLiteral("README.md:%1").arg(example.line).toStdString());
        EXPECT_TRUE(example.problem.isEmpty()) << example.problem.toStdString();
        EXPECT_FALSE(example.commands.empty());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(CopyDemoFolder(folder.path()));
        for (const ConsoleCommand& command : example.commands) {
            const ProgramRun run = RunTyped(command.command, folder.path());
            EXPECT_TRUE(run.err.isEmpty()) << "README.md:" << command.line << ": " << run.err.toStdString();
            EXPECT_TRUE(SameOutput(command.expected, run.out))
                << "README.md:" << command.line << ": $ " << command.command.toStdString() << "\nREADME shows:\n"
                << command.expected.toStdString() << "the program prints:\n"
                << run.out.toStdString();
        }
    }
}

// talvenor-cli(1)'s examples follow one another: run in that order on a
// demo folder, as the page tells a reader to try them, every command
// succeeds but the one the example itself expects to fail (an import into
// the demo's too-short SV09D.E5S, which the loop reports). diff and check
// exit 3 when they find what they show.
TEST(ManPageExamples, RunOneAfterAnotherOnADemoFolder)
{
    const QString script = ManPageExampleScript(ReadText(SourceFile(QStringLiteral("docs/man/talvenor-cli.1"))));
    ASSERT_FALSE(script.isEmpty());
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString log = QDir(home.path()).filePath(QStringLiteral("runs.log"));
    // Each talvenor-cli the examples run is logged with its exit status.
    const QString logged = QStringLiteral("talvenor-cli() { command talvenor-cli \"$@\"; local s=$?; "
                                          "echo \"$s talvenor-cli $*\" >> '%1'; return $s; }\n")
                               .arg(log)
                           + script;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       QStringLiteral(TALVENOR_BIN_DIR ":") + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("HOME"), home.path());   // talvenor-demo ~/velmora-demo
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), logged});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const QStringList runs = ReadText(log).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_GE(runs.size(), 15) << runs.join(u'\n').toStdString();   // every example ran
    for (const QString& run : runs) {
        const QString status = run.section(u' ', 0, 0);
        const QString command = run.section(u' ', 1, 2);
        const bool expected =
            status == u"0" || (status == u"3" && (command == u"talvenor-cli diff" || command == u"talvenor-cli check"))
            || (status == u"1" && run.endsWith(QStringLiteral("import SV09D.E5S -")));
        EXPECT_TRUE(expected) << run.toStdString() << "\n" << process.readAllStandardError().toStdString();
    }
}

}   // namespace
