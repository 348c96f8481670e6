// talvenor-cli: shows and edits Velmora save files from the command line,
// through the same model and safe write as the editor.
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QDir>

#include <optional>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "FileCommands.h"
#include "ListCommand.h"

namespace {

const char* const kUsage =
    "Usage:\n"
    "  talvenor-cli list [DIR]\n"
    "  talvenor-cli export FILE [--kind slot|battle|common]\n"
    "  talvenor-cli import FILE JSON [--kind slot|battle|common]   (JSON \"-\" reads standard input)\n";

int UsageError(const QString& problem)
{
    PrintError(problem);
    PrintError(QString::fromLatin1(kUsage).trimmed());
    return kExitBadInput;
}

// The kind of FILE: from --kind when given, else from the file's name.
std::optional<SaveKind> KindOf(const QCommandLineParser& parser, const QCommandLineOption& kindOption,
                               const QString& path, QString& problem)
{
    if (parser.isSet(kindOption)) {
        const QString name = parser.value(kindOption);
        const std::optional<SaveKind> kind = SaveKindFromName(name);
        if (!kind)
            problem = QStringLiteral("--kind: \"%1\" is not one of slot, battle, common").arg(name);
        return kind;
    }
    const std::optional<SaveKind> kind = SaveKindFromFileName(path);
    if (!kind)
        problem = QStringLiteral("%1: the kind cannot be told from the name (SV0nD.E5S, SV0nS.E5S or SVCMN.E5S); "
                                 "give --kind slot|battle|common")
                      .arg(path);
    return kind;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvenor-cli"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows and edits Velmora save files."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows this help."));
    const QCommandLineOption kindOption(QStringLiteral("kind"),
                                        QStringLiteral("The kind of FILE, when its name does not tell it."),
                                        QStringLiteral("slot|battle|common"));
    parser.addOption(helpOption);
    parser.addOption(kindOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("list, export or import"));
    // Parsed by hand rather than with process(), which would exit with its own code.
    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        PrintOutput(parser.helpText() + u'\n' + QString::fromLatin1(kUsage));
        return kExitOk;
    }

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    if (command == u"list") {
        if (arguments.size() > 2)
            return UsageError(QStringLiteral("list takes at most one folder"));
        if (parser.isSet(kindOption))
            return UsageError(QStringLiteral("list takes no --kind"));
        return RunList(arguments.size() == 2 ? arguments[1] : QDir::currentPath());
    }
    if (command == u"export" || command == u"import") {
        const int expected = command == u"export" ? 2 : 3;
        if (arguments.size() != expected)
            return UsageError(command == u"export" ? QStringLiteral("export takes one FILE")
                                                   : QStringLiteral("import takes a FILE and a JSON"));
        QString problem;
        const std::optional<SaveKind> kind = KindOf(parser, kindOption, arguments[1], problem);
        if (!kind)
            return UsageError(problem);
        return command == u"export" ? RunExport(arguments[1], *kind) : RunImport(arguments[1], *kind, arguments[2]);
    }
    return UsageError(command.isEmpty() ? QStringLiteral("no command given")
                                        : QStringLiteral("%1: unknown command").arg(command));
}
