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
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Listed by what the file holds: a read-only save is still a save
        // (the editor offers only slots it can write), and a file too short
        // or too large to load is none.
        SlotSummary summary = ReadSlotSummary(slot);
        summary.used = summary.readable && summary.wholeSave;
        lines += SlotRowTexts(slot, summary).join(u'\t') + u'\n';
    }
    PrintOutput(lines);
    return kExitOk;
}
