#include "ListCommand.h"

#include <QDir>
#include <QStringList>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "model/SlotSummary.h"
#include "text/SlotRowText.h"

int RunList(const QString& dir)
{
    if (!QDir::setCurrent(dir)) {
        PrintError(QStringLiteral("%1: cannot enter this folder").arg(dir));
        return kExitFileError;
    }
    QString lines;
    for (int slot = 0; slot < kSlotCount; ++slot)
        lines += SlotRowTexts(slot, ReadSlotSummary(slot)).join(u'\t') + u'\n';
    PrintOutput(lines);
    return kExitOk;
}
