#include "SetCommand.h"

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "FileCommands.h"
#include "ImportPlan.h"
#include "SetAssignments.h"
#include "WriteReport.h"
#include "model/FieldPath.h"
#include "model/ItemSlot.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <set>

namespace {

// A tie that a [*] assignment breaks, it breaks for every element alike: one
// line with the [*] fix says so, where one line per officer would bury it.
QStringList CollapseEveryHints(const QStringList& problems)
{
    static const QString kAdd = QStringLiteral(": add ");
    QStringList collapsed;
    QHash<QString, qsizetype> firstLine;   // hint -> its line in collapsed
    QHash<QString, int> repeats;
    for (const QString& problem : problems) {
        const qsizetype at = problem.lastIndexOf(kAdd);
        const QString hint = at < 0 ? QString() : problem.mid(at);
        if (!hint.contains(QStringLiteral("[*]"))) {
            collapsed << problem;
        } else if (!firstLine.contains(hint)) {
            firstLine.insert(hint, collapsed.size());
            collapsed << problem;
        } else {
            ++repeats[hint];
        }
    }
    for (auto it = repeats.cbegin(); it != repeats.cend(); ++it) {
        QString& line = collapsed[firstLine.value(it.key())];
        line.insert(line.size() - it.key().size(), QStringLiteral(" (and %1 more like it)").arg(it.value()));
    }
    return collapsed;
}

// Whether node is one of the record's own members (not an element of one of
// its lists).
bool IsMemberOf(const FieldNode& node, const FieldNode& record)
{
    for (const FieldNode& member : record.members)
        if (&member == &node)
            return true;
    return false;
}

// The member of record that node is tied to, node itself when another member
// is tied to it, or nullptr when it has no tie.
const FieldNode* CauseOf(const FieldNode& node, const FieldNode& record)
{
    if (!IsMemberOf(node, record))
        return nullptr;
    if (!node.tie.cause.empty())
        return record.Member(node.tie.cause);
    for (const FieldNode& member : record.members)
        if (member.tie.cause == node.key)
            return &node;
    return nullptr;
}

// The assignments planned as changes of the file, with the checks import
// makes: the fields in the order import visits them, each value held to the
// field's allowed values, the fields tied to one another checked together,
// and the warehouse stored whole. Nothing changes until the plan is applied.
class CSetPlanner {
public:
    CSetPlanner(SaveContent& content, const CSetAssignments& edits, CImportPlan& plan)
        : m_content(content), m_edits(edits), m_plan(plan)
    {
    }

    void Plan()
    {
        // The table's order is the import's: problems are told in the same order.
        std::vector<const CSetAssignments::Assigned*> ordered;
        ForEachValue(m_content, [this, &ordered](const std::string& path, const FieldNode&, FieldPlace) {
            if (const CSetAssignments::Assigned* assigned = m_edits.Find(path))
                ordered.push_back(assigned);
        });
        std::set<std::string> planned;   // the tied fields and whole lists planned together
        for (const CSetAssignments::Assigned* assigned : ordered) {
            const FieldNode& node = *assigned->field.node;
            const FieldNode& record = *assigned->field.record;
            if (assigned->wholeList) {
                if (planned.insert(assigned->wholeListPath).second)
                    PlanWarehouse(*assigned->wholeList, assigned->wholeListPath);
            } else if (const FieldNode* cause = CauseOf(node, record)) {
                const std::string causePath = MemberPath(assigned->recordPath, cause->key);
                if (planned.insert(causePath).second)
                    PlanTied(record, *cause, assigned->recordPath);
            } else {
                PlanValue(*assigned);
            }
        }
    }

private:
    // One integer field as planned: its value in the file and the value it is
    // to have, which is the file's when none was given or the one given is no
    // integer (a problem noted).
    struct Planned {
        QString path;
        FoundField field;
        std::int64_t current = 0;
        std::optional<std::int64_t> read;   // nullopt when given and no integer

        std::int64_t Wanted() const { return read.value_or(current); }
        bool Changed() const { return Wanted() != current; }
    };

