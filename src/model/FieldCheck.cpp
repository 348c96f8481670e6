#include "model/FieldCheck.h"

#include <algorithm>
#include <set>

#include "model/FieldPath.h"
#include "model/FieldRules.h"

namespace {

std::string OutOfRange(const CAllowedValues& allowed)
{
    return "out of range " + allowed.Text();
}

class CChecker {
public:
    CChecker(const SaveContent& content, const BattleOwner& owner) : m_content(content), m_owner(owner) {}

    // The members of the file in the order of the file.
    void CheckFile()
    {
        const FieldNode& root = FileFields(m_content.kind);
        std::vector<const FieldNode*> members;
        for (const FieldNode& member : root.members)
            members.push_back(&member);
        std::stable_sort(members.begin(), members.end(),
                         [](const FieldNode* a, const FieldNode* b) { return FirstOffset(*a) < FirstOffset(*b); });
        std::set<std::string_view> failed;
        for (const FieldNode* member : members)
            CheckNode(*member, root, std::string(member->key), FieldPlace{}, failed);
    }

    FieldFindings TakeFindings() { return std::move(m_findings); }

private:
    static std::int64_t FirstOffset(const FieldNode& node)
    {
        if (node.offset)
            return node.offset(FieldPlace{});
        if (node.IsList() && node.element)
            return FirstOffset(*node.element);
        std::int64_t first = INT64_MAX;
        for (const FieldNode& member : node.members)
            first = std::min(first, FirstOffset(member));
        return first;
    }

    // Adds a finding when value is not among the allowed; tells whether it was.
    bool Expect(const std::string& path, std::int64_t value, const CAllowedValues& allowed)
    {
        if (allowed.Contains(value))
            return true;
        m_findings.push_back({path, value, OutOfRange(allowed)});
        return false;
    }

    // failed: the members of the record that were found out of range; a
    // member tied to one of them has nothing to be judged by.
    void CheckNode(const FieldNode& node, const FieldNode& record, const std::string& path, FieldPlace place,
                   std::set<std::string_view>& failed)
    {
        if (node.IsRecord()) {
            std::set<std::string_view> failedMembers;
            const FieldPlace inner = node.part != 0 ? FieldPlace{place.element, place.item, node.part} : place;
            for (const FieldNode& member : node.members)
                CheckNode(member, node, MemberPath(path, member.key), inner, failedMembers);
            return;
        }
        if (node.IsList()) {
            if (node.check == FieldCheck::KnownItemCodes) {
                CheckWarehouse(node, path);
                return;
            }
            for (int i = 0; i < node.LengthIn(m_content); ++i) {
                if (node.listed && !node.listed(m_content, i))
                    continue;
                CheckNode(*node.element, record, ElementPath(path, i), PlaceOfElement(node, place, i), failed);
            }
            return;
        }
        if (!node.tie.cause.empty() && failed.count(node.tie.cause))
            return;
        if (node.meaningful && !node.meaningful(m_content))
            return;
        if (!CheckValue(node, record, path, place))
            failed.insert(node.key);
    }

    bool CheckValue(const FieldNode& node, const FieldNode& record, const std::string& path, FieldPlace place)
    {
        switch (node.check) {
        case FieldCheck::None:
        case FieldCheck::KnownItemCodes:
            return true;
        case FieldCheck::Allowed:
            return Expect(path, node.get(m_content, place), node.AllowedAt(m_content, place, record));
        case FieldCheck::Turn:
            return CheckTurn(node, record, path, place);
        case FieldCheck::OfficerFullHp:
        case FieldCheck::OfficerFullMp:
            return CheckCurrent(node, record, path, place);
        }
        return true;
    }

