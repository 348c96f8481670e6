// Keys given twice in one object of a JSON text. QJsonDocument keeps only the
// last member of each key, so an import would silently drop the others; the
// parsed document cannot show them, only the text can.
//
// The scan is meant for text that QJsonDocument has accepted. Any other bytes
// only make it report nonsense: it never reads outside the text and always
// moves forward, so it ends on every input. It lives in this header alone so
// that the tests can run it in-process.
#pragma once

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

struct JsonDuplicateKeys {
    QStringList paths;     // the first ones in the text's order, as "officers[2].level"
    qsizetype count = 0;   // all of them
};

namespace json_duplicate_keys {

// One object or array that the scan is inside.
struct OpenValue {
    bool isObject = false;
    bool expectsKey = false;   // object: the next string is a key
    QString key;               // object: the key of the member being read
    qsizetype index = 0;       // array: the element being read
    QSet<QString> keys;        // object: every key met so far
};

// The index of the quote that closes the string opened at start, or the
// text's size when none does.
inline qsizetype StringEnd(QByteArrayView text, qsizetype start)
{
    qsizetype i = start + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i, text.size());
}

inline int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A string's content with its escapes resolved, so that "a" and "\u0061" are
// one key, as they are to QJsonObject. An escaped surrogate pair gives the
// same UTF-16 units as the character written out in UTF-8.
inline QString Unescaped(QByteArrayView body)
{
    QString text;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < body.size()) {
        if (body[i] != '\\') {
            ++i;
            continue;
        }
        text += QString::fromUtf8(body.sliced(runStart, i - runStart));
        const char escape = i + 1 < body.size() ? body[i + 1] : '\\';
        i += 2;
        switch (escape) {
        case 'b':
            text += u'\b';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u': {
            char16_t unit = 0;
            for (int digits = 0; digits < 4 && i < body.size() && HexDigit(body[i]) >= 0; ++digits, ++i)
                unit = char16_t(unit << 4 | HexDigit(body[i]));
            text += QChar(unit);
            break;
        }
        default:   // \" \\ \/
            text += QChar(char16_t(static_cast<unsigned char>(escape)));
            break;
        }
        runStart = std::min(i, body.size());
    }
    text += QString::fromUtf8(body.sliced(runStart));
    return text;
}

// "officers[2].level": the member each open value is reading, outermost first.
inline QString PathOf(const std::vector<OpenValue>& open)
{
    QString path;
    for (const OpenValue& value : open) {
        if (!value.isObject)
            path += QStringLiteral("[%1]").arg(value.index);
        else if (path.isEmpty())
            path = value.key;
        else
            path += u'.' + value.key;
    }
    return path;
}

}   // namespace json_duplicate_keys

// Finds every key that an object of text holds twice (the second and any
// later member of it), and the paths of the first pathLimit of them. Paths
// are built only for those, so many duplicates deep inside long keys stay
// cheap.
inline JsonDuplicateKeys FindDuplicateKeys(QByteArrayView text, qsizetype pathLimit)
{
    using namespace json_duplicate_keys;
    JsonDuplicateKeys found;
    std::vector<OpenValue> open;
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            const qsizetype end = StringEnd(text, i);
            if (!open.empty() && open.back().isObject && open.back().expectsKey) {
                OpenValue& object = open.back();
                object.expectsKey = false;
                object.key = Unescaped(text.sliced(i + 1, end - i - 1));
                const qsizetype known = object.keys.size();
                object.keys.insert(object.key);
                if (object.keys.size() == known && found.count++ < pathLimit)
                    found.paths << PathOf(open);
            }
            i = end + 1;
            continue;
        }
        switch (c) {
        case '{':
            open.push_back({true, true, {}, 0, {}});
            break;
        case '[':
            open.push_back({});
            break;
        case '}':
        case ']':
            if (!open.empty())
                open.pop_back();
            break;
        case ',':
            if (!open.empty() && open.back().isObject)
                open.back().expectsKey = true;
            else if (!open.empty())
                ++open.back().index;
            break;
        default:
            break;
        }
        ++i;
    }
    return found;
}
