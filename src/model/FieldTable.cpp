// Walking the field table: values with their paths, a value by its path, the
// regions of a kind of file, and the listings of the warehouse and the
// treasure catalogue.
#include "model/FieldTable.h"

#include <algorithm>
#include <charconv>

#include "model/FieldPath.h"
#include "model/FieldTables.h"
#include "model/NameTables.h"

namespace {

using EachValue = std::function<void(const std::string& path, const FieldNode& node, FieldPlace place)>;

// A record with part 0 keeps its parent's part. Only a nonzero part (armour or accessory)
// overrides it.
FieldPlace PlaceOfRecord(const FieldNode& record, FieldPlace place)
{
    if (record.part != 0)
        place.part = record.part;
    return place;
}

void Walk(const SaveContent& content, const FieldNode& node, const std::string& path, FieldPlace place,
          const EachValue& each)
{
    switch (node.shape) {
    case FieldShape::Value:
        each(path, node, place);
        return;
    case FieldShape::Record:
        for (const FieldNode& member : node.members)
            Walk(content, member, MemberPath(path, member.key), PlaceOfRecord(node, place), each);
        return;
    case FieldShape::List:
        // The length comes from the file through LengthIn, so a list whose length the file tells
        // is walked only as far as it reaches.
        for (int i = 0; i < node.LengthIn(content); ++i)
            Walk(content, *node.element, ElementPath(path, i), PlaceOfElement(node, place, i), each);
        return;
    }
}

void AddRegions(const FieldNode& node, const std::string& path, FieldPlace place, std::vector<FieldRegion>& regions)
{
    // Such a node gets one region, and its children are not visited. The packed warehouse
    // therefore yields the single region "warehouse".
    if (node.offset && node.width > 0) {
        // A value, or a list whose elements have no place of their own.
        regions.push_back({path, node.offset(place), node.width});
        return;
    }
    if (node.IsRecord())
        for (const FieldNode& member : node.members)
            AddRegions(member, MemberPath(path, member.key), PlaceOfRecord(node, place), regions);
    else if (node.IsList())
        for (int i = 0; i < node.count; ++i)
            AddRegions(*node.element, ElementPath(path, i), PlaceOfElement(node, place, i), regions);
}

std::vector<FieldRegion> RegionsOf(SaveKind kind)
{
    std::vector<FieldRegion> regions;
    AddRegions(FileFields(kind), std::string(), FieldPlace{}, regions);
    // A stable sort keeps table order among regions with equal offsets.
    std::stable_sort(regions.begin(), regions.end(),
                     [](const FieldRegion& a, const FieldRegion& b) { return a.offset < b.offset; });
    return regions;
}

// The steps of a path: "officers[3].stats[2]" is officers, 3, stats, 2.
struct PathStep {
    std::string_view key;   // empty for an index
    int index = 0;
};

// Splits a path into keys and indices. For example, "officers[3].stats[2]" gives officers, 3,
// stats, 2. The parse fails on an unclosed bracket, an index that is not a whole non-negative
// number, an empty key (as in "a..b"), or an empty path.
bool ParsePath(std::string_view path, std::vector<PathStep>& steps)
{
    std::size_t at = 0;
    while (at < path.size()) {
        if (path[at] == '[') {
            const std::size_t close = path.find(']', at);
            if (close == std::string_view::npos)
                return false;
            int index = 0;
            const auto [end, error] = std::from_chars(path.data() + at + 1, path.data() + close, index);
            if (error != std::errc() || end != path.data() + close || index < 0)
                return false;
            steps.push_back({{}, index});
            at = close + 1;
            if (at < path.size() && path[at] == '.')
                ++at;
            continue;
        }
        const std::size_t end = std::min(path.find('.', at), path.find('[', at));
        const std::string_view key = path.substr(at, end == std::string_view::npos ? path.npos : end - at);
        if (key.empty())
            return false;
        steps.push_back({key, 0});
        // Skips the dot after a key, but not a bracket, so the next loop pass reads the index.
        at = end == std::string_view::npos ? path.size() : end + (path[end] == '.' ? 1 : 0);
    }
    return !steps.empty();
}

}   // namespace

