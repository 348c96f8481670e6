#include "FolderRecovery.h"

#include <QFileInfo>

#include "ConsoleOutput.h"
#include "model/SafeWrite.h"
#include "text/PathString.h"

void RecoverFolderOf(const QString& path, bool isFolder)
{
    const QString folder = isFolder ? path : QFileInfo(path).absolutePath();
    const std::string notice = RecoverInterruptedSave(PathFromQString(folder));
    if (!notice.empty())
        PrintError(QString::fromStdString(notice));
}
