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
        description = text1 + QStringLiteral("  -  ") + text2 + QStringLiteral("- (제 ")
                      + QString::number(summary.battleTurn) + QStringLiteral("턴)");
        break;
    case kPhaseOver:
        description = text1 + QStringLiteral("  -  ") + text2 + QStringLiteral("- 전투 종료");
        break;
    default:
        description = text1 + QStringLiteral("    ") + text2;
        break;
    }
    return {SlotNumberText(slot), QString::asprintf("Lv. %2d", summary.displayLevel), description};
}
