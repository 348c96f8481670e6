// The bash completion of talvenor-cli, run by bash as a shell runs it: the
// completion function is called with the words typed so far, and what it
// leaves in COMPREPLY is compared with what talvenor-cli --help offers and
// with the files of a game folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ProgramRun.h"
#include "UsageText.h"

namespace {

// Sources the completion, finds the function it registered for talvenor-cli
// and calls it as bash's programmable completion does; prints COMPREPLY.
const char* const kDriver = R"(
source "$1" || exit 90
shift
registered=$(complete -p talvenor-cli) || exit 91
function=${registered##*-F }
function=${function%% *}
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
"$function" talvenor-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
if [ ${#COMPREPLY[@]} -gt 0 ]; then printf '%s\n' "${COMPREPLY[@]}"; fi
)";

// The driver receives this path as $1 and sources it before it looks up the function registered
// for talvenor-cli.
QString CompletionFile()
{
    return SourceFile(QStringLiteral("packaging/bash-completion/talvenor-cli"));
}

// words: the command line so far, the word being completed last.
QStringList Complete(const QStringList& words, const QString& folder = QDir::tempPath())
{
    // After -c and the script, "bash" becomes $0 and the completion file $1; the driver's shift
    // drops the file, so "$@" holds just the words. The folder argument is where the run happens,
    // so relative file names complete against it.
    const ProgramRun run =
        RunProgram(QStringLiteral("bash"),
                   QStringList{QStringLiteral("--norc"), QStringLiteral("-c"), QString::fromLatin1(kDriver),
                               QStringLiteral("bash"), CompletionFile()}
                       + words,
                   folder);
    // A nonzero exit is the driver's own 90 (the script failed to source) or 91 (no completion was
    // registered), or a failure of the completion function.
    EXPECT_EQ(run.exitCode, 0) << "completing " << words.join(u' ').toStdString();
    // Nothing on standard error: it would show up in the user's terminal.
    EXPECT_EQ(run.err, QString()) << "completing " << words.join(u' ').toStdString();
    // Each COMPREPLY entry comes out on a line of its own; SkipEmptyParts turns an empty COMPREPLY
    // into an empty list. Sorting makes the comparison ignore the order the function produced.
    QStringList replies = run.out.split(u'\n', Qt::SkipEmptyParts);
    replies.sort();
    return replies;
}

// Expected lists are sorted the same way as the replies, so list equality compares what is offered
// and not its order.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// A QSet has no defined order, so it is turned into a list before sorting.
QStringList Sorted(const QSet<QString>& set)
{
    return Sorted(QStringList(set.begin(), set.end()));
}

// The exit code is checked without stopping the test, so the output is parsed even when --help
// fails.
HelpUsage CliHelp()
{
    const ProgramRun run = RunProgram(BuiltProgram(QStringLiteral("talvenor-cli")), {QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    return ParseHelp(run.out, QStringLiteral("talvenor-cli"));
}

// --- agreement with --help -------------------------------------------------

TEST(BashCompletionAgreesWithHelp, OffersExactlyTheCommands)
{
    // The empty last word completes the command position with no prefix, so every command of
    // --help must be offered.
    const HelpUsage help = CliHelp();
    ASSERT_FALSE(help.commands.isEmpty());
    EXPECT_EQ(Complete({QStringLiteral("talvenor-cli"), QString()}), Sorted(help.commands))
        << "a command of --help is not completed, or the completion offers one that is gone";
}

// After a command, "--" completes the options that command takes and the
// options no command line names (--help, --version), nothing else.
TEST(BashCompletionAgreesWithHelp, OffersEachCommandsOptions)
{
    // Every option that some command's line names is removed, leaving those no command names. For
    // example, options {--help, --version, --kind, --force} with import naming --kind and --force
    // leave {--help, --version}.
    const HelpUsage help = CliHelp();
    QSet<QString> global = help.options;
    for (const QSet<QString>& options : help.optionsOf)
        global.subtract(options);
    for (const QString& command : help.commands) {
        // The copy keeps global unchanged, since unite adds to the set it is called on.
        QSet<QString> expected = QSet<QString>(global).unite(help.optionsOf.value(command));
        // Only long options can match the typed prefix "--", so short forms are dropped from what
        // is expected.
        expected.removeIf([](const QString& option) { return !option.startsWith(QStringLiteral("--")); });
        EXPECT_EQ(Complete({QStringLiteral("talvenor-cli"), command, QStringLiteral("--")}), Sorted(expected))
            << "options of " << command.toStdString();
    }
}

TEST(BashCompletionAgreesWithHelp, OffersTheValuesOfKind)
{
    const HelpUsage help = CliHelp();
    // valuesOf maps an option to the values --help lists for it; the empty word after --kind is
    // the one being completed.
    const QStringList kinds = help.valuesOf.value(QStringLiteral("--kind"));
    ASSERT_FALSE(kinds.isEmpty()) << "--help no longer lists the values of --kind";
    EXPECT_EQ(Complete({QStringLiteral("talvenor-cli"), QStringLiteral("export"), QStringLiteral("F"),
                        QStringLiteral("--kind"), QString()}),
              Sorted(kinds));
}

// --- words and files ---------------------------------------------------------

struct CompletionCase {
    const char* name;
    // The command line so far; the last word is the one being completed and may be empty.
    QStringList words;
    QStringList expected;
};

// gtest prints the parameter as the typed line ending in a bar, so an empty last word shows as a
// space before the bar.
void PrintTo(const CompletionCase& c, std::ostream* os)
{
    *os << c.words.join(u' ').toStdString() << '|';
}

// A game folder with every kind of name the completion tells apart.
class BashCompletion : public testing::TestWithParam<CompletionCase> {
protected:
    void SetUp() override
    {
        // Each file is created empty: opening it for writing creates it, and the QFile closes it
        // when it goes out of scope.
        ASSERT_TRUE(m_folder.isValid());
        // Some names are there so they are left out. No case expects SV10D.E5S, SV00D.E5S.old or
        // SV03D.E5S.bakup, and the save cases leave out the text and JSON files, while the
        // lowercase sv02d.e5s is offered.
        for (const char* name :
             {"SV00D.E5S", "SV01S.E5S", "SVCMN.E5S", "sv02d.e5s", "SV03D.E5S.bak", "SV03D.E5S.bak.2", "SV03D.E5S.bakup",
              "SV10D.E5S", "SV00D.E5S.old", "notes.txt", "slot3.json", "SLOT4.JSON", "my save.json"}) {
            QFile file(m_folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        }
        // The folders are made before the second loop, since opening a file for writing does not
        // create a missing folder.
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("game")));
        // The history: states 1 and 12 of SV00D.E5S, one of another file.
        ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("talvenor-backups")));
        // History names carry the state number with leading zeros. The restore and diff cases
        // expect 0001 and 0012 of SV00D.E5S to be offered as 1 and 12, beside first. The SV01S.E5S
        // entry must not be offered for SV00D.E5S.
        for (const char* name :
             {"game/SVCMN.E5S", "game/readme.txt", "talvenor-backups/SV00D.E5S.0001.20261212-180000",
              "talvenor-backups/SV00D.E5S.0012.20261212-181900", "talvenor-backups/SV01S.E5S.0003.20261212-181900"}) {
            QFile file(m_folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
        }
    }

    // The folder and everything made in it are removed when the fixture is destroyed.
    QTemporaryDir m_folder;
};

// Folders are offered too, to walk into.
const QStringList kSaves{"SV00D.E5S", "SV01S.E5S", "SVCMN.E5S", "game", "sv02d.e5s", "talvenor-backups"};
// Only exact .bak and .bak.N backups join the saves; SV03D.E5S.bakup stays out.
const QStringList kSavesAndBackups = kSaves + QStringList{"SV03D.E5S.bak", "SV03D.E5S.bak.2"};

TEST_P(BashCompletion, Offers)
{
    const CompletionCase& c = GetParam();
    // The run happens in the fixture's folder, so the relative names of the cases resolve there.
    EXPECT_EQ(Complete(c.words, m_folder.path()), Sorted(c.expected));
}

// The lambda names each test after its case's name, so the names must stay unique and valid as
// test names. Cases with "=" pass the word bash splits off an option at the equals sign as a word
// of its own, as the completion function receives it.
INSTANTIATE_TEST_SUITE_P(
    Words, BashCompletion,
    testing::Values(
        CompletionCase{"CommandsByPrefix", {"talvenor-cli", "re"}, {"restore"}},
        CompletionCase{"CommandAfterAnOption", {"talvenor-cli", "--kind", "slot", "ex"}, {"export"}},
        CompletionCase{"GlobalOptionsBeforeTheCommand", {"talvenor-cli", "--v"}, {"--version"}},
        CompletionCase{"ImportOptionsAfterItsFiles",
                       {"talvenor-cli", "import", "F", "J", "--"},
                       {"--force", "--help", "--kind", "--version"}},
        CompletionCase{"KindAfterAnEqualsSign", {"talvenor-cli", "diff", "--kind", "=", "b"}, {"battle"}},
        CompletionCase{"KindByPrefix", {"talvenor-cli", "import", "--kind", "co"}, {"common"}},
        CompletionCase{"ExportTakesSavesAndBackups", {"talvenor-cli", "export", ""}, kSavesAndBackups},
        CompletionCase{"BothFilesOfDiff", {"talvenor-cli", "diff", "SV03D.E5S.bak", ""}, kSavesAndBackups},
        CompletionCase{"KindValueIsNoFileArgument", {"talvenor-cli", "export", "--kind", "slot", ""}, kSavesAndBackups},
        CompletionCase{"ImportWritesOnlyIntoSaves", {"talvenor-cli", "import", ""}, kSaves},
        CompletionCase{"RestoreTakesTheSaveNotItsBackup", {"talvenor-cli", "restore", ""}, kSaves},
        CompletionCase{"ImportReadsJson",
                       {"talvenor-cli", "import", "SV00D.E5S", ""},
                       {"SLOT4.JSON", "game", "my save.json", "slot3.json", "talvenor-backups"}},
        CompletionCase{"FilesByPrefix",
                       {"talvenor-cli", "export", "SV0"},
                       {"SV00D.E5S", "SV01S.E5S", "SV03D.E5S.bak", "SV03D.E5S.bak.2"}},
        CompletionCase{"FilesInAFolder", {"talvenor-cli", "diff", "game/"}, {"game/SVCMN.E5S"}},
        CompletionCase{"ListTakesAFolder", {"talvenor-cli", "list", ""}, {"game", "talvenor-backups"}},
        CompletionCase{"SetWritesOnlyIntoSaves", {"talvenor-cli", "set", ""}, kSaves},
        CompletionCase{"SetAssignmentsAreNoFiles", {"talvenor-cli", "set", "SV00D.E5S", ""}, {}},
        CompletionCase{"BackupsOfASave", {"talvenor-cli", "backups", ""}, kSaves},
        CompletionCase{
            "CheckTakesSavesOneAfterAnother", {"talvenor-cli", "check", "SV00D.E5S", "SVCMN.E5S", ""}, kSaves},
        CompletionCase{
            "RestoreFromTheStatesKept", {"talvenor-cli", "restore", "SV00D.E5S", "--from", ""}, {"1", "12", "first"}},
        CompletionCase{
            "RestoreFromAfterAnEqualsSign", {"talvenor-cli", "restore", "SV00D.E5S", "--from", "=", "1"}, {"1", "12"}},
        CompletionCase{"RestoreFromWithoutHistory", {"talvenor-cli", "restore", "SVCMN.E5S", "--from", ""}, {"first"}},
        CompletionCase{
            "FileAfterFrom", {"talvenor-cli", "restore", "--from", "first", "SV0"}, {"SV00D.E5S", "SV01S.E5S"}},
        CompletionCase{"DiffStatesOfAFile",
                       {"talvenor-cli", "diff", "SV00D.E5S", "SV00D.E5S@"},
                       {"SV00D.E5S@1", "SV00D.E5S@12", "SV00D.E5S@first"}},
        CompletionCase{"DiffStatesInAFolder", {"talvenor-cli", "diff", "game/SVCMN.E5S@f"}, {"game/SVCMN.E5S@first"}},
        CompletionCase{"NothingAfterTheLastArgument", {"talvenor-cli", "restore", "SV00D.E5S", ""}, {}},
        CompletionCase{"NothingForAnUnknownCommand", {"talvenor-cli", "frobnicate", ""}, {}},
        CompletionCase{"AfterDoubleDashDashesAreFiles", {"talvenor-cli", "export", "--", ""}, kSavesAndBackups}),
    [](const testing::TestParamInfo<CompletionCase>& info) { return info.param.name; });

}   // namespace
