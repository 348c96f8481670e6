// Reading the JSON text that an import applies: from a regular file or from
// standard input, and never more of it than an export could hold.
#pragma once

#include <QByteArray>
#include <QString>

// A real export is well under 100 KB; endless or huge input stops here.
constexpr qint64 kMaxJsonSize = 4 * 1024 * 1024;

// How messages name the JSON: "standard input" for "-", else its path.
QString JsonLabel(const QString& jsonPath);
// Reads the JSON text from jsonPath ("-" for standard input). On a problem
// prints it and returns its ExitCode; else kExitOk.
int ReadJsonText(const QString& jsonPath, QByteArray& text);
