#include "ConsoleOutput.h"

#include <algorithm>
#include <cstdio>

void PrintOutput(const QByteArray& utf8)
{
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
    std::fflush(stdout);
}

void PrintOutput(const QString& text)
{
    PrintOutput(text.toUtf8());
}

void PrintError(const QString& line)
{
    const QByteArray utf8 = line.toUtf8() + '\n';
    std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stderr);
}

void PrintProblems(const QStringList& problems, qsizetype total)
{
    const qsizetype shown = std::min({problems.size(), total, kShownProblems});
    for (qsizetype i = 0; i < shown; ++i)
        PrintError(problems[i]);
    if (total > shown)
        PrintError(total - shown == 1 ? QStringLiteral("... and 1 more problem")
                                      : QStringLiteral("... and %1 more problems").arg(total - shown));
}