    // The turn being played lies within the battle's turns, and the turn
    // counted from 0 is one less, as the battle status page always writes
    // them. A turn out of range leaves nothing to judge the other by.
    bool CheckTurn(const FieldNode& node, const FieldNode& record, const std::string& path, FieldPlace place)
    {
        const std::int64_t turn = node.get(m_content, place);
        const int limit = m_content.file.GetTurnLimit();
        if (turn < 1 || turn > limit) {
            m_findings.push_back(
                {path, turn,
                 turn < 1 ? std::string("below the first turn, 1") : "beyond the turn limit " + std::to_string(limit)});
            return false;
        }
        const FieldNode* index = record.Member("turnIndex");
        const std::int64_t turnIndex = index ? index->get(m_content, place) : turn - 1;
        if (turnIndex != turn - 1)
            m_findings.push_back({"turnIndex", turnIndex, "not one less than currentTurn " + std::to_string(turn)});
        return true;
    }

    // A unit's current HP or MP: at most the full value in its officer's
    // record, as the battle unit dialog holds it; without the slot file only
    // the import's bound applies.
    bool CheckCurrent(const FieldNode& node, const FieldNode& record, const std::string& path, FieldPlace place)
    {
        const std::int64_t value = node.get(m_content, place);
        if (!m_owner.file)
            return Expect(path, value, node.AllowedAt(m_content, place, record));
        const int unitId = m_content.file.GetUnitId(place.element);
        const bool hp = node.check == FieldCheck::OfficerFullHp;
        const CAllowedValues allowed =
            field_rules::UnitCurrent(hp ? m_owner.file->GetOfficerHp(unitId) : m_owner.file->GetOfficerMp(unitId));
        if (allowed.Contains(value))
            return true;
        m_findings.push_back({path, value,
                              OutOfRange(allowed) + " (officer " + std::to_string(unitId) + "'s full "
                                  + (hp ? "HP" : "MP") + " in " + m_owner.name + ")"});
        return false;
    }

    // The warehouse in slot order. A listed item's path is its place in the
    // list the export gives; an item with an unknown code is not listed (the
    // editor drops it on save), so only its slot can name it.
    void CheckWarehouse(const FieldNode& list, const std::string& path)
    {
        const std::vector<ListedItem> listed = ListWarehouse(m_content.file);
        auto next = listed.begin();
        for (int i = 0; i < kWarehouseSlots; ++i) {
            if (next != listed.end() && next->slot == i) {
                const int place = int(next - listed.begin());
                ++next;
                std::set<std::string_view> failed;
                CheckNode(*list.element, *list.element, ElementPath(path, place),
                          PlaceOfElement(list, FieldPlace{}, place), failed);
                continue;
            }
            const int code = m_content.file.GetWarehouseSlot(i).Code;
            if (code != kEmptyCode)
                m_findings.push_back({path, code,
                                      "an unknown item code (not " + field_rules::WarehouseCode().Text() + ") in slot "
                                          + std::to_string(i)});
        }
    }

    const SaveContent& m_content;
    const BattleOwner& m_owner;
    FieldFindings m_findings;
};

std::string MissingOrUnreadable(OtherFile state)
{
    return state == OtherFile::Missing ? "is missing" : "cannot be read";
}

}   // namespace

FieldFindings CheckFields(const SaveContent& content, const BattleOwner& owner)
{
    CChecker checker(content, owner);
    checker.CheckFile();
    return checker.TakeFindings();
}

bool HasBattleUnderWay(const CSaveFile& slot)
{
    return slot.GetBattlePhase() == kPhaseBattle;
}

FieldFinding MissingBattleFile(const CSaveFile& slot, const std::string& battleName, OtherFile state)
{
    return {"battlePhase", slot.GetBattlePhase(),
            "a battle under way, but its battle file " + battleName + " " + MissingOrUnreadable(state)};
}

FieldFinding SlotWithoutBattle(const CSaveFile& slot, const std::string& slotName)
{
    return {std::string(), std::nullopt,
            "its slot file " + slotName + " has no battle under way (battlePhase "
                + std::to_string(slot.GetBattlePhase()) + ")"};
}

FieldFinding MissingSlotFile(const std::string& slotName, OtherFile state)
{
    return {std::string(), std::nullopt, "its slot file " + slotName + " " + MissingOrUnreadable(state)};
}
