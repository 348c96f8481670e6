#include "ImportPlan.h"

#include <QHash>

#include <cmath>
#include <string_view>

#include "model/FieldPath.h"

namespace {

// Integers beyond this are not held exactly by a JSON number.
constexpr double kLargestExactInteger = 9007199254740992.0;   // 2^53

// "add "exp": 255 to officers[3]": the member that the JSON should hold.
QString JsonAddHint(const QString& path, qint64 value, const QString& /*cause*/)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString member = QStringLiteral("\"%1\": %2").arg(path.mid(dot + 1)).arg(value);
    return dot < 0 ? QStringLiteral("add %1").arg(member) : QStringLiteral("add %1 to %2").arg(member, path.left(dot));
}

}   // namespace

CImportPlan::CImportPlan() : m_addHint(JsonAddHint) {}

void CImportPlan::Fail(const QString& key, const QString& problem)
{
    m_problems << (key.isEmpty() ? problem : key + QStringLiteral(": ") + problem);
}

void CImportPlan::Fail(const QString& key, qint64 value, const CAllowedValues& allowed)
{
    Fail(key, QStringLiteral("%1 is out of range %2").arg(value).arg(QString::fromStdString(allowed.Text())));
}

void CImportPlan::FailTied(const QString& key, const CAllowedValues& allowed, qint64 suggested, const QString& cause)
{
    m_problems << QStringLiteral("%1 must be %2: %3")
                      .arg(key, QString::fromStdString(allowed.Text()), m_addHint(key, suggested, cause));
}

void CImportPlan::AddEdit(std::function<void()> edit)
{
    m_edits.push_back(std::move(edit));
}

void CImportPlan::Change(const QString& key, std::optional<qint64> value, qint64 current, const CAllowedValues& allowed,
                         std::function<void(qint64)> set)
{
    if (!value || *value == current)
        return;
    if (!allowed.Contains(*value)) {
        Fail(key, *value, allowed);
        return;
    }
    AddEdit([set = std::move(set), v = *value] { set(v); });
}

bool CImportPlan::Apply()
{
    if (!m_problems.isEmpty())
        return false;
    for (const auto& edit : m_edits)
        edit();
    return true;
}

QString DescribeJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::abs(number) < kLargestExactInteger && number == std::trunc(number))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QJsonValue::String:
        return u'"' + value.toString() + u'"';
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

std::optional<qint64> ReadInteger(const QJsonValue& value, const QString& key, CImportPlan& plan)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::abs(number) < kLargestExactInteger)
            return qint64(number);
        if (number == std::trunc(number)) {
            plan.Fail(key, DescribeJson(value) + QStringLiteral(" is too large for any field"));
            return std::nullopt;
        }
    }
    plan.Fail(key, DescribeJson(value) + QStringLiteral(" is not an integer"));
    return std::nullopt;
}

std::optional<bool> ReadBoolean(const QJsonValue& value, const QString& key, CImportPlan& plan)
{
    if (value.isBool())
        return value.toBool();
    plan.Fail(key, DescribeJson(value) + QStringLiteral(" is not a boolean (true or false)"));
    return std::nullopt;
}

std::optional<QJsonObject> ReadObject(const QJsonValue& value, const QString& key, CImportPlan& plan)
{
    if (value.isObject())
        return value.toObject();
    plan.Fail(key, DescribeJson(value) + QStringLiteral(" is not an object"));
    return std::nullopt;
}

std::optional<QJsonArray> ReadArray(const QJsonValue& value, const QString& key, CImportPlan& plan, int count)
{
    if (!value.isArray()) {
        plan.Fail(key, DescribeJson(value) + QStringLiteral(" is not an array"));
        return std::nullopt;
    }
    const QJsonArray array = value.toArray();
    if (count >= 0 && array.size() != count) {
        plan.Fail(key, QStringLiteral("%1 values, exactly %2 expected").arg(array.size()).arg(count));
        return std::nullopt;
    }
    return array;
}

