#include "SetAssignments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

#include "ImportPlan.h"

namespace {

const QString kEvery = QStringLiteral("[*]");

// Fields that the export shows and the import accepts but never writes: the
// names and numbers that say which element is which, and what the file only
// reports about itself. Lists are written "[]" whatever their index.
const QStringList kShownOnly = {
    QStringLiteral("kind"),           QStringLiteral("size"),
    QStringLiteral("displayLevel"),   QStringLiteral("battlePhase"),
    QStringLiteral("location1"),      QStringLiteral("location2"),
    QStringLiteral("turnIndex"),      QStringLiteral("turnLimit"),
    QStringLiteral("officers[].index"), QStringLiteral("officers[].name"),
    QStringLiteral("units[].record"), QStringLiteral("units[].unitId"),
    QStringLiteral("units[].slot"),   QStringLiteral("warehouse[].slot"),
    QStringLiteral("warehouse[].name"), QStringLiteral("treasures[].code"),
    QStringLiteral("treasures[].name"),
};

QString WithoutIndexes(QString path)
{
    static const QRegularExpression index(QStringLiteral(R"(\[(\d+|\*)\])"));
    return path.replace(index, QStringLiteral("[]"));
}

QString Member(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString Element(const QString& path, qsizetype index)
{
    return QStringLiteral("%1[%2]").arg(path).arg(index);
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

} // namespace

CSetAssignments::CSetAssignments(QJsonObject exported) : m_json(std::move(exported)) {}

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
    QJsonValue root(m_json);
    Walk(root, *steps, 0, QString(), QString(), ParseValue(assignment.mid(equals + 1)));
    m_json = root.toObject();
}

void CSetAssignments::Walk(QJsonValue& node, const std::vector<Step>& steps, std::size_t at, const QString& path,
                           const QString& pattern, const QJsonValue& value)
{
    if (at == steps.size()) {
        if (node.isObject()) {
            const QJsonObject object = node.toObject();
            const QStringList keys = object.keys();
            const auto settable = std::find_if(keys.begin(), keys.end(), [&](const QString& key) {
                return !object.value(key).isObject() && !object.value(key).isArray()
                       && !kShownOnly.contains(WithoutIndexes(Member(pattern, key)));
            });
            Fail(pattern, QStringLiteral("holds several fields; give one, e.g. %1")
                              .arg(Member(pattern, settable != keys.end() ? *settable : keys.value(0))));
        } else if (node.isArray()) {
            Fail(pattern, QStringLiteral("is a list; give one element or all of them, e.g. %1[0] or %1[*]")
                              .arg(pattern));
        } else if (kShownOnly.contains(WithoutIndexes(pattern))) {
            Fail(pattern, QStringLiteral("is only shown; it cannot be set"));
        } else if (value.isString() && !node.isString()) {
            Fail(pattern, QStringLiteral("%1 is not a number, true or false").arg(DescribeJson(value)));
        } else {
            node = value;
            if (!m_written.count(path))
                m_writtenOrder << path;
            m_written[path] = {value, pattern};
        }
        return;
    }
    const Step& step = steps[at];
    if (!step.key.isEmpty()) {
        const QString memberPattern = Member(pattern, step.key);
        QJsonObject object = node.toObject();
        const auto found = object.find(step.key);
        if (!node.isObject() || found == object.end()) {
            Fail(memberPattern, QStringLiteral("no such field"));
            return;
        }
        QJsonValue child = found.value();
        Walk(child, steps, at + 1, Member(path, step.key), memberPattern, value);
        object.insert(step.key, child);
        node = object;
        return;
    }
    if (!node.isArray()) {
        Fail(pattern, QStringLiteral("is not a list; [] takes an element of a list"));
        return;
    }
    QJsonArray array = node.toArray();
    if (step.index >= array.size()) {
        Fail(Element(pattern, step.index),
             array.isEmpty() ? QStringLiteral("no such element (%1 is empty)").arg(pattern)
                             : QStringLiteral("no such element (%1[0] to %1[%2])").arg(pattern).arg(array.size() - 1));
        return;
    }
    const qsizetype first = step.index < 0 ? 0 : step.index;
    const qsizetype end = step.index < 0 ? array.size() : step.index + 1;
    for (qsizetype i = first; i < end; ++i) {
        QJsonValue child = array.at(i);
        Walk(child, steps, at + 1, Element(path, i), step.index < 0 ? pattern + kEvery : Element(pattern, i), value);
        array.replace(i, child);
    }
    node = array;
}

QString CSetAssignments::AddHint(const QString& path, qint64 value, const QString& cause) const
{
    QString shown = path;
    const auto written = m_written.find(cause);
    if (written != m_written.end()) {
        // The cause was given for every element: so should the field it ties.
        const QString& pattern = written->second.pattern;
        const auto [patternEnd, causeEnd] = EndsOfLastEvery(pattern, cause);
        if (patternEnd >= 0 && path.startsWith(cause.left(causeEnd)))
            shown = pattern.left(patternEnd) + path.mid(causeEnd);
    }
    return QStringLiteral("add %1=%2").arg(shown).arg(value);
}

QStringList CSetAssignments::Unstored(const QJsonObject& exportedAfter) const
{
    QStringList problems;
    for (const QString& path : m_writtenOrder) {
        const Written& written = m_written.at(path);
        QJsonValue now(exportedAfter);
        for (const Step& step : ParsePath(path).value_or(std::vector<Step>{}))
            now = step.key.isEmpty() ? now.toArray().at(step.index) : now.toObject().value(step.key);
        if (!SameValue(now, written.value))
            problems << QStringLiteral("%1: %2 cannot be stored there; it would read %3")
                            .arg(path, DescribeJson(written.value), DescribeJson(now));
    }
    return problems;
}
