#include "UsageText.h"

#include <QRegularExpression>

namespace {

// An option word: a dash or two, then a letter; never the inside of a word
// such as "talvenor-cli" or "read-only".
const QRegularExpression kOption(QStringLiteral(R"((?<![\w-])(--?[A-Za-z][\w-]*))"));
const QRegularExpression kLongOption(QStringLiteral(R"((?<![\w-])(--[A-Za-z][\w-]*))"));

QSet<QString> Matches(const QRegularExpression& expression, const QString& text)
{
    QSet<QString> found;
    for (const QRegularExpressionMatch& match : expression.globalMatch(text))
        found.insert(match.captured(1));
    return found;
}

// The text of a roff line without its escapes for dashes, quotes and fonts.
QString Plain(QString line)
{
    line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    line.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
    line.replace(QStringLiteral("\\(aq"), QStringLiteral("'"));
    line.replace(QStringLiteral("\\&"), QString());
    line.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    return line;
}

// The words of a roff line, without a leading font macro (.B, .BR, .BI...).
QString Words(const QString& line)
{
    QString text = Plain(line);
    text.remove(QRegularExpression(QStringLiteral(R"(^\.[BIR]{1,2}\s+)")));
    text.remove(u'"');
    return text.trimmed();
}

}   // namespace

HelpUsage ParseHelp(const QString& help, const QString& program)
{
    HelpUsage usage;
    // The long options anywhere (usage lines, descriptions), and every name
    // at the head of an option line ("  -h, --help   Shows this help.").
    usage.options = Matches(kLongOption, help);
    const QRegularExpression optionLine(QStringLiteral(R"(^\s+(-[^\s,<]+(?:(?:, | )-[^\s,<]+)*)(?:\s+<([^>]*)>)?)"));
    const QRegularExpression usageLine(
        QStringLiteral(R"(^\s*%1\s+([a-z][\w-]*)(.*)$)").arg(QRegularExpression::escape(program)));
    for (const QString& line : help.split(u'\n')) {
        const QRegularExpressionMatch option = optionLine.match(line);
        if (option.hasMatch()) {
            const QSet<QString> names = Matches(kOption, option.captured(1));
            usage.options.unite(names);
            if (!option.captured(2).isEmpty())
                for (const QString& name : names)
                    usage.valuesOf[name] = option.captured(2).split(u'|');
        }
        const QRegularExpressionMatch command = usageLine.match(line);
        if (command.hasMatch()) {
            if (!usage.commands.contains(command.captured(1)))
                usage.commands.append(command.captured(1));
            usage.optionsOf[command.captured(1)].unite(Matches(kLongOption, command.captured(2)));
        }
    }
    return usage;
}

ManUsage ParseManPage(const QString& roff)
{
    ManUsage usage;
    QString section;
    bool tag = false;   // the line after .TP (or .TQ) is an entry's tag
    for (const QString& line : roff.split(u'\n')) {
        if (line.startsWith(QStringLiteral(".\\\"")))
            continue;   // a comment
        if (section == u"SYNOPSIS" || section == u"OPTIONS")
            usage.options.unite(Matches(kLongOption, Plain(line)));
        if (line.startsWith(QStringLiteral(".SH "))) {
            section = Words(line.mid(4));
            continue;
        }
        if (line == u".TP" || line == u".TQ") {
            tag = true;
            continue;
        }
        if (!tag)
            continue;
        tag = false;
        const QString words = Words(line);
        if (section == u"OPTIONS")
            usage.options.unite(Matches(kOption, words));
        else if (section == u"COMMANDS") {
            usage.commands.append(words.section(u' ', 0, 0));
            usage.options.unite(Matches(kLongOption, words));
        }
    }
    return usage;
}
