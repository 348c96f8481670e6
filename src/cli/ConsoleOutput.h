// UTF-8 output on the standard streams, whatever the locale says.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Problem lines shown at most: beyond them a script learns nothing more, and
// a JSON with a million bad keys must not print a million lines.
constexpr qsizetype kShownProblems = 20;

void PrintOutput(const QByteArray& utf8);
void PrintOutput(const QString& text);
// One line on standard error.
void PrintError(const QString& line);
// The first kShownProblems of problems on standard error, then how many more
// there are of total (which may exceed the lines given).
void PrintProblems(const QStringList& problems, qsizetype total);
