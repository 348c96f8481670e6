#include "shell/GameFolderPlace.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "model/SaveFile.h"
#include "model/SlotSummary.h"

namespace {

const QString kGameFolderKey = QStringLiteral("GameFolder");

QString& MemoryFile()
{
    static QString file;
    return file;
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

QString GameFolderDialogCaption()
{
    return QStringLiteral("Velmora 게임 폴더를 선택하세요");
}

QString CannotEnterFolderText(const QString& folder)
{
    return QStringLiteral("게임 폴더를 열 수 없습니다: %1").arg(folder);
}

bool EnterIfHoldsSaves(const QString& folder)
{
    return !folder.isEmpty() && HoldsSaveFiles(folder) && QDir::setCurrent(folder);
}

QString RememberedGameFolder(const QSettings& memory)
{
    return memory.value(kGameFolderKey).toString();
}

void RememberCurrentFolder(QSettings& memory)
{
    const QString current = QDir::currentPath();
    if (HoldsSaveFiles(current) && memory.value(kGameFolderKey).toString() != current)
        memory.setValue(kGameFolderKey, current);
}

std::unique_ptr<QSettings> OpenGameFolderMemory()
{
    if (MemoryFile().isEmpty())
        return std::make_unique<QSettings>();
    return std::make_unique<QSettings>(MemoryFile(), QSettings::IniFormat);
}

void SetGameFolderMemoryFile(const QString& iniFile)
{
    MemoryFile() = iniFile;
}
