// The editor's own options, answered by the built editor before the window
// system starts: run without any display, an editor that got as far as Qt's
// window system would abort instead of exiting.
#include "EditorProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const QByteArray kUsage("Usage: talvenor [--] [GAME_DIR | FILE]\n");

struct OptionCase {
    std::vector<std::string> arguments;
    int exitCode;
    QByteArray out;   // the start of what is printed on stdout
    QByteArray err;   // all of stderr
    bool wholeOut = false;
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << "talvenor";
    for (const std::string& argument : c.arguments)
        *os << " '" << argument << "'";
}

// Without a display the editor cannot start, and says so itself rather
// than let Qt abort.
const QByteArray kNoDisplay("talvenor: no display to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                            "talvenor-cli lists, exports and sets save files without one\n");

QByteArray Refused(const char* option)
{
    return QByteArray("talvenor: unknown option '") + option + "'\n" + kUsage;
}

class CommandLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay)
{
    const OptionCase& c = GetParam();
    QTemporaryDir work, config;
    ASSERT_TRUE(work.isValid() && config.isValid());

    const EditorRun run = RunEditorProcess(
        {QStringLiteral(TALVENOR_BIN_DIR "/talvenor"), c.arguments, work.path(), config.path(), false});

    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.wholeOut)
        EXPECT_EQ(run.out, c.out);
    else
        EXPECT_TRUE(run.out.startsWith(c.out)) << run.out.toStdString();
    EXPECT_EQ(run.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        OptionCase{{"--help"}, 0, kUsage + "\nTalvenor edits the save files of the game Velmora", {}, false},
        OptionCase{{"-h"}, 0, kUsage, {}, false}, OptionCase{{"Velmora", "--help"}, 0, kUsage, {}, false},
        OptionCase{{"--version"}, 0, "talvenor 1.6\n", {}, true},
        OptionCase{{"a", "b", "--version"}, 0, "talvenor 1.6\n", {}, true},
        OptionCase{{"--bogus"}, 2, {}, Refused("--bogus"), true},
        OptionCase{{"-reverse"}, 2, {}, Refused("-reverse"), true},
        // Qt's own options never reach Qt.
        OptionCase{{"-platform", "offscreen"}, 2, {}, Refused("-platform"), true},
        OptionCase{{"Velmora", "-style", "fusion"}, 2, {}, Refused("-style"), true}));

#ifndef _WIN32
// Anything that would open the window; Windows always has a display.
INSTANTIATE_TEST_SUITE_P(NoDisplay, CommandLineTest,
                         ::testing::Values(OptionCase{{}, 1, {}, kNoDisplay, true},
                                           OptionCase{{"Velmora"}, 1, {}, kNoDisplay, true},
                                           OptionCase{{"a", "b"}, 1, {}, kNoDisplay, true}));
#endif

TEST(CommandLineHelpTest, TellsHowTheGameFolderIsFound)
{
    QTemporaryDir work, config;
    ASSERT_TRUE(work.isValid() && config.isValid());
    const EditorRun run =
        RunEditorProcess({QStringLiteral(TALVENOR_BIN_DIR "/talvenor"), {"--help"}, work.path(), config.path(), false});
    ASSERT_TRUE(run.finished);
    const QString help = QString::fromUtf8(run.out);
    // In the order they are tried.
    const QStringList steps{QStringLiteral("GAME_DIR, or the folder that holds FILE"),
                            QStringLiteral("the current folder, when it holds save files"),
                            QStringLiteral("the folder of the program, when it holds save files"),
                            QStringLiteral("the game folder used last time"), QStringLiteral("folder dialog")};
    qsizetype at = 0;
    for (const QString& step : steps) {
        const qsizetype found = help.indexOf(step, at);
        EXPECT_GT(found, at - 1) << step.toStdString() << " not after the step before it in:\n" << help.toStdString();
        at = found < 0 ? at : found;
    }
    for (const char* option : {"-h, --help", "--version", "--  "})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
}

}   // namespace
