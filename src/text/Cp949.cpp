#include "text/Cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString DecodeCp949(std::string_view bytes)
{
    QStringDecoder decoder("CP949");
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QByteArray EncodeCp949(const QString& text)
{
    QStringEncoder encoder("CP949");
    return encoder.encode(text);
}

QString CutToCp949Bytes(const QString& text, int maxBytes)
{
    const QByteArray bytes = EncodeCp949(text);
    if (bytes.size() <= maxBytes)
        return text;
    // A byte of 0x81 or more starts a two-byte character; walk whole characters.
    int end = 0;
    while (end < bytes.size()) {
        const int width = static_cast<unsigned char>(bytes[end]) >= 0x81 ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return DecodeCp949(std::string_view(bytes.constData(), std::size_t(end)));
}