    // Reads the value given for the field at path as import reads it.
    Planned Read(const std::string& path)
    {
        Planned planned;
        planned.path = QString::fromStdString(path);
        planned.field = FindValue(m_content, path);
        planned.current = planned.field.node->get(m_content, planned.field.place);
        planned.read = planned.current;
        if (const CSetAssignments::Assigned* assigned = m_edits.Find(path))
            planned.read = ReadInteger(assigned->value, planned.path, m_plan);
        return planned;
    }

    void PlanValue(const CSetAssignments::Assigned& assigned)
    {
        const FieldNode* node = assigned.field.node;
        const FieldPlace place = assigned.field.place;
        const QString path = QString::fromStdString(assigned.path);
        SaveContent& content = m_content;
        const std::int64_t current = node->get(content, place);
        if (node->type == FieldType::Flag) {
            // A flag whose truth already matches is left as the file has it
            // (a stored 2 stays 2); a changed one is written as 1 or 0.
            const std::optional<bool> wanted = ReadBoolean(assigned.value, path, m_plan);
            if (wanted && *wanted != (current != 0))
                m_plan.AddEdit([&content, node, place, value = *wanted ? 1 : 0] { node->set(content, place, value); });
            return;
        }
        m_plan.Change(path, ReadInteger(assigned.value, path, m_plan), current,
                      node->AllowedAt(content, place, *assigned.field.record),
                      [&content, node, place](qint64 value) { node->set(content, place, value); });
    }

    // A cause and the members tied to it (an officer's level and experience,
    // an equipment slot's code, level and experience) are read before any is
    // checked, and each tied member is checked with the value the cause is
    // to have. A tied member left out that the new cause rules out is named
    // with what to give it.
    void PlanTied(const FieldNode& record, const FieldNode& cause, const std::string& recordPath)
    {
        std::vector<Planned> fields;
        for (const FieldNode& member : record.members)
            if (&member == &cause || member.tie.cause == cause.key)
                fields.push_back(Read(MemberPath(recordPath, member.key)));
        if (std::none_of(fields.begin(), fields.end(), [](const Planned& field) { return field.Changed(); }))
            return;
        const auto causeAt = std::find_if(fields.begin(), fields.end(),
                                          [&cause](const Planned& field) { return field.field.node == &cause; });
        const Planned& causeField = *causeAt;
        const FieldPlace place = causeField.field.place;
        const std::int64_t causeValue = causeField.Wanted();
        if (causeField.Changed()) {
            const CAllowedValues causes = cause.AllowedAt(m_content, place, record);
            if (!causes.Contains(causeValue)) {
                m_plan.Fail(causeField.path, causeValue, causes);
                return;
            }
        }
        bool allowed = true;
        for (const Planned& field : fields) {
            const FieldNode& node = *field.field.node;
            if (&node == &cause || !(causeField.Changed() || field.Changed()))
                continue;
            const CAllowedValues values =
                node.allowed ? node.allowed(m_content, place, causeValue) : CAllowedValues::Any();
            if (values.Contains(field.Wanted()))
                continue;
            allowed = false;
            if (m_plan.IsGiven(field.path) || !node.tie.suggested)
                m_plan.Fail(field.path, field.Wanted(), values);
            else
                m_plan.FailTied(field.path, values, node.tie.suggested(place, causeValue), causeField.path);
        }
        if (!allowed)
            return;
        std::vector<std::pair<const FieldNode*, std::int64_t>> values;
        for (const Planned& field : fields)
            values.emplace_back(field.field.node, field.Wanted());
        m_plan.AddEdit([&content = m_content, place, values] {
            for (const auto& [node, value] : values)
                node->set(content, place, value);
        });
    }

