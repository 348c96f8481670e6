#include "JsonExport.h"

#include <QJsonArray>

#include "text/Cp949.h"

namespace {

QJsonValue ExportNode(const SaveContent& content, const FieldNode& node, FieldPlace place);

QJsonValue ExportValue(const SaveContent& content, const FieldNode& node, FieldPlace place)
{
    switch (node.type) {
    case FieldType::Integer:
        return QJsonValue(qint64(node.get(content, place)));
    case FieldType::Flag:
        return node.get(content, place) != 0;
    case FieldType::Text:
        return DecodeCp949(node.text(content, place));
    case FieldType::Name: {
        const std::string name = node.text(content, place);
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    }
    }
    return {};
}

QJsonObject ExportRecord(const SaveContent& content, const FieldNode& record, FieldPlace place)
{
    if (record.part != 0)
        place.part = record.part;
    QJsonObject object;
    for (const FieldNode& member : record.members)
        object.insert(QString::fromLatin1(member.key.data(), qsizetype(member.key.size())),
                      ExportNode(content, member, place));
    return object;
}

QJsonValue ExportNode(const SaveContent& content, const FieldNode& node, FieldPlace place)
{
    switch (node.shape) {
    case FieldShape::Value:
        return ExportValue(content, node, place);
    case FieldShape::Record:
        return ExportRecord(content, node, place);
    case FieldShape::List: {
        QJsonArray array;
        for (int i = 0; i < node.LengthIn(content); ++i)
            array.append(ExportNode(content, *node.element, PlaceOfElement(node, place, i)));
        return array;
    }
    }
    return {};
}

}   // namespace

QJsonObject ExportSaveDocument(const SaveDocument& document)
{
    QJsonObject object = ExportRecord(document, FileFields(document.kind), FieldPlace{});
    object.insert("kind", SaveKindName(document.kind));
    object.insert("size",
                  qint64(document.kind == SaveKind::Common ? document.common.GetSize() : document.file.GetSize()));
    return object;
}
