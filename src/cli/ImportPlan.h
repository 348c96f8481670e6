// What an import is going to do: the edits to apply to the loaded file and
// the problems found in the JSON. The whole JSON is read before anything is
// applied, and nothing is applied while a problem stands.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "model/AllowedValues.h"

class CImportPlan {
public:
    // How a message tells the user to give a field they left out: path is the
    // field ("officers[3].exp"), cause the field whose new value ties it
    // ("officers[3].level"). The default speaks of JSON members.
    using AddHint = std::function<QString(const QString& path, qint64 value, const QString& cause)>;

    // Whether the user gave the field at path. The default: whatever the
    // JSON holds was given; set gives only the fields it was assigned.
    using GivenField = std::function<bool(const QString& path)>;

    CImportPlan();
    void SetAddHint(AddHint hint) { m_addHint = std::move(hint); }
    void SetGivenField(GivenField given) { m_givenField = std::move(given); }
    bool IsGiven(const QString& path) const { return !m_givenField || m_givenField(path); }

    // Notes a problem as "key: problem".
    void Fail(const QString& key, const QString& problem);
    void Fail(const QString& key, qint64 value, const CAllowedValues& allowed);
    // A field that was not given keeps a value that the new value of cause
    // no longer allows: names the field and what to give it.
    void FailTied(const QString& key, const CAllowedValues& allowed, qint64 suggested, const QString& cause);
    void AddEdit(std::function<void()> edit);

    // value replaces current: an equal value is left alone whatever it is; a
    // changed value must be allowed and is then stored by set.
    void Change(const QString& key, std::optional<qint64> value, qint64 current, const CAllowedValues& allowed,
                std::function<void(qint64)> set);

    const QStringList& Problems() const { return m_problems; }
    // Whether applying would change anything at all.
    bool HasEdits() const { return !m_edits.empty(); }
    // Applies every edit, in the order planned; only when there is no problem.
    bool Apply();

private:
    QStringList m_problems;
    std::vector<std::function<void()>> m_edits;
    AddHint m_addHint;
    GivenField m_givenField;
};

// How a JSON value reads in a message: strings quoted, numbers as written.
QString DescribeJson(const QJsonValue& value);
// The value as an integer; nullopt with a problem noted when it is not one.
std::optional<qint64> ReadInteger(const QJsonValue& value, const QString& key, CImportPlan& plan);
std::optional<bool> ReadBoolean(const QJsonValue& value, const QString& key, CImportPlan& plan);
std::optional<QJsonObject> ReadObject(const QJsonValue& value, const QString& key, CImportPlan& plan);
// An array of exactly count elements (when count is not negative).
std::optional<QJsonArray> ReadArray(const QJsonValue& value, const QString& key, CImportPlan& plan, int count = -1);

// The members of one JSON object. Every member must be asked for or accepted;
// Finish reports the others as unknown keys.
class CJsonFields {
public:
    CJsonFields(const QJsonObject& object, const QString& path, CImportPlan& plan);

    // Keys that the editor only shows: accepted whatever they hold, and ignored.
    void Accept(std::initializer_list<const char*> keys);
    // The members; nullopt when absent (no problem) or of the wrong type (a problem noted).
    std::optional<qint64> Integer(const char* key);
    // As Integer, but a missing member is a problem too.
    std::optional<qint64> RequiredInteger(const char* key);
    std::optional<bool> Boolean(const char* key);
    std::optional<QJsonObject> Object(const char* key);
    std::optional<QJsonArray> Array(const char* key, int count = -1);
    // Reads an integer member and plans it as a change of current.
    void Change(const char* key, qint64 current, const CAllowedValues& allowed, std::function<void(qint64)> set);

    // Whether the object has the member at all, of whatever type.
    bool Has(const char* key) const { return m_object.contains(QLatin1StringView(key)); }
    // "officers[3].level" for key "level" of the object at "officers[3]".
    QString KeyPath(const char* key) const;
    void Finish();

private:
    std::optional<QJsonValue> Member(const char* key);

    const QJsonObject& m_object;
    QString m_path;
    CImportPlan& m_plan;
    QSet<QString> m_known;
};

// "officers[3]", as the model names it (model/FieldPath.h).
QString ElementPath(const QString& arrayPath, qsizetype index);

// Walks an array of objects that each name their element by nameKey (an
// officer's index, a unit's record, a treasure's code). each runs for every
// object whose name is allowed and not named before; that object's other
// members are then checked for unknown keys. Messages about those members
// name the element as the export lists it: at exportIndex(name), or at name
// itself when no exportIndex is given, wherever the JSON puts it.
void ForEachNamedElement(const QJsonArray& array, const QString& arrayPath, const char* nameKey,
                         const CAllowedValues& names, CImportPlan& plan,
                         const std::function<void(CJsonFields& fields, int name)>& each,
                         const std::function<qsizetype(int name)>& exportIndex = {});
