// The manual pages document exactly the command line the programs accept:
// every command and option --help lists is in the page, and every option
// the page documents is in --help, so neither drifts when the other changes.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

#include "ProgramRun.h"
#include "UsageText.h"

namespace {

// QSet has no order, so sets are sorted to make comparisons and failure messages stable.
QStringList Sorted(const QSet<QString>& set)
{
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

QString Shown(const QSet<QString>& set)
{
    return Sorted(set).join(QStringLiteral(", "));
}

// --- the readers, on texts made to show their faults --------------------

struct HelpCase {
    // Used by the instantiation's lambda as the test's name suffix.
    const char* name;
    const char* help;
    // Compared as a set, so order does not matter.
    QStringList options;
    // Compared as a list: commands in order of first appearance, each once.
    QStringList commands;
};

class HelpReading : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpReading, FindsOptionsAndCommands)
{
    const HelpCase& c = GetParam();
    // "tool" is the program name that a usage line must start with before a command is taken from
    // it.
    const HelpUsage usage = ParseHelp(QString::fromUtf8(c.help), QStringLiteral("tool"));
    EXPECT_EQ(Sorted(usage.options), Sorted(QSet<QString>(c.options.begin(), c.options.end())));
    EXPECT_EQ(usage.commands, c.commands);
}

// The second case names diff twice yet expects it once; the third shows that dashes inside words,
// a lone "-" and "--" are not options.
INSTANTIATE_TEST_SUITE_P(
    Texts, HelpReading,
    testing::Values(HelpCase{"OptionLinesOfQtsParser",
                             "Usage: tool [options] command\n"
                             "Options:\n"
                             "  -h, --help                   Shows this help.\n"
                             "  --kind <slot|battle|common>  The kind of FILE, when its name does not tell\n"
                             "                               it.\n",
                             {"-h", "--help", "--kind"},
                             {}},
                    HelpCase{"UsageLinesNameCommandsAndTheirOptions",
                             "Usage:\n"
                             "  tool list [DIR]\n"
                             "  tool diff FILE OTHER [--kind slot|battle|common] [--json]\n"
                             "  tool diff FILE@N\n"
                             "  tool --version\n",
                             {"--kind", "--json", "--version"},
                             {"list", "diff"}},
                    HelpCase{
                        "DashesInsideWordsAreNoOptions",
                        "Shows read-only files of talvenor-cli (JSON \"-\" reads standard input); -- ends options.\n",
                        {},
                        {}}),
    [](const testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

// Options are kept per command, and an option's <a|b|c> placeholder is split on "|" into its
// values.
TEST(HelpReading, KeepsEachCommandsOptionsAndAnOptionsValues)
{
    const HelpUsage usage = ParseHelp(QStringLiteral("  --kind <slot|battle|common>  The kind.\n"
                                                     "  tool import FILE JSON [--kind slot|battle|common] [--force]\n"
                                                     "  tool restore FILE\n"),
                                      QStringLiteral("tool"));
    EXPECT_EQ(Sorted(usage.optionsOf.value(QStringLiteral("import"))), (QStringList{"--force", "--kind"}));
    // value() of a command with no options yields an empty set.
    EXPECT_TRUE(usage.optionsOf.value(QStringLiteral("restore")).isEmpty());
    // Only the option line's <...> gives values; the usage line's bracketed "slot|battle|common"
    // does not.
    EXPECT_EQ(usage.valuesOf.value(QStringLiteral("--kind")), (QStringList{"slot", "battle", "common"}));
}

struct PageCase {
    const char* name;
    const char* roff;
    QStringList options;
    QStringList commands;
};

class ManPageReading : public testing::TestWithParam<PageCase> {};

TEST_P(ManPageReading, FindsOptionsAndCommands)
{
    const PageCase& c = GetParam();
    const ManUsage usage = ParseManPage(QString::fromUtf8(c.roff));
    EXPECT_EQ(Sorted(usage.options), Sorted(QSet<QString>(c.options.begin(), c.options.end())));
    EXPECT_EQ(usage.commands, c.commands);
}

// Covered here: "--" alone is no option because a letter must follow the dashes, names in
// DESCRIPTION or EXAMPLES do not count, FILES entries are not commands, and lines starting with
// .\" are skipped.
INSTANTIATE_TEST_SUITE_P(
    Pages, ManPageReading,
    testing::Values(
        PageCase{"EntriesOfOptions",
                 ".SH OPTIONS\n.TP\n.BR \\-h \", \" \\-\\-help\nPrints the usage.\n"
                 ".TP\n.BI \\-\\-kind \" KIND\"\nThe kind.\n.TP\n.B \\-\\-\nEnds the options.\n",
                 {"-h", "--help", "--kind"},
                 {}},
        PageCase{"SynopsisOptionsButNotThoseNamedInPassing",
                 ".SH SYNOPSIS\n.B tool\n.RB [ \\-\\-json ]\n.SH DESCRIPTION\nA folder named \\-style is a folder.\n"
                 "See \\fBother \\-\\-from\\fP.\n"
                 ".SH EXAMPLES\n.EX\ntool\\-cli export F \\-\\-kind slot\n.EE\n",
                 {"--json"},
                 {}},
        PageCase{"EntriesOfCommands",
                 ".SH COMMANDS\n.TP\n.BR list \" [\\fIDIR\\fP] [\" \\-\\-json ]\nLists with \\-\\-all.\n"
                 ".TP\n.BI export \" FILE\"\nExports.\n"
                 ".TP\n.B restore\nRestores.\n.SH FILES\n.TP\n.B SVCMN.E5S\nThe common file.\n",
                 {"--json"},
                 {"list", "export", "restore"}},
        PageCase{"CommentsAreNotRead",
                 ".\\\" see \\-\\-secret\n.SH OPTIONS\n.\\\" .TP\n.TP\n.B \\-\\-version\nPrints the version.\n",
                 {"--version"},
                 {}}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// --- the programs and their pages ----------------------------------------

struct Program {
    const char* name;
    const char* page;
    // When true, SetUp also requires --help to list at least one command.
    bool hasCommands;
};

// Lets gtest print the program's name in failure messages instead of the struct's raw bytes.
void PrintTo(const Program& program, std::ostream* os)
{
    *os << program.name;
}

// SetUp runs before each test, so every test runs --help again and parses the page again.
class ManPageAgreesWithHelp : public testing::TestWithParam<Program> {
protected:
    void SetUp() override
    {
        const Program& program = GetParam();
        // RunProgram reports -1 for a crash or a timeout, which this assertion also catches.
        const ProgramRun run = RunProgram(BuiltProgram(QString::fromLatin1(program.name)), {QStringLiteral("--help")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        m_help = ParseHelp(run.out, QString::fromLatin1(program.name));
        // The page is read from the source tree, not from an installed copy.
        const QString roff = ReadText(SourceFile(QString::fromLatin1(program.page)));
        // ReadText gives an empty string when the file cannot be opened.
        ASSERT_FALSE(roff.isEmpty()) << program.page;
        m_page = ParseManPage(roff);
        // Nothing found would make every comparison below pass.
        ASSERT_TRUE(m_help.options.contains(QStringLiteral("--help"))) << run.out.toStdString();
        if (program.hasCommands) {
            ASSERT_FALSE(m_help.commands.isEmpty()) << run.out.toStdString();
        }
    }

    HelpUsage m_help;
    ManUsage m_page;
};

TEST_P(ManPageAgreesWithHelp, DocumentsEveryOptionOfHelp)
{
    // The set is copied because subtract() changes the set it is called on.
    const QSet<QString> missing = QSet<QString>(m_help.options).subtract(m_page.options);
    EXPECT_TRUE(missing.isEmpty()) << GetParam().page << " lacks " << Shown(missing).toStdString();
}

TEST_P(ManPageAgreesWithHelp, DocumentsNoOptionHelpLacks)
{
    const QSet<QString> extra = QSet<QString>(m_page.options).subtract(m_help.options);
    EXPECT_TRUE(extra.isEmpty()) << GetParam().page << " documents " << Shown(extra).toStdString()
                                 << ", which --help does not list";
}

TEST_P(ManPageAgreesWithHelp, DocumentsExactlyTheCommandsOfHelp)
{
    // Both lists are made into sets so that order does not matter.
    const QSet<QString> help(m_help.commands.begin(), m_help.commands.end());
    const QSet<QString> page(m_page.commands.begin(), m_page.commands.end());
    EXPECT_EQ(Sorted(page), Sorted(help)) << GetParam().page << " and --help list different commands";
    // A name listed twice shrinks the set: "list", "export", "list" give 2 against 3.
    EXPECT_EQ(page.size(), m_page.commands.size()) << GetParam().page << " documents a command twice";
}

INSTANTIATE_TEST_SUITE_P(Programs, ManPageAgreesWithHelp,
                         testing::Values(Program{"talvenor-cli", "docs/man/talvenor-cli.1", true},
                                         Program{"talvenor", "docs/man/talvenor.1", false},
                                         Program{"talvenor-demo", "docs/man/talvenor-demo.1", false}),
                         [](const testing::TestParamInfo<Program>& info) {
                             // gtest test names allow only letters, digits and underscores, so "-"
                             // is turned into "_".
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}   // namespace
