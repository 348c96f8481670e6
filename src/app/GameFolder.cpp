#include "app/GameFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include "app/EditorConsole.h"
#include "app/GameFolderArgument.h"
#include "model/StateHistory.h"
#include "widgets/Prompts.h"

namespace {

// An argument as Qt's text: UTF-8 on Windows (see EditorArguments), the
// file system's encoding elsewhere.
QString ArgumentText(const std::string& argument)
{
#ifdef Q_OS_WIN
    return QString::fromStdString(argument);
#else
    return QFile::decodeName(argument.c_str());
#endif
}

// A start-up failure: the player who started the editor from a file manager
// sees the box, one who started it from a terminal also finds it there.
void ReportStartFailure(const QString& text)
{
    PrintToConsole(ConsoleStream::Error, QStringLiteral("talvenor: %1\n").arg(text).toStdString());
    ShowMessage(nullptr, text, MsgButtons::Ok, MsgIcon::Warning);
}

// A file, as "open with" and the desktop entry's %f pass it, stands for its
// game folder: the folder it is in, or for a kept state in the history
// folder, the folder that holds the history. Anything else is taken for a
// folder, for entering it to fail as it would.
QString FolderOfArgument(const QString& named)
{
    const QFileInfo info(named);
    if (!info.exists() || info.isDir())
        return named;
    const QDir folder = info.absoluteDir();
    if (folder.dirName() == QString::fromLatin1(state_history::kFolderName))
        return QFileInfo(folder.absolutePath()).absolutePath();
    return folder.absolutePath();
}

bool Enter(const QString& folder)
{
    if (QDir::setCurrent(folder))
        return true;
    ReportStartFailure(CannotEnterFolderText(folder));
    return false;
}

}   // namespace

bool EnterGameFolder(const GameFolderArgument& commandLine, QSettings& memory, const QString& programFolder)
{
    if (!commandLine.tooMany.empty()) {
        QStringList names;
        for (const std::string& name : commandLine.tooMany)
            names.append(ArgumentText(name));
        ReportStartFailure(QStringLiteral("게임 폴더는 하나만 지정할 수 있습니다:\n%1").arg(names.join(u'\n')));
        return false;
    }

    if (commandLine.folder) {
        // A folder named is used as it is, even without save files.
        if (!Enter(FolderOfArgument(ArgumentText(*commandLine.folder))))
            return false;
    } else {
        // The program's folder comes before the remembered one, so that a
        // copy of the editor in the game folder works there however it is
        // started (a shortcut's start folder, a double-click on Windows).
        const QString remembered = RememberedGameFolder(memory);
        if (!EnterIfHoldsSaves(QDir::currentPath()) && !EnterIfHoldsSaves(programFolder)
            && !EnterIfHoldsSaves(remembered)) {
            const QString start =
                !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::currentPath();
            const QString chosen = ChooseFolder(nullptr, GameFolderDialogCaption(), start);
            // Cancel, or a folder that cannot be entered, leaves the editor
            // where it was started: it shows ten free slots there, and the
            // game folder can still be chosen from the File menu.
            if (!chosen.isEmpty())
                Enter(chosen);
        }
    }

    RememberCurrentFolder(memory);
    return true;
}

std::optional<int> SlotOfNamedFile(const GameFolderArgument& commandLine)
{
    if (!commandLine.folder)
        return std::nullopt;
    const QFileInfo info(ArgumentText(*commandLine.folder));
    if (!info.isFile())
        return std::nullopt;
        // The game spells its names in capitals; Windows names ignore case, and
        // the game opens its files there whatever their case.
#ifdef Q_OS_WIN
    const auto options = QRegularExpression::CaseInsensitiveOption;
#else
    const auto options = QRegularExpression::NoPatternOption;
#endif
    const bool inHistory = info.absoluteDir().dirName() == QString::fromLatin1(state_history::kFolderName);
    static const QRegularExpression inGameFolder(QStringLiteral("^SV0([0-9])[DS]\\.E5S(\\.bak)?$"), options);
    static const QRegularExpression kept(QStringLiteral("^SV0([0-9])[DS]\\.E5S\\.[0-9]+\\.[0-9]{8}-[0-9]{6}$"),
                                         options);
    const QRegularExpressionMatch match = (inHistory ? kept : inGameFolder).match(info.fileName());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}
