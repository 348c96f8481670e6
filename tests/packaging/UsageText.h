// Reads what a program's --help and its manual page say about its command
// line, so the two (and the bash completion) can be held to each other.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <ostream>

// What a --help text offers.
struct HelpUsage {
    QSet<QString> options;                     // "-h", "--help", "--kind", ...
    QStringList commands;                      // in the order of the usage lines
    QHash<QString, QSet<QString>> optionsOf;   // a command's usage lines' options
    QHash<QString, QStringList> valuesOf;      // "--kind" -> {"slot", "battle", "common"}
};

// program: the name the usage lines start with ("talvenor-cli").
HelpUsage ParseHelp(const QString& help, const QString& program);

// What a manual page in man(7) markup documents.
struct ManUsage {
    // The options of the synopsis, of the OPTIONS section and of the entries
    // of COMMANDS; not those named in passing (another program's, in an example).
    QSet<QString> options;
    QStringList commands;   // the entries of the COMMANDS section
};

ManUsage ParseManPage(const QString& roff);

// Lists of names read in failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
