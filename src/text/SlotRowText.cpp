#include "text/SlotRowText.h"

#include "model/SaveFile.h"
#include "text/Cp949.h"

QString SlotNumberText(int slot)
{
    return QString::asprintf("No. %2d", slot + 1);
}

QStringList SlotRowTexts(int slot, const SlotSummary& summary)
{
    if (!summary.used)
        return {SlotNumberText(slot), QStringLiteral("--"), QStringLiteral("미사용저장데이터")};

    const QString text1 = DecodeCp949(summary.location1);
    const QString text2 = DecodeCp949(summary.location2);
    QString description;
    switch (summary.battlePhase) {
    case kPhaseBattle:
        description = QStringLiteral("%1  -  %2- (제 %3턴)").arg(text1, text2).arg(summary.battleTurn);
        break;
    case kPhaseOver:
        description = QStringLiteral("%1  -  %2- 전투 종료").arg(text1, text2);
        break;
    default:
        description = QStringLiteral("%1    %2").arg(text1, text2);
        break;
    }
    return {SlotNumberText(slot), QString::asprintf("Lv. %2d", summary.displayLevel), description};
}
