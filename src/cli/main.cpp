// talvenor-cli: shows and edits Velmora save files from the command line,
// through the same model and safe write as the editor.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <optional>

#include "BackupsCommand.h"
#include "BackupsReference.h"
#include "CheckCommand.h"
#include "ConsoleOutput.h"
#include "DiffCommand.h"
#include "ExitCode.h"
#include "FileCommands.h"
#include "FolderRecovery.h"
#include "ListCommand.h"
#include "RestoreCommand.h"
#include "SetCommand.h"
#include "Utf8Console.h"

namespace {

const char* const kUsage =
    "Usage:\n"
    "  talvenor-cli list [DIR] [--json]\n"
    "  talvenor-cli export FILE [--kind slot|battle|common]\n"
    "  talvenor-cli import FILE JSON [--kind slot|battle|common] [--force]   (JSON \"-\" reads standard input)\n"
    "  talvenor-cli set FILE PATH=VALUE... [--kind slot|battle|common] [--force]   (PATH as export names it,\n"
    "      [*] for every element; a later assignment wins: officers[*].level=50 officers[0].level=1\n"
    "      leaves officer 0 at 1, officers[0].level=1 officers[*].level=50 puts every officer at 50)\n"
    "      import and set print how many fields they changed in FILE and where what it held is kept\n"
    "      (FILE.bak, and the state's name in talvenor-backups), or \"0 field(s) changed; nothing was written\"\n"
    "  talvenor-cli diff FILE OTHER [--kind slot|battle|common] [--json]   (exit 0 identical, 3 different;\n"
    "      FILE@N or FILE@first: a state of FILE kept in talvenor-backups)\n"
    "  talvenor-cli restore FILE   (FILE.bak back into FILE; FILE's content kept as FILE.bak.N)\n"
    "  talvenor-cli restore FILE --from N|first   (a state kept in talvenor-backups back into FILE)\n"
    "  talvenor-cli backups FILE [--kind slot|battle|common] [--json]   (the states kept of FILE, newest first)\n"
    "  talvenor-cli check FILE... [--json]   (exit 0 nothing found, 3 found something)\n"
    "  talvenor-cli --version\n";

int UsageError(const QString& problem)
{
    PrintError(problem);
    PrintError(QString::fromLatin1(kUsage).trimmed());
    return kExitBadInput;
}

// A problem with what was given rather than how: the usage would not help.
int BadInput(const QString& problem)
{
    PrintError(problem);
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
        problem = QStringLiteral("%1: the kind cannot be told from the name (SV0nD.E5S, SV0nS.E5S, SVCMN.E5S "
                                 "or a backup of one, NAME.bak or NAME.bak.N); "
                                 "give --kind slot|battle|common")
                      .arg(path);
    return kind;
}

// A --kind other than the kind a file's name tells is a mistake (the wrong
// file or the wrong option): read as another kind, the file would be
// misread or, on import, rewritten in the wrong places.
std::optional<QString> KindContradiction(const QCommandLineParser& parser, const QCommandLineOption& kindOption,
                                         const QStringList& paths)
{
    const std::optional<SaveKind> given = SaveKindFromName(parser.value(kindOption));
    if (!parser.isSet(kindOption) || !given)
        return std::nullopt;
    for (const QString& path : paths) {
        const std::optional<SaveKind> named = SaveKindFromFileName(path);
        if (named && *named != *given)
            return QStringLiteral("%1 is a %2 file; --kind %3 contradicts its name")
                .arg(path, SaveKindName(*named), SaveKindName(*given));
    }
    return std::nullopt;
}

// The kind both files of a diff share: --kind, else what either name tells;
// two names that tell different kinds cannot be compared.
std::optional<SaveKind> DiffKindOf(const QCommandLineParser& parser, const QCommandLineOption& kindOption,
                                   const QString& path, const QString& otherPath, QString& problem)
{
    if (parser.isSet(kindOption))
        return KindOf(parser, kindOption, path, problem);
    const std::optional<SaveKind> kind = SaveKindFromFileName(path);
    const std::optional<SaveKind> otherKind = SaveKindFromFileName(otherPath);
    if (kind && otherKind && *kind != *otherKind) {
        problem = QStringLiteral("%1 is a %2 file and %3 a %4 file; only files of one kind can be compared")
                      .arg(path, SaveKindName(*kind), otherPath, SaveKindName(*otherKind));
        return std::nullopt;
    }
    if (kind || otherKind)
        return kind ? kind : otherKind;
    return KindOf(parser, kindOption, path, problem);
}

// The kind of the one FILE a command works on; nullopt once the refusal is
// printed, with the exit code in `refused`.
std::optional<SaveKind> FileKind(const QCommandLineParser& parser, const QCommandLineOption& kindOption,
                                 const QString& path, int& refused)
{
    if (const std::optional<QString> contradiction = KindContradiction(parser, kindOption, {path})) {
        refused = BadInput(*contradiction);
        return std::nullopt;
    }
    QString problem;
    const std::optional<SaveKind> kind = KindOf(parser, kindOption, path, problem);
    if (!kind)
        refused = UsageError(problem);
    return kind;
}

// FileKind, after finishing a save an earlier run left half done in FILE's
// folder, for a command that only reads.
std::optional<SaveKind> PrepareFile(const QCommandLineParser& parser, const QCommandLineOption& kindOption,
                                    const QString& path, int& refused)
{
    const std::optional<SaveKind> kind = FileKind(parser, kindOption, path, refused);
    if (kind)
        RecoverFolderOf(path);
    return kind;
}

// The same for a command that writes FILE: the folder is held in hold
// (nullptr: only while a save left half done is put right), and while
// another program writes there the command is refused.
std::optional<SaveKind> PrepareFileToWrite(const QCommandLineParser& parser, const QCommandLineOption& kindOption,
                                           const QString& path, CFolderHold* hold, int& refused)
{
    const std::optional<SaveKind> kind = FileKind(parser, kindOption, path, refused);
    if (!kind)
        return std::nullopt;
    CFolderHold recovering;
    if (!HoldAndRecoverFolderOf(hold ? *hold : recovering, path)) {
        PrintError(QStringLiteral("%1: nothing was written").arg(path));
        refused = kExitFileError;
        return std::nullopt;
    }
    return kind;
}

}   // namespace

