// UTF-8 output on the standard streams, whatever the locale says.
#pragma once

#include <QByteArray>
#include <QString>

void PrintOutput(const QByteArray& utf8);
void PrintOutput(const QString& text);
// One line on standard error.
void PrintError(const QString& line);
