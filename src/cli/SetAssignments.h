// The assignments of `talvenor-cli set` ("money=999999",
// "officers[*].level=50"), each taken to the fields of the model's field
// table (model/FieldTable.h) that its path names.
#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/FieldTable.h"

class CSetAssignments {
public:
    // One field an assignment gave a value; a later assignment to the same
    // field replaces the value.
    struct Assigned {
        std::string path;                       // "officers[3].level"
        QString pattern;                        // the path as the assignment gave it: "officers[*].level"
        QJsonValue value;                       // as given: a JSON scalar, or the text as a string
        FoundField field;                       // the field in the table, at its place in the file
        std::string recordPath;                 // the path of field.record: "officers[3]"
        const FieldNode* wholeList = nullptr;   // the list given whole that it lies in (the warehouse)
        std::string wholeListPath;              // "warehouse"
    };

    // content: the file the assignments are for.
    explicit CSetAssignments(const SaveContent& content);

    // Takes one "path=value": path as export and diff name a field, with [*]
    // for every element of a list; value a JSON scalar, or any other text as
    // a string. Problems with the path or the kind of value are noted.
    void Assign(const QString& assignment);

    const QStringList& Problems() const { return m_problems; }

    // The field at path when an assignment gave it a value, else nullptr.
    const Assigned* Find(const std::string& path) const;
    // Whether an assignment gave the field at path a value.
    bool IsAssigned(const QString& path) const { return Find(path.toStdString()) != nullptr; }

    // How set tells the user to give a field they left out: "add
    // officers[3].exp=255", or "add officers[*].exp=255" when the field that
    // ties it was given for every element.
    QString AddHint(const QString& path, qint64 value, const QString& cause) const;

    // The assigned fields that the edited file does not show with the value
    // given: the file cannot hold it there.
    QStringList Unstored(const SaveContent& edited) const;

private:
    struct Step {
        QString key;            // a member, when not empty; else an element:
        qsizetype index = -1;   // its index, -1 for every element
    };
    // "officers[*].stats[2]" as its steps; nullopt when it is no such path.
    static std::optional<std::vector<Step>> ParsePath(const QString& path);

    // How far a path has come down the table.
    struct Reached {
        std::string path;   // "officers[3]"
        QString pattern;    // "officers[*]"
        std::string recordPath;
        const FieldNode* wholeList = nullptr;
        std::string wholeListPath;
    };
    void Walk(const FieldNode& node, const std::vector<Step>& steps, std::size_t at, const Reached& reached,
              const QJsonValue& value);
    void Reach(const FieldNode& node, const Reached& reached, const QJsonValue& value);
    const FieldNode* MemberOf(const FieldNode& record, const QString& key) const;
    void Fail(const QString& path, const QString& problem);

    const SaveContent& m_content;
    QStringList m_problems;
    std::map<std::string, Assigned> m_assigned;   // by path
    std::vector<std::string> m_assignedOrder;     // those paths in the order first assigned
};
