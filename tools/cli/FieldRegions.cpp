#include "FieldRegions.h"

#include "SaveListings.h"
#include "model/CommonFile.h"
#include "model/SaveFile.h"
#include "model/SlotHeaderLayout.h"

namespace {

// The file layouts, as the model's accessors read them.
constexpr qint64 kMoneyOffset = 50;
constexpr qint64 kDeployableUnitsOffset = 65;
constexpr qint64 kWarehouseOffset = 87;
constexpr qint64 kItemSlotSize = 3;
constexpr qint64 kConsumableOffset = 687;
constexpr qint64 kOfficerBase = 5344;
constexpr qint64 kOfficerRecordSize = 32;

constexpr qint64 kUnitBase = 1301;
constexpr qint64 kUnitRecordSize = 26;

constexpr qint64 kTreasureFlagOffset = 3;

struct RecordField {
    const char* key;
    qint64 offset;   // inside the record
    qint64 width;
};

// The officer record's fields; bytes 25..31 belong to none.
constexpr RecordField kOfficerFields[] = {
    {"stats", 0, kOfficerStatCount}, {"hp", 10, 2},    {"mp", 12, 1},
    {"unitClass", 13, 1},            {"level", 14, 1}, {"exp", 15, 1},
    {"weapon", 16, 3},               {"armour", 19, 3}, {"accessory", 22, 3},
};

constexpr RecordField kUnitFields[] = {
    {"unitId", 0, 2},       {"hp", 2, 2},   {"mp", 4, 2}, {"slot", 6, 1},
    {"actionState", 15, 1}, {"levels", 18, kUnitLevelCount}, {"status", 24, 1},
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
        {QStringLiteral("currentTurn"), 2, 1}, {QStringLiteral("turnIndex"), 37, 1},
        {QStringLiteral("turnLimit"), 38, 1},  {QStringLiteral("season"), 44, 1},
        {QStringLiteral("weather"), 45, 1},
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
        regions.push_back({Element("treasures", j) + QStringLiteral(".found"), kTreasureFlagOffset + codes[j], 1});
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
