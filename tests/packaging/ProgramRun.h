// Runs the programs the build made, and finds the sources the package
// installs beside them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct ProgramRun {
    // Stays -1 when the program did not finish or did not exit normally.
    int exitCode = -1;
    QString out;
    QString err;
};

inline ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                             const QString& workingDir = QString())
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    ProgramRun run;
    // Waits up to 30000 ms; after kill() it waits again so that the process has ended before the
    // function returns.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read only after the process has ended, then decoded as UTF-8.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline QString BuiltProgram(const QString& name)
{
    // TALVENOR_BIN_DIR must be defined for this test build.
    return QDir(QStringLiteral(TALVENOR_BIN_DIR)).filePath(name);
}

inline QString SourceFile(const QString& relativePath)
{
    return QDir(QStringLiteral(TALVENOR_SOURCE_DIR)).filePath(relativePath);
}

inline QString ReadText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
