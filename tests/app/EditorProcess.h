// Runs a built editor binary as a child process: headless, with its own
// configuration folder (so that no test reads or changes the remembered game
// folder of the user running the tests), in a given working folder.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct EditorRun {
    bool finished = false;   // false: killed after the time limit
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

struct EditorStart {
    QString program;   // TALVENOR_BIN_DIR "/talvenor" or the start-up probe
    std::vector<std::string> arguments;
    QString workingFolder;
    QString configFolder;      // XDG_CONFIG_HOME of the child
    bool withDisplay = true;   // false: no DISPLAY and no QT_QPA_PLATFORM at all
};

inline EditorRun RunEditorProcess(const EditorStart& start, int timeoutMs = 20000)
{
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), start.configFolder);
    if (start.withDisplay) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
    }
    editor.setProcessEnvironment(environment);
    editor.setWorkingDirectory(start.workingFolder);
    QStringList arguments;
    for (const std::string& argument : start.arguments)
        arguments.append(QString::fromStdString(argument));
    editor.start(start.program, arguments);

    EditorRun run;
    if (!editor.waitForStarted(10000)) {
        run.err = editor.errorString().toUtf8();
        return run;
    }
    run.finished = editor.waitForFinished(timeoutMs);
    if (!run.finished) {
        editor.kill();
        editor.waitForFinished();
    }
    run.exitCode = editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1;
    run.out = editor.readAllStandardOutput();
    run.err = editor.readAllStandardError();
    return run;
}
