#include "ConsoleOutput.h"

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
