#include "SetAssignments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>

#include "ImportPlan.h"
#include "model/FieldPath.h"

namespace {

const QString kEvery = QStringLiteral("[*]");

// What the export tells about the file itself beside its fields: members of
// the file's object that can only be shown.
constexpr FieldNode kFileFacts[] = {
    {.key = "kind", .type = FieldType::Text},
    {.key = "size"},
};

QString Member(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString KeyText(std::string_view key)
{
    return QString::fromLatin1(key.data(), qsizetype(key.size()));
}

// The value text as a JSON scalar (99, true, "x"); any other text is taken
// as the string it spells, for the fields that hold strings.
QJsonValue ParseValue(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    if (error.error == QJsonParseError::NoError && document.array().size() == 1) {
        const QJsonValue value = document.array().at(0);
        if (!value.isArray() && !value.isObject())
            return value;
    }
    return QJsonValue(text);
}

// A value of the file as export shows it.
QJsonValue Shown(const SaveContent& content, const FoundField& field)
{
    if (!field.node)
        return QJsonValue(QJsonValue::Undefined);
    const std::int64_t value = field.node->get(content, field.place);
    if (field.node->type == FieldType::Flag)
        return QJsonValue(value != 0);
    return QJsonValue(qint64(value));
}

bool SameValue(const QJsonValue& a, const QJsonValue& b)
{
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    return a == b;
}

// The end of the last "[*]" of pattern, and of the same bracket in path,
// which names one of the elements pattern stands for; -1 when there is none.
std::pair<qsizetype, qsizetype> EndsOfLastEvery(const QString& pattern, const QString& path)
{
    const qsizetype every = pattern.lastIndexOf(kEvery);
    if (every < 0)
        return {-1, -1};
    const qsizetype brackets = pattern.left(every + 1).count(u'[');
    qsizetype at = -1;
    for (qsizetype seen = 0; seen < brackets; ++seen)
        at = path.indexOf(u'[', at + 1);
    if (at < 0)
        return {-1, -1};
    return {every + kEvery.size(), path.indexOf(u']', at) + 1};
}

}   // namespace

CSetAssignments::CSetAssignments(const SaveContent& content) : m_content(content) {}

std::optional<std::vector<CSetAssignments::Step>> CSetAssignments::ParsePath(const QString& path)
{
    static const QRegularExpression whole(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([A-Za-z]\w*(\.[A-Za-z]\w*|\[(\d+|\*)\])*)")));
    static const QRegularExpression step(QStringLiteral(R"(([A-Za-z]\w*)|\[(\d+|\*)\])"));
    if (!whole.match(path).hasMatch())
        return std::nullopt;
    std::vector<Step> steps;
    for (auto it = step.globalMatch(path); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.hasCaptured(1)) {
            steps.push_back({match.captured(1), -1});
            continue;
        }
        bool number = false;
        const qsizetype index = match.captured(2).toLongLong(&number);
        if (match.captured(2) != u"*" && !number)
            return std::nullopt;   // more digits than any list could have
        steps.push_back({QString(), number ? index : -1});
    }
    return steps;
}

void CSetAssignments::Fail(const QString& path, const QString& problem)
{
    const QString line = path + QStringLiteral(": ") + problem;
    if (!m_problems.contains(line))   // a path through [*] fails alike for every element
        m_problems << line;
}

const FieldNode* CSetAssignments::MemberOf(const FieldNode& record, const QString& key) const
{
    const QByteArray name = key.toUtf8();
    const std::string_view wanted(name.constData(), std::size_t(name.size()));
    if (const FieldNode* member = record.Member(wanted))
        return member;
    if (&record == &FileFields(m_content.kind))
        for (const FieldNode& fact : kFileFacts)
            if (fact.key == wanted)
                return &fact;
    return nullptr;
}

void CSetAssignments::Assign(const QString& assignment)
{
    const qsizetype equals = assignment.indexOf(u'=');
    if (equals < 0) {
        Fail(assignment, QStringLiteral("not an assignment; give PATH=VALUE, e.g. money=999999"));
        return;
    }
    const QString path = assignment.left(equals);
    const std::optional<std::vector<Step>> steps = ParsePath(path);
    if (!steps) {
        Fail(path, QStringLiteral("not a path like money, officers[3].level or officers[*].stats[2]"));
        return;
    }
    Walk(FileFields(m_content.kind), *steps, 0, Reached{}, ParseValue(assignment.mid(equals + 1)));
}

void CSetAssignments::Walk(const FieldNode& node, const std::vector<Step>& steps, std::size_t at,
                           const Reached& reached, const QJsonValue& value)
{
    if (at == steps.size()) {
        Reach(node, reached, value);
        return;
    }
    const Step& step = steps[at];
    if (!step.key.isEmpty()) {
        const QString memberPattern = Member(reached.pattern, step.key);
        const FieldNode* member = node.IsRecord() ? MemberOf(node, step.key) : nullptr;
        if (!member) {
            Fail(memberPattern, QStringLiteral("no such field"));
            return;
        }
        Reached next = reached;
        next.path = MemberPath(reached.path, member->key);
        next.pattern = memberPattern;
        next.recordPath = reached.path;
        Walk(*member, steps, at + 1, next, value);
        return;
    }
    if (!node.IsList()) {
        Fail(reached.pattern, QStringLiteral("is not a list; [] takes an element of a list"));
        return;
    }
    const int length = node.LengthIn(m_content);
    if (step.index >= length) {
        Fail(ElementPath(reached.pattern, step.index),
             length == 0 ? QStringLiteral("no such element (%1 is empty)").arg(reached.pattern)
                         : QStringLiteral("no such element (%1 to %2)")
                               .arg(ElementPath(reached.pattern, 0), ElementPath(reached.pattern, length - 1)));
        return;
    }
    Reached next = reached;
    if (node.lengths) {
        next.wholeList = &node;
        next.wholeListPath = reached.path;
    }
    const int first = step.index < 0 ? 0 : int(step.index);
    const int end = step.index < 0 ? length : int(step.index) + 1;
    for (int i = first; i < end; ++i) {
        next.path = ElementPath(reached.path, i);
        next.pattern = step.index < 0 ? reached.pattern + kEvery : ElementPath(reached.pattern, i);
        Walk(*node.element, steps, at + 1, next, value);
    }
}

void CSetAssignments::Reach(const FieldNode& node, const Reached& reached, const QJsonValue& value)
{
    const QString& pattern = reached.pattern;
    if (node.IsRecord()) {
        // The example is the first field in the order the export's object
        // lists its keys, that can be set.
        std::vector<const FieldNode*> members;
        for (const FieldNode& member : node.members)
            members.push_back(&member);
        std::stable_sort(members.begin(), members.end(),
                         [](const FieldNode* a, const FieldNode* b) { return a->key < b->key; });
        const auto settable = std::find_if(members.begin(), members.end(), [](const FieldNode* member) {
            return member->IsValue() && member->settable;
        });
        const FieldNode* example = settable != members.end() ? *settable : members.front();
        Fail(pattern,
             QStringLiteral("holds several fields; give one, e.g. %1").arg(Member(pattern, KeyText(example->key))));
    } else if (node.IsList()) {
        Fail(pattern, QStringLiteral("is a list; give one element or all of them, e.g. %1 or %2")
                          .arg(ElementPath(pattern, 0), pattern + kEvery));
    } else if (!node.settable) {
        Fail(pattern, QStringLiteral("is only shown; it cannot be set"));
    } else if (value.isString()) {
        // Only what the file tells about itself holds text; every field that
        // can be set holds a number or a flag.
        Fail(pattern, QStringLiteral("%1 is not a number, true or false").arg(DescribeJson(value)));
    } else {
        const FoundField field = FindValue(m_content, reached.path);
        if (!field.node) {
            Fail(pattern, QStringLiteral("no such field"));
            return;
        }
        if (!m_assigned.count(reached.path))
            m_assignedOrder.push_back(reached.path);
        m_assigned[reached.path] = {reached.path,         pattern, value, field, reached.recordPath, reached.wholeList,
                                    reached.wholeListPath};
    }
}

const CSetAssignments::Assigned* CSetAssignments::Find(const std::string& path) const
{
    const auto found = m_assigned.find(path);
    return found == m_assigned.end() ? nullptr : &found->second;
}

QString CSetAssignments::AddHint(const QString& path, qint64 value, const QString& cause) const
{
    QString shown = path;
    if (const Assigned* assigned = Find(cause.toStdString())) {
        // The cause was given for every element: so should the field it ties.
        const QString& pattern = assigned->pattern;
        const auto [patternEnd, causeEnd] = EndsOfLastEvery(pattern, cause);
        if (patternEnd >= 0 && path.startsWith(cause.left(causeEnd)))
            shown = pattern.left(patternEnd) + path.mid(causeEnd);
    }
    return QStringLiteral("add %1=%2").arg(shown).arg(value);
}

QStringList CSetAssignments::Unstored(const SaveContent& edited) const
{
    QStringList problems;
    for (const std::string& path : m_assignedOrder) {
        const Assigned& assigned = m_assigned.at(path);
        const QJsonValue now = Shown(edited, FindValue(edited, path));
        if (!SameValue(now, assigned.value))
            problems << QStringLiteral("%1: %2 cannot be stored there; it would read %3")
                            .arg(QString::fromStdString(path), DescribeJson(assigned.value), DescribeJson(now));
    }
    return problems;
}
