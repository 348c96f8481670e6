// The check of a battle file's fields, and of its units against the officers
// of its slot file.
#include "CheckRules.h"

#include "CheckExpect.h"
#include "ImportRanges.h"
#include "model/GameLimits.h"

using namespace import_ranges;

namespace {

// The turn being played lies within the battle's turns, and the turn counted
// from 0 is one less, as the battle status page always writes them. A turn
// out of range leaves nothing to judge the other by.
void CheckTurn(const CSaveFile& battle, CheckFindings& findings)
{
    const int turn = battle.GetCurrentTurn();
    const int limit = battle.GetTurnLimit();
    if (turn < 1 || turn > limit) {
        findings.push_back({QStringLiteral("currentTurn"), QJsonValue(turn),
                            turn < 1 ? QStringLiteral("below the first turn, 1")
                                     : QStringLiteral("beyond the turn limit %1").arg(limit)});
        return;
    }
    if (battle.GetTurnIndex() != turn - 1)
        findings.push_back({QStringLiteral("turnIndex"), QJsonValue(battle.GetTurnIndex()),
                            QStringLiteral("not one less than currentTurn %1").arg(turn)});
}

// A unit's current HP or MP: at most the full value in its officer's record,
// as the battle unit dialog holds it; without the slot file only the import's
// bound applies.
void CheckCurrent(const QString& path, int value, int full, int unitId, const BattleOwner& owner, const char* what,
                  const CAllowedValues& withoutOwner, CheckFindings& findings)
{
    if (!owner.file) {
        Expect(findings, path, value, withoutOwner);
        return;
    }
    const CAllowedValues allowed = CAllowedValues::Range(0, full);
    if (!allowed.Contains(value))
        findings.push_back({path, QJsonValue(value),
                            QStringLiteral("%1 (officer %2's full %3 in %4)")
                                .arg(OutOfRange(allowed))
                                .arg(unitId)
                                .arg(QLatin1StringView(what), owner.name)});
}

// The records the battle unit dialog lists. The record's slot number is
// where the dialog reads and writes the unit, so it must name a record.
void CheckUnit(const CSaveFile& battle, int k, const BattleOwner& owner, CheckFindings& findings)
{
    const int unitId = battle.GetUnitId(k);
    if (unitId < 0 || unitId >= kUnitIdLimit)
        return;
    const QString path = Element(QStringLiteral("units"), k);
    const CSaveFile* slot = owner.file;
    CheckCurrent(path + QStringLiteral(".hp"), battle.GetUnitHp(k), slot ? slot->GetOfficerHp(unitId) : 0, unitId,
                 owner, "HP", UnitHp(), findings);
    CheckCurrent(path + QStringLiteral(".mp"), battle.GetUnitMp(k), slot ? slot->GetOfficerMp(unitId) : 0, unitId,
                 owner, "MP", UnitMp(), findings);
    Expect(findings, path + QStringLiteral(".slot"), battle.GetUnitSlot(k), UnitRecord());
}

} // namespace

CheckFindings CheckBattleFields(const CSaveFile& battle, const BattleOwner& owner)
{
    CheckFindings findings;
    CheckTurn(battle, findings);
    Expect(findings, QStringLiteral("season"), battle.GetSeason(), Season());
    Expect(findings, QStringLiteral("weather"), battle.GetWeather(), Weather());
    for (int k = 0; k < kListedUnitRecords; ++k)
        CheckUnit(battle, k, owner, findings);
    return findings;
}
