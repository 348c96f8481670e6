#include "FolderRecovery.h"

#include <QFile>
#include <QFileInfo>

#include "ConsoleOutput.h"
#include "model/SafeWrite.h"

void RecoverFolderOf(const QString& path, bool isFolder)
{
    const QString folder = isFolder ? path : QFileInfo(path).absolutePath();
    const std::string notice = RecoverInterruptedSave(QFile::encodeName(folder).toStdString());
    if (!notice.empty())
        PrintError(QString::fromStdString(notice));
}
