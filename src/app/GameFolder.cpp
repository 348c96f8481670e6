#include "app/GameFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "app/GameFolderArgument.h"
#include "model/SaveFile.h"
#include "model/SlotSummary.h"
#include "widgets/Prompts.h"

namespace {

const QString kGameFolderKey = QStringLiteral("GameFolder");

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

// A file in the game folder, as "open with" and the desktop entry's %f pass
// it, stands for its folder. Anything else is taken for a folder, for
// entering it to fail as it would.
QString FolderOfArgument(const QString& named)
{
    const QFileInfo info(named);
    return info.exists() && !info.isDir() ? info.absolutePath() : named;
}

bool Enter(const QString& folder)
{
    if (QDir::setCurrent(folder))
        return true;
    ShowMessage(nullptr, QStringLiteral("게임 폴더를 열 수 없습니다: %1").arg(folder), MsgButtons::Ok,
                MsgIcon::Warning);
    return false;
}

// Enters the folder when it holds save files; an empty name is no folder.
bool EnterIfHoldsSaves(const QString& folder)
{
    return !folder.isEmpty() && HoldsSaveFiles(folder) && QDir::setCurrent(folder);
}

}   // namespace

bool HoldsSaveFiles(const QString& folder)
{
    const QDir dir(folder);
    const auto isFile = [&dir](const std::string& name) {
        return QFileInfo(dir, QString::fromStdString(name)).isFile();
    };
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (isFile(SlotFileName(slot)) || isFile(BattleFileName(slot)))
            return true;
    }
    return isFile(kCommonFileName);
}

bool EnterGameFolder(const GameFolderArgument& commandLine, QSettings& memory, const QString& programFolder)
{
    if (!commandLine.tooMany.empty()) {
        QStringList names;
        for (const std::string& name : commandLine.tooMany)
            names.append(ArgumentText(name));
        ShowMessage(nullptr, QStringLiteral("게임 폴더는 하나만 지정할 수 있습니다:\n%1").arg(names.join(u'\n')),
                    MsgButtons::Ok, MsgIcon::Warning);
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
        const QString remembered = memory.value(kGameFolderKey).toString();
        if (!EnterIfHoldsSaves(QDir::currentPath()) && !EnterIfHoldsSaves(programFolder)
            && !EnterIfHoldsSaves(remembered)) {
            const QString start =
                !remembered.isEmpty() && QFileInfo(remembered).isDir() ? remembered : QDir::currentPath();
            const QString chosen = ChooseFolder(nullptr, QStringLiteral("Velmora 게임 폴더를 선택하세요"), start);
            // Cancel, or a folder that cannot be entered, leaves the editor
            // where it was started: it shows ten free slots there.
            if (!chosen.isEmpty())
                Enter(chosen);
        }
    }

    const QString current = QDir::currentPath();
    if (HoldsSaveFiles(current) && memory.value(kGameFolderKey).toString() != current)
        memory.setValue(kGameFolderKey, current);
    return true;
}
