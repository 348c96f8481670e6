// The differences between two save files of one kind: the exported fields
// whose values differ, and the differing bytes that those fields do not
// account for.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <vector>

#include "SaveDocument.h"

// One exported field whose value differs, under the key path of the export
// ("money", "officers[3].level", "warehouse[2]"); name is the officer's, the
// item's, the treasure's or the consumable's name when the field belongs to
// one, else empty. A value that one side lacks (a warehouse item the other
// side does not list) is null on that side.
struct FieldChange {
    QString path;
    QString name;
    QJsonValue oldValue;
    QJsonValue newValue;
};

// A run of consecutive differing bytes that no field change accounts for:
// bytes that no field covers (within empty), or bytes inside a field whose
// exported value is the same on both sides (within names the field, e.g. a
// treasure flag going from 1 to 2, or the level byte of an empty warehouse
// slot). Past the end of the shorter file that side's bytes are shorter.
struct ByteChange {
    qint64 offset = 0;
    qint64 length = 0;
    QByteArray oldBytes;
    QByteArray newBytes;
    QString within;
};

struct SaveDiff {
    std::vector<FieldChange> fields;
    std::vector<ByteChange> bytes;
    // True exactly when the two files are byte-identical.
    bool IsEmpty() const { return fields.empty() && bytes.empty(); }
};

// Compares two loaded documents of the same kind by their exports and their
// bytes as loaded (SaveDocument::bytes). Every byte that differs is either
// inside a field listed in fields or in one of the runs in bytes.
SaveDiff DiffSaveDocuments(const SaveDocument& before, const SaveDocument& after);

// {"kind": ..., "fields": [{"path", "name"?, "old", "new"}...],
//  "bytes": [{"offset", "length", "old", "new", "within"?}...]}, the bytes as
// lower-case hex strings.
QJsonObject SaveDiffToJson(const SaveDiff& diff, SaveKind kind);