int main(int argc, char* argv[])
{
    const CUtf8Console console;
    // argc and argv as given: on Windows Qt then reads the arguments wide,
    // from the command line the system keeps, so that a folder named in
    // Hangul arrives whole (argv would hold it in the ANSI code page).
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvenor-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TALVENOR_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows and edits Velmora save files."));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Shows this help."));
    const QCommandLineOption kindOption(QStringLiteral("kind"),
                                        QStringLiteral("The kind of FILE, when its name does not tell it."),
                                        QStringLiteral("slot|battle|common"));
    // The commands that take --json and --force: the help text and the
    // refusal below both read these lists, so they cannot disagree.
    static const QStringList kTakeJson{QStringLiteral("list"), QStringLiteral("check"), QStringLiteral("diff"),
                                       QStringLiteral("backups")};
    static const QStringList kTakeForce{QStringLiteral("import"), QStringLiteral("set")};
    const QString listSeparator = QStringLiteral(", ");
    const QCommandLineOption jsonOption(QStringLiteral("json"),
                                        QStringLiteral("%1: prints JSON.").arg(kTakeJson.join(listSeparator)));
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Shows the version."));
    const QCommandLineOption forceOption(
        QStringLiteral("force"), QStringLiteral("%1: write even when another program wrote FILE since it was read.")
                                     .arg(kTakeForce.join(listSeparator)));
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    parser.addOption(kindOption);
    parser.addOption(jsonOption);
    parser.addOption(forceOption);
    const QCommandLineOption fromOption(QStringLiteral("from"),
                                        QStringLiteral("restore: the state of FILE's history to put back."),
                                        QStringLiteral("N|first"));
    parser.addOption(fromOption);
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("list, export, import, set, diff, restore, backups or check"));
    // Parsed by hand rather than with process(), which would exit with its own code.
    if (!parser.parse(QCoreApplication::arguments()))
        return UsageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        PrintOutput(parser.helpText() + u'\n' + QString::fromLatin1(kUsage));
        return kExitOk;
    }
    if (parser.isSet(versionOption)) {
        PrintOutput(
            QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
        return kExitOk;
    }

    const QStringList arguments = parser.positionalArguments();
    const QString command = arguments.value(0);
    // Options a command does not take are refused rather than ignored, so a
    // script that thinks it forced or asked for JSON learns otherwise.
    if (parser.isSet(jsonOption) && !kTakeJson.contains(command))
        return UsageError(QStringLiteral("--json is taken only by %1").arg(kTakeJson.join(listSeparator)));
    if (parser.isSet(fromOption) && command != u"restore")
        return UsageError(QStringLiteral("--from is taken only by restore"));
    if (parser.isSet(forceOption) && !kTakeForce.contains(command))
        return UsageError(QStringLiteral("--force is taken only by %1").arg(kTakeForce.join(listSeparator)));
    if (command == u"list") {
        if (arguments.size() > 2)
            return UsageError(QStringLiteral("list takes at most one folder"));
        if (parser.isSet(kindOption))
            return UsageError(QStringLiteral("list takes no --kind"));
        const QString dir = arguments.size() == 2 ? arguments[1] : QDir::currentPath();
        RecoverFolderOf(dir, true);
        return RunList(dir, parser.isSet(jsonOption) ? ListFormat::Json : ListFormat::Lines);
    }
    if (command == u"export") {
        if (arguments.size() != 2)
            return UsageError(QStringLiteral("export takes one FILE"));
        int refused = kExitOk;
        const std::optional<SaveKind> kind = PrepareFile(parser, kindOption, arguments[1], refused);
        if (!kind)
            return refused;
        return RunExport(arguments[1], *kind);
    }
    const ChangedFiles changed = parser.isSet(forceOption) ? ChangedFiles::Overwrite : ChangedFiles::Refuse;
    if (command == u"import") {
        if (arguments.size() != 3)
            return UsageError(QStringLiteral("import takes a FILE and a JSON"));
        int refused = kExitOk;
        // The folder is not held while the JSON is read, which may take as
        // long as whatever writes standard input: the write takes it again.
        const std::optional<SaveKind> kind = PrepareFileToWrite(parser, kindOption, arguments[1], nullptr, refused);
        if (!kind)
            return refused;
        return RunImport(arguments[1], *kind, arguments[2], changed);
    }
    if (command == u"set") {
        if (arguments.size() < 3)
            return UsageError(QStringLiteral("set takes a FILE and one PATH=VALUE or more"));
        int refused = kExitOk;
        CFolderHold hold;
        const std::optional<SaveKind> kind = PrepareFileToWrite(parser, kindOption, arguments[1], &hold, refused);
        if (!kind)
            return refused;
        return RunSet(arguments[1], *kind, arguments.mid(2), changed);
    }
    if (command == u"diff") {
        if (arguments.size() != 3)
            return UsageError(QStringLiteral("diff takes a FILE and an OTHER file"));
        // FILE@N is a state of FILE: FILE's name tells its kind.
        const QString file = FileOfReference(arguments[1]);
        const QString other = FileOfReference(arguments[2]);
        if (const std::optional<QString> contradiction = KindContradiction(parser, kindOption, {file, other}))
            return BadInput(*contradiction);
        QString problem;
        const std::optional<SaveKind> kind = DiffKindOf(parser, kindOption, file, other, problem);
        if (!kind)
            return UsageError(problem);
        RecoverFolderOf(file);
        RecoverFolderOf(other);
        return RunDiff(arguments[1], arguments[2], *kind,
                       parser.isSet(jsonOption) ? DiffFormat::Json : DiffFormat::Table);
    }
    if (command == u"restore") {
        if (arguments.size() != 2)
            return UsageError(QStringLiteral("restore takes one FILE"));
        if (parser.isSet(kindOption))
            return UsageError(QStringLiteral("restore takes no --kind"));
        const QString from = parser.value(fromOption);
        if (parser.isSet(fromOption) && !IsStateChoice(from))
            return BadInput(QStringLiteral("--from: \"%1\" is neither a state's number nor first (states are "
                                           "numbered from 1 to %2)")
                                .arg(from)
                                .arg(kLargestStateNumber));
        // What is put back must load as a file of FILE's kind.
        const std::optional<SaveKind> kind = SaveKindFromFileName(arguments[1]);
        if (!kind)
            return UsageError(QStringLiteral("%1: the kind cannot be told from the name (SV0nD.E5S, SV0nS.E5S or "
                                             "SVCMN.E5S); restore puts back only a save file")
                                  .arg(arguments[1]));
        CFolderHold hold;
        if (!HoldAndRecoverFolderOf(hold, arguments[1])) {
            PrintError(QStringLiteral("%1 was not changed").arg(arguments[1]));
            return kExitFileError;
        }
        return parser.isSet(fromOption) ? RunRestoreFrom(arguments[1], *kind, from) : RunRestore(arguments[1], *kind);
    }
    if (command == u"backups") {
        if (arguments.size() != 2)
            return UsageError(QStringLiteral("backups takes one FILE"));
        int refused = kExitOk;
        const std::optional<SaveKind> kind = PrepareFile(parser, kindOption, arguments[1], refused);
        if (!kind)
            return refused;
        return RunBackups(arguments[1], *kind, parser.isSet(jsonOption) ? BackupsFormat::Json : BackupsFormat::Table);
    }
    if (command == u"check") {
        const QStringList files = arguments.mid(1);
        if (files.isEmpty())
            return UsageError(QStringLiteral("check takes one FILE or more"));
        if (parser.isSet(kindOption))
            return UsageError(QStringLiteral("check takes no --kind: each FILE's name tells its kind"));
        for (const QString& file : files)
            if (!SaveKindFromFileName(file))
                return UsageError(QStringLiteral("%1: the kind cannot be told from the name "
                                                 "(SV0nD.E5S, SV0nS.E5S or SVCMN.E5S)")
                                      .arg(file));
        // No recovery of a save left half done first: a check writes nothing.
        return RunCheck(files, parser.isSet(jsonOption) ? CheckFormat::Json : CheckFormat::Lines);
    }
    return UsageError(command.isEmpty() ? QStringLiteral("no command given")
                                        : QStringLiteral("%1: unknown command").arg(command));
}
