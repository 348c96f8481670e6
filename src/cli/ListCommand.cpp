#include "ListCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "model/SaveFile.h"
#include "model/SlotSummary.h"
#include "text/SlotRowText.h"

namespace {

// Whether the current directory holds any of the files the game saves: ten
// free rows would only hide that the folder is the wrong one.
bool HoldsAnySaveFile()
{
    if (QFileInfo::exists(QString::fromLatin1(kCommonFileName)))
        return true;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (QFileInfo::exists(QString::fromStdString(SlotFileName(slot)))
            || QFileInfo::exists(QString::fromStdString(BattleFileName(slot))))
            return true;
    return false;
}

// The keys scripts rely on: the slot's number as shown, its file, whether it
// holds a save, and the three texts of its row.
QJsonObject RowObject(int slot, const QString& fileName, bool used, const QStringList& texts)
{
    return {{"number", slot + 1},
            {"file", fileName},
            {"used", used},
            {"numberText", texts.value(0)},
            {"levelText", texts.value(1)},
            {"description", texts.value(2)}};
}

}   // namespace

int RunList(const QString& dir, ListFormat format)
{
    if (!QDir::setCurrent(dir)) {
        PrintError(QStringLiteral("%1: cannot enter this folder").arg(dir));
        return kExitFileError;
    }
    if (!HoldsAnySaveFile()) {
        PrintError(
            QStringLiteral("%1: no save file of the game here (%2 to %3, %4 to %5, %6)")
                .arg(dir, QString::fromStdString(SlotFileName(0)), QString::fromStdString(SlotFileName(kSlotCount - 1)),
                     QString::fromStdString(BattleFileName(0)), QString::fromStdString(BattleFileName(kSlotCount - 1)),
                     QString::fromLatin1(kCommonFileName)));
        return kExitFileError;
    }
    QString lines;
    QJsonArray rows;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Listed by what the file holds: a read-only save is still a save
        // (the editor offers only slots it can write), and a file too short
        // or too large to load is none.
        SlotSummary summary = ReadSlotSummary(slot);
        summary.used = summary.readable && summary.wholeSave;
        QStringList texts = SlotRowTexts(slot, summary);
        const QString fileName = QString::fromStdString(SlotFileName(slot));
        if (format == ListFormat::Json) {
            rows.append(RowObject(slot, fileName, summary.used, texts));
            continue;
        }
        // Beside the number the chooser shows: "No.  4" is SV03D.E5S.
        texts.insert(1, fileName);
        lines += texts.join(u'\t') + u'\n';
    }
    PrintOutput(format == ListFormat::Json ? QJsonDocument(rows).toJson(QJsonDocument::Indented) : lines.toUtf8());
    return kExitOk;
}
