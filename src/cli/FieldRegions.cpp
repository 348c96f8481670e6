#include "FieldRegions.h"

#include "SaveListings.h"
#include "model/CommonFile.h"
#include "model/SaveFile.h"
#include "model/FileLayout.h"

namespace {

using namespace file_layout;

struct RecordField {
    const char* key;
    qint64 offset;   // inside the record
    qint64 width;
};

// The officer record's fields; bytes 25..31 belong to none.
constexpr RecordField kOfficerFields[] = {
    {"stats", kStats, kOfficerStatCount},
    {"hp", kHp, 2},
    {"mp", kMp, 1},
    {"unitClass", kUnitClass, 1},
    {"level", kLevel, 1},
    {"exp", kExp, 1},
    {"weapon", kEquipment, kItemSlotSize},
    {"armour", kEquipment + kItemSlotSize, kItemSlotSize},
    {"accessory", kEquipment + 2 * kItemSlotSize, kItemSlotSize},
};

constexpr RecordField kUnitFields[] = {
    {"unitId", kUnitId, 2},           {"hp", kUnitHp, 2},
    {"mp", kUnitMp, 2},               {"slot", kUnitSlot, 1},
    {"actionState", kActionState, 1}, {"levels", kAttackLevel, kUnitLevelCount},
    {"status", kStatusFlags, 1},
};

QString Element(const char* array, int index)
{
    return QStringLiteral("%1[%2]").arg(QLatin1StringView(array)).arg(index);
}

template <std::size_t N>
void AddRecords(std::vector<FieldRegion>& regions, const char* array, int count, qint64 base, qint64 size,
                const RecordField (&fields)[N])
{
    for (int i = 0; i < count; ++i)
        for (const RecordField& field : fields)
            regions.push_back({Element(array, i) + u'.' + QLatin1StringView(field.key), base + size * i + field.offset,
                               field.width});
}

std::vector<FieldRegion> SlotRegions()
{
    using namespace slot_header;
    std::vector<FieldRegion> regions{
        {QStringLiteral("displayLevel"), kDisplayLevelOffset, 1},
        {QStringLiteral("battlePhase"), kBattlePhaseOffset, 1},
        {QStringLiteral("location1"), kLocationText1Offset, kLocationText1Width},
        {QStringLiteral("location2"), kLocationText2Offset, kLocationText2Width},
        {QStringLiteral("money"), kMoneyOffset, 4},
        {QStringLiteral("deployableUnits"), kDeployableUnitsOffset, 1},
        {QStringLiteral("historicalPercent"), kHistoricalPercentOffset, 1},
        // The export lists the warehouse packed, so a listed position is no
        // fixed place in the file: the whole warehouse is one region.
        {QStringLiteral("warehouse"), kWarehouseOffset, kItemSlotSize * kWarehouseSlots},
    };
    for (int k = 0; k < kConsumableCount; ++k)
        regions.push_back({Element("consumables", k), kConsumableOffset + k, 1});
    AddRecords(regions, "officers", kOfficerCount, kOfficerBase, kOfficerRecordSize, kOfficerFields);
    return regions;
}

std::vector<FieldRegion> BattleRegions()
{
    std::vector<FieldRegion> regions{
        {QStringLiteral("currentTurn"), kCurrentTurnOffset, 1},
        {QStringLiteral("turnIndex"), kTurnIndexOffset, 1},
        {QStringLiteral("turnLimit"), kTurnLimitOffset, 1},
        {QStringLiteral("season"), kSeasonOffset, 1},
        {QStringLiteral("weather"), kWeatherOffset, 1},
    };
    AddRecords(regions, "units", kBattleUnitRecords, kUnitBase, kUnitRecordSize, kUnitFields);
    return regions;
}

std::vector<FieldRegion> CommonRegions()
{
    std::vector<FieldRegion> regions;
    for (int e = 0; e < kEndingCount; ++e)
        regions.push_back({Element("endings", e), e, 1});
    // The export lists only the treasures among the item codes' flags.
    const std::vector<int> codes = TreasureCodes();
    for (int j = 0; j < int(codes.size()); ++j)
        regions.push_back({Element("treasures", j) + QStringLiteral(".found"), kTreasureFoundOffset + codes[j], 1});
    return regions;
}

} // namespace

const std::vector<FieldRegion>& FieldRegions(SaveKind kind)
{
    static const std::vector<FieldRegion> slot = SlotRegions();
    static const std::vector<FieldRegion> battle = BattleRegions();
    static const std::vector<FieldRegion> common = CommonRegions();
    switch (kind) {
    case SaveKind::Slot:
        return slot;
    case SaveKind::Battle:
        return battle;
    case SaveKind::Common:
        break;
    }
    return common;
}