    // The warehouse is given whole, as the warehouse page stores it: a
    // listing as it is leaves the warehouse as it is (gaps and unlisted codes
    // included); any change stores every listed item again, packed in order.
    // Only an item the warehouse does not already hold is checked, and an
    // item from code 53 on is stored without a level.
    void PlanWarehouse(const FieldNode& list, const std::string& listPath)
    {
        struct Item {
            Planned code, level, exp;
            bool complete = false;   // every value it needs is an integer
            bool IsSameAs(const ItemSlot& held) const
            {
                return code.Wanted() == held.Code && level.read.value_or(kNoValue) == held.Level
                       && exp.read.value_or(kNoValue) == held.Exp;
            }
        };
        std::vector<Item> items;
        for (int i = 0; i < list.LengthIn(m_content); ++i) {
            const std::string path = ElementPath(listPath, i);
            Item item;
            item.code = Read(MemberPath(path, "code"));
            item.level = Read(MemberPath(path, "level"));
            item.exp = Read(MemberPath(path, "exp"));
            item.complete =
                item.code.read && (item.code.Wanted() >= kFirstAccessoryCode || (item.level.read && item.exp.read));
            items.push_back(item);
        }
        const std::vector<ListedItem> listed = ListWarehouse(m_content.file);
        const auto same = [](const Item& item, const ListedItem& old) {
            return item.complete && item.IsSameAs(old.item);
        };
        if (std::equal(items.begin(), items.end(), listed.begin(), listed.end(), same))
            return;

        std::vector<ItemSlot> stored;
        for (const Item& item : items) {
            if (!item.complete)
                continue;
            const bool held = std::any_of(listed.begin(), listed.end(),
                                          [&item](const ListedItem& old) { return item.IsSameAs(old.item); });
            if (!held)
                CheckNewItem(item.code, item.level, item.exp);
            const bool hasLevel = item.code.Wanted() < kFirstAccessoryCode;
            stored.push_back({std::uint8_t(item.code.Wanted()), std::uint8_t(hasLevel ? item.level.Wanted() : kNoValue),
                              std::uint8_t(hasLevel ? item.exp.Wanted() : kNoValue)});
        }
        m_plan.AddEdit([&file = m_content.file, stored] {
            file.ClearWarehouse();
            for (const ItemSlot& item : stored)
                file.AddWarehouseItem(item);
        });
    }

    void CheckNewItem(const Planned& code, const Planned& level, const Planned& exp)
    {
        const FieldPlace place = code.field.place;
        const CAllowedValues codes = code.field.node->AllowedAt(m_content, place, *code.field.record);
        if (!codes.Contains(code.Wanted())) {
            m_plan.Fail(code.path, code.Wanted(), codes);
            return;
        }
        for (const Planned* tied : {&level, &exp}) {
            const std::int64_t value = tied->read.value_or(kNoValue);
            const CAllowedValues allowed = tied->field.node->allowed(m_content, place, code.Wanted());
            if (!allowed.Contains(value))
                m_plan.Fail(tied->path, value, allowed);
        }
    }

    SaveContent& m_content;
    const CSetAssignments& m_edits;
    CImportPlan& m_plan;
};

}   // namespace

int RunSet(const QString& path, SaveKind kind, const QStringList& assignments, ChangedFiles changed)
{
    SaveDocument document;
    if (!LoadForCommand(path, kind, document))
        return kExitFileError;

    // Each assignment is looked up in the model's field table and planned
    // as import plans a change of the same field, so set holds every value
    // to exactly what an import allows.
    CSetAssignments edits(document);
    for (const QString& assignment : assignments)
        edits.Assign(assignment);
    if (!edits.Problems().isEmpty())
        return RefuseEdit(path, edits.Problems(), edits.Problems().size());

    CImportPlan plan;
    plan.SetGivenField([&edits](const QString& field) { return edits.IsAssigned(field); });
    plan.SetAddHint([&edits](const QString& field, qint64 value, const QString& cause) {
        return edits.AddHint(field, value, cause);
    });
    CSetPlanner(document, edits, plan).Plan();
    if (!plan.Apply()) {
        const QStringList problems = CollapseEveryHints(plan.Problems());
        return RefuseEdit(path, problems, problems.size());
    }
    if (const QStringList unstored = edits.Unstored(document); !unstored.isEmpty())
        return RefuseEdit(path, unstored, unstored.size());
    if (!plan.HasEdits()) {
        PrintOutput(CWriteReport::NothingWritten(path));
        return kExitOk;
    }
    return WriteEditedDocument(document, path, changed);
}