CJsonFields::CJsonFields(const QJsonObject& object, const QString& path, CImportPlan& plan)
    : m_object(object), m_path(path), m_plan(plan)
{
}

void CJsonFields::Accept(std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        m_known.insert(QString::fromLatin1(key));
}

std::optional<QJsonValue> CJsonFields::Member(const char* key)
{
    const QString name = QString::fromLatin1(key);
    m_known.insert(name);
    const auto found = m_object.constFind(name);
    if (found == m_object.constEnd())
        return std::nullopt;
    return found.value();
}

std::optional<qint64> CJsonFields::Integer(const char* key)
{
    const auto value = Member(key);
    return value ? ReadInteger(*value, KeyPath(key), m_plan) : std::nullopt;
}

std::optional<qint64> CJsonFields::RequiredInteger(const char* key)
{
    if (!m_object.contains(QString::fromLatin1(key))) {
        m_known.insert(QString::fromLatin1(key));
        m_plan.Fail(KeyPath(key), QStringLiteral("missing"));
        return std::nullopt;
    }
    return Integer(key);
}

std::optional<bool> CJsonFields::Boolean(const char* key)
{
    const auto value = Member(key);
    return value ? ReadBoolean(*value, KeyPath(key), m_plan) : std::nullopt;
}

std::optional<QJsonObject> CJsonFields::Object(const char* key)
{
    const auto value = Member(key);
    return value ? ReadObject(*value, KeyPath(key), m_plan) : std::nullopt;
}

std::optional<QJsonArray> CJsonFields::Array(const char* key, int count)
{
    const auto value = Member(key);
    return value ? ReadArray(*value, KeyPath(key), m_plan, count) : std::nullopt;
}

void CJsonFields::Change(const char* key, qint64 current, const CAllowedValues& allowed,
                         std::function<void(qint64)> set)
{
    m_plan.Change(KeyPath(key), Integer(key), current, allowed, std::move(set));
}

QString CJsonFields::KeyPath(const char* key) const
{
    const QString name = QString::fromLatin1(key);
    return m_path.isEmpty() ? name : m_path + u'.' + name;
}

void CJsonFields::Finish()
{
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it)
        if (!m_known.contains(it.key()))
            m_plan.Fail(m_path.isEmpty() ? it.key() : m_path + u'.' + it.key(), QStringLiteral("unknown key"));
}

QString ElementPath(const QString& arrayPath, qsizetype index)
{
    const QByteArray path = arrayPath.toUtf8();
    return QString::fromStdString(ElementPath(std::string_view(path.constData(), std::size_t(path.size())), index));
}

void ForEachNamedElement(const QJsonArray& array, const QString& arrayPath, const char* nameKey,
                         const CAllowedValues& names, CImportPlan& plan,
                         const std::function<void(CJsonFields& fields, int name)>& each,
                         const std::function<qsizetype(int name)>& exportIndex)
{
    QHash<qint64, QString> named;   // name -> path of the element that named it first
    for (qsizetype i = 0; i < array.size(); ++i) {
        // Until the element has named itself, only its place in the JSON tells which it is.
        const QString path = ElementPath(arrayPath, i);
        const std::optional<QJsonObject> object = ReadObject(array.at(i), path, plan);
        if (!object)
            continue;
        CJsonFields naming(*object, path, plan);
        const std::optional<qint64> name = naming.RequiredInteger(nameKey);
        if (name && !names.Contains(*name)) {
            plan.Fail(naming.KeyPath(nameKey), *name, names);
        } else if (name && named.contains(*name)) {
            plan.Fail(naming.KeyPath(nameKey),
                      QStringLiteral("%1 is named again (first by %2)").arg(*name).arg(named.value(*name)));
        } else if (name) {
            named.insert(*name, path);
            // Export and diff call the element by its place in the export.
            CJsonFields fields(*object, ElementPath(arrayPath, exportIndex ? exportIndex(int(*name)) : *name), plan);
            fields.Accept({nameKey});
            each(fields, int(*name));
            fields.Finish();
        }
    }
}
