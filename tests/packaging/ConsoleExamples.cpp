/*
 * Reads a Markdown document line by line into its console examples, compares a program's output
 * with an example's after masking timestamps, and turns a roff manual page's examples into a shell
 * script. The parser keeps one pointer to the example being filled: a ```console line opens an
 * example, each "$ " line starts a command, and the lines that follow are added to that command's
 * expected output until a bare fence closes the block. Neither of the other functions shares any
 * state with the parser.
 */
#include "ConsoleExamples.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Fences match only as whole lines, so an indented fence or one with trailing blanks is not
// recognised.
const QString kFence = QStringLiteral("```");
const QString kConsoleFence = QStringLiteral("```console");
const QString kPrompt = QStringLiteral("$ ");

// The times of an output, each replaced by its form.
QString WithoutTimes(QString text)
{
    // Both patterns are anchored by word boundaries, so "2026-12-12 18:52" is left as it is and
    // must then match exactly.
    static const QRegularExpression kShownTime(QStringLiteral(R"(\b\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\b)"));
    static const QRegularExpression kNameTime(QStringLiteral(R"(\b\d{8}-\d{6}\b)"));
    text.replace(kShownTime, QStringLiteral("YYYY-MM-DD hh:mm:ss"));
    text.replace(kNameTime, QStringLiteral("YYYYMMDD-hhmmss"));
    return text;
}

}   // namespace

std::vector<ConsoleExample> ParseConsoleExamples(const QString& markdown)
{
    std::vector<ConsoleExample> examples;
    const QStringList lines = markdown.split(u'\n');
    // Points at examples.back(); it stays valid because nothing is pushed while a block is open.
    ConsoleExample* open = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int number = int(i) + 1;
        if (!open) {
            if (line == kConsoleFence) {
                examples.push_back({number, {}, {}});
                open = &examples.back();
            }
            continue;
        }
        if (line == kFence) {
            open = nullptr;
        } else if (line.startsWith(kPrompt)) {
            open->commands.push_back({number, line.mid(kPrompt.size()), {}});
        } else if (open->commands.empty()) {
            // Only the first stray line is reported.
            if (open->problem.isEmpty())
                open->problem = QStringLiteral("line %1: output before the first \"$ \"").arg(number);
        } else {
            // An empty line inside the block adds a bare newline: "one", "", "two" give
            // "one\n\ntwo\n".
            open->commands.back().expected += line + u'\n';
        }
    }
    // An unclosed block is still returned, with its commands, so the caller can report it.
    if (open && open->problem.isEmpty())
        open->problem = QStringLiteral("the block is never closed");
    return examples;
}

bool SameOutput(const QString& expected, const QString& actual)
{
    return WithoutTimes(expected) == WithoutTimes(actual);
}

QString ManPageExampleScript(const QString& roff)
{
    static const QRegularExpression kReadersOwn(QStringLiteral(R"(^(cd /path/to/\S+|editor \S+)$)"));
    QString script;
    bool inExamples = false;
    bool inExample = false;
    for (QString line : roff.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".SH "))) {
            // Any other .SH heading ends the EXAMPLES section.
            inExamples = line == u".SH EXAMPLES";
            continue;
        }
        if (!inExamples)
            continue;
        if (line == u".EX" || line == u".EE") {
            inExample = line == u".EX";
            continue;
        }
        if (!inExample)
            continue;
        // \e is undone last: roff "\e-n" becomes "\-n", but would become "-n" if \e were undone
        // before \-.
        line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
        line.replace(QStringLiteral("\\(aq"), QStringLiteral("'"));
        line.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
        line.replace(QStringLiteral("\\e"), QStringLiteral("\\"));
        line.replace(QStringLiteral("\\&"), QString());
        // The pattern must match the whole line, so a cd or editor line with more words is kept.
        if (!kReadersOwn.match(line).hasMatch())
            script += line + u'\n';
    }
    return script;
}
