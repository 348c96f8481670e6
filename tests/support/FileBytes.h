// Whole files as bytes, for the suites that compare what is on disk with the
// demo game folder.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// The file's whole content; empty when it cannot be read.
inline QByteArray ReadFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file of the demo game folder the build generated.
inline QByteArray ReadFixtureBytes(const QString& name)
{
    return ReadFileBytes(QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).filePath(name));
}
