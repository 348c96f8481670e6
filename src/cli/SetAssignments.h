// The assignments of `talvenor-cli set` ("money=999999",
// "officers[*].level=50") written into a file's export, which the import then
// checks and applies like any JSON a user gives it.
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class CSetAssignments {
public:
    // exported: the export of the file the assignments are for. As it stands
    // it changes nothing when imported.
    explicit CSetAssignments(QJsonObject exported);

    // Writes one "path=value" into the export: path as export and diff name a
    // field, with [*] for every element of a list; value a JSON scalar, or
    // any other text as a string. Problems with the path are noted.
    void Assign(const QString& assignment);

    const QJsonObject& Json() const { return m_json; }
    const QStringList& Problems() const { return m_problems; }

    // Whether an assignment wrote the field at path.
    bool IsAssigned(const QString& path) const { return m_written.count(path) > 0; }

    // How set tells the user to give a field they left out: "add
    // officers[3].exp=255", or "add officers[*].exp=255" when the field that
    // ties it was given for every element.
    QString AddHint(const QString& path, qint64 value, const QString& cause) const;

    // The assigned fields that the export of the edited file does not show
    // with the value given: the file cannot hold it there.
    QStringList Unstored(const QJsonObject& exportedAfter) const;

private:
    struct Step {
        QString key;            // a member, when not empty; else an element:
        qsizetype index = -1;   // its index, -1 for every element
    };
    // "officers[*].stats[2]" as its steps; nullopt when it is no such path.
    static std::optional<std::vector<Step>> ParsePath(const QString& path);
    struct Written {
        QJsonValue value;
        QString pattern;   // the path as the assignment gave it
    };

    void Walk(QJsonValue& node, const std::vector<Step>& steps, std::size_t at, const QString& path,
              const QString& pattern, const QJsonValue& value);
    void Fail(const QString& path, const QString& problem);

    QJsonObject m_json;
    QStringList m_problems;
    std::map<QString, Written> m_written;   // by the path of one field
    QStringList m_writtenOrder;             // those paths in the order first written
};