const FieldNode* FieldNode::Member(std::string_view memberKey) const
{
    for (const FieldNode& member : members)
        if (member.key == memberKey)
            return &member;
    return nullptr;
}

// cause stays 0 when the field has no tie or the record has no member with the tie's key. The
// cause is read at the same place as the field, since both belong to one record.
CAllowedValues FieldNode::AllowedAt(const SaveContent& content, FieldPlace place, const FieldNode& record) const
{
    if (!allowed)
        return CAllowedValues::Any();
    std::int64_t cause = 0;
    if (!tie.cause.empty())
        if (const FieldNode* causeNode = record.Member(tie.cause))
            cause = causeNode->get(content, place);
    return allowed(content, place, cause);
}

const FieldNode& FileFields(SaveKind kind)
{
    switch (kind) {
    case SaveKind::Slot:
        return kSlotFields;
    case SaveKind::Battle:
        return kBattleFields;
    case SaveKind::Common:
        break;
    }
    // Placed after the switch, so any kind other than Slot or Battle gets the common fields.
    return kCommonFields;
}

FieldPlace PlaceOfElement(const FieldNode& list, FieldPlace parent, int index)
{
    // Inside an officer, a list of values (its stats) sets item and leaves element as the
    // officer's place.
    if (list.element && list.element->IsRecord())
        parent.element = index;
    else
        parent.item = index;
    return parent;
}

void ForEachValue(const SaveContent& content, const EachValue& each)
{
    Walk(content, FileFields(content.kind), std::string(), FieldPlace{}, each);
}

FoundField FindValue(const SaveContent& content, std::string_view path)
{
    std::vector<PathStep> steps;
    if (!ParsePath(path, steps))
        return {};
    const FieldNode* node = &FileFields(content.kind);
    const FieldNode* record = node;
    FieldPlace place;
    for (const PathStep& step : steps) {
        if (!step.key.empty()) {
            // A key is valid only on a record, and an index only on a list within the file's own
            // length. Any other step yields an empty FoundField.
            if (!node->IsRecord())
                return {};
            // The record that is left is kept, so the caller can read a tie's cause from it
            // through AllowedAt.
            place = PlaceOfRecord(*node, place);
            record = node;
            node = node->Member(step.key);
            if (!node)
                return {};
            continue;
        }
        if (!node->IsList() || step.index >= node->LengthIn(content))
            return {};
        place = PlaceOfElement(*node, place, step.index);
        node = node->element;
    }
    if (!node->IsValue())
        return {};
    return {node, record, place};
}

const std::vector<FieldRegion>& FieldRegions(SaveKind kind)
{
    // All three kinds are built together on the first call, whatever kind is asked for, and are
    // then shared by every caller.
    static const std::vector<FieldRegion> slot = RegionsOf(SaveKind::Slot);
    static const std::vector<FieldRegion> battle = RegionsOf(SaveKind::Battle);
    static const std::vector<FieldRegion> common = RegionsOf(SaveKind::Common);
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

std::vector<ListedItem> ListWarehouse(const CSaveFile& file)
{
    std::vector<ListedItem> listed;
    for (int slot = 0; slot < kWarehouseSlots; ++slot) {
        const ItemSlot item = file.GetWarehouseSlot(slot);
        // slot keeps the file's slot number, so skipped codes leave gaps in the numbering.
        if (item.Code < kItemCount)
            listed.push_back({slot, item});
    }
    return listed;
}

const std::vector<int>& TreasureCodes()
{
    // Filled in ascending code order, once, on the first call.
    static const std::vector<int> codes = [] {
        std::vector<int> all;
        for (int code = 0; code < kItemCount; ++code)
            if (IsTreasure(code))
                all.push_back(code);
        return all;
    }();
    return codes;
}

int TreasurePlace(int code)
{
    const std::vector<int>& codes = TreasureCodes();
    // A code that is not a treasure gets find's end, which is the list's length.
    return int(std::find(codes.begin(), codes.end(), code) - codes.begin());
}
