#include "SaveDiff.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

#include "JsonExport.h"
#include "model/FieldPath.h"

namespace {

const QString kNameKey = QStringLiteral("name");

QString ElementPathText(const QString& path, qsizetype index)
{
    return QString::fromStdString(ElementPath(path.toStdString(), index));
}

QString Join(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + u'.' + key;
}

QString NameOf(const QJsonValue& value)
{
    return value.toObject().value(kNameKey).toString();
}

// Names that the export leaves out but the table has (a consumable's).
QString ElementName(SaveKind kind, const QString& arrayPath, qsizetype index)
{
    for (const FieldNode& member : FileFields(kind).members)
        if (member.IsList() && member.elementName
            && arrayPath == QLatin1StringView(member.key.data(), qsizetype(member.key.size()))
            && index < member.count) {
            const std::string_view name = member.elementName(int(index));
            return QString::fromUtf8(name.data(), qsizetype(name.size()));
        }
    return {};
}

QJsonValue OrNull(const QJsonValue& value)
{
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// Walks both exports together: objects by key, arrays by position, reporting
// each leaf that differs; an element or member one side lacks is reported
// whole. Names are labels, not fields, so they are never compared.
void CompareValues(SaveKind kind, const QJsonValue& before, const QJsonValue& after, const QString& path,
                   const QString& name, std::vector<FieldChange>& changes)
{
    if (before.isObject() && after.isObject()) {
        const QJsonObject a = before.toObject();
        const QJsonObject b = after.toObject();
        QString ownName = NameOf(after);
        if (ownName.isEmpty())
            ownName = NameOf(before);
        if (ownName.isEmpty())
            ownName = name;
        QStringList keys = a.keys() + b.keys();
        keys.sort();
        keys.removeDuplicates();
        for (const QString& key : keys)
            if (key != kNameKey)
                CompareValues(kind, a.value(key), b.value(key), Join(path, key), ownName, changes);
        return;
    }
    if (before.isArray() && after.isArray()) {
        const QJsonArray a = before.toArray();
        const QJsonArray b = after.toArray();
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QJsonValue x = i < a.size() ? a.at(i) : QJsonValue(QJsonValue::Undefined);
            const QJsonValue y = i < b.size() ? b.at(i) : QJsonValue(QJsonValue::Undefined);
            QString elementName = ElementName(kind, path, i);
            if (elementName.isEmpty())
                elementName = name;
            CompareValues(kind, x, y, ElementPathText(path, i), elementName, changes);
        }
        return;
    }
    if (before == after)
        return;
    QString ownName = NameOf(after.isObject() ? after : before);
    changes.push_back({path, ownName.isEmpty() ? name : ownName, OrNull(before), OrNull(after)});
}

// The field a change belongs to: its path, shortened one key or index at a
// time until it names a region ("warehouse[3].code" belongs to "warehouse").
QString RegionOf(QString path, const QSet<QString>& regionPaths)
{
    while (!path.isEmpty() && !regionPaths.contains(path))
        path.truncate(std::max(path.lastIndexOf(u'.'), path.lastIndexOf(u'[')));
    return path;
}

// For each head offset, the index of the region covering it, or -1.
std::vector<int> RegionIndexByOffset(const std::vector<FieldRegion>& regions)
{
    std::int64_t end = 0;
    for (const FieldRegion& region : regions)
        end = std::max(end, region.offset + region.width);
    std::vector<int> owner(std::size_t(end), -1);
    for (std::size_t r = 0; r < regions.size(); ++r)
        for (std::int64_t o = regions[r].offset; o < regions[r].offset + regions[r].width; ++o)
            owner[std::size_t(o)] = int(r);
    return owner;
}

const std::vector<int>& OwnerTable(SaveKind kind)
{
    static const std::vector<int> slot = RegionIndexByOffset(FieldRegions(SaveKind::Slot));
    static const std::vector<int> battle = RegionIndexByOffset(FieldRegions(SaveKind::Battle));
    static const std::vector<int> common = RegionIndexByOffset(FieldRegions(SaveKind::Common));
    return kind == SaveKind::Slot ? slot : kind == SaveKind::Battle ? battle : common;
}

std::vector<ByteChange> UnaccountedBytes(const QByteArray& before, const QByteArray& after, SaveKind kind,
                                         const std::vector<FieldChange>& changes)
{
    const std::vector<FieldRegion>& regions = FieldRegions(kind);
    const std::vector<int>& owner = OwnerTable(kind);
    QSet<QString> regionPaths;
    for (const FieldRegion& region : regions)
        regionPaths.insert(QString::fromStdString(region.path));
    QSet<QString> changedRegions;
    for (const FieldChange& change : changes)
        changedRegions.insert(RegionOf(change.path, regionPaths));

    const auto ownerAt = [&owner](qint64 offset) {
        return offset < qint64(owner.size()) ? owner[std::size_t(offset)] : -1;
    };
    std::vector<ByteChange> runs;
    int runOwner = -1;
    const qint64 end = std::max(before.size(), after.size());
    for (qint64 o = 0; o < end; ++o) {
        const bool differs = o >= before.size() || o >= after.size() || before[o] != after[o];
        const int r = ownerAt(o);
        const bool accounted = r >= 0 && changedRegions.contains(QString::fromStdString(regions[std::size_t(r)].path));
        if (!differs || accounted)
            continue;
        ByteChange* run = runs.empty() ? nullptr : &runs.back();
        if (!run || run->offset + run->length != o || runOwner != r) {
            runs.push_back({o, 0, {}, {}, r >= 0 ? QString::fromStdString(regions[std::size_t(r)].path) : QString()});
            run = &runs.back();
            runOwner = r;
        }
        ++run->length;
        if (o < before.size())
            run->oldBytes.append(before[o]);
        if (o < after.size())
            run->newBytes.append(after[o]);
    }
    return runs;
}

}   // namespace

SaveDiff DiffSaveDocuments(const SaveDocument& before, const SaveDocument& after)
{
    SaveDiff diff;
    if (before.bytes == after.bytes)
        return diff;
    CompareValues(before.kind, ExportSaveDocument(before), ExportSaveDocument(after), QString(), QString(),
                  diff.fields);
    diff.bytes = UnaccountedBytes(before.bytes, after.bytes, before.kind, diff.fields);
    return diff;
}

QJsonObject SaveDiffToJson(const SaveDiff& diff, SaveKind kind)
{
    QJsonArray fields;
    for (const FieldChange& change : diff.fields) {
        QJsonObject object{{"path", change.path}, {"old", change.oldValue}, {"new", change.newValue}};
        if (!change.name.isEmpty())
            object.insert("name", change.name);
        fields.append(object);
    }
    QJsonArray bytes;
    for (const ByteChange& run : diff.bytes) {
        QJsonObject object{{"offset", run.offset},
                           {"length", run.length},
                           {"old", QString::fromLatin1(run.oldBytes.toHex())},
                           {"new", QString::fromLatin1(run.newBytes.toHex())}};
        if (!run.within.isEmpty())
            object.insert("within", run.within);
        bytes.append(object);
    }
    return {{"kind", SaveKindName(kind)}, {"fields", fields}, {"bytes", bytes}};
}
