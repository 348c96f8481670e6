#include "text/Cp949.h"

#include <vector>

// Microsoft code page 949 from a table of our own rather than a system
// converter: Qt on Windows has no CP949 codec without ICU, and ICU's "CP949"
// is IBM's code page 949, another code (0x8141 is not "갂" there, 0x5C is the
// won sign). Bytes below 0x80 are ASCII; a lead byte 0x81..0xFE and the byte
// after it are one character when the table names one.
//
// Decoding never fails: each byte sequence that is not a character becomes
// one U+FFFD. That is a lone 0x80 or 0xFF, or a lead byte with the byte after
// it when that byte is not ASCII; an ASCII byte after a lead byte is not
// swallowed but decoded on its own, so a broken character cannot hide the
// text that follows it. A lead byte at the very end is dropped: a full field
// ends that way when its last character did not fit. Encoding writes '?' for
// a character the code page lacks, one per character (a surrogate pair is
// one), as Windows does without best-fit guesses.

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailCount = 0x100 - kFirstTrail;

// Generated: tools/cp949-table/make-cp949-table.py.
constexpr char16_t kTable[kLastLead - kFirstLead + 1][kTrailCount] = {
#include "text/Cp949Table.inc"
};

constexpr char16_t kReplacement = u'\uFFFD';

bool IsLead(unsigned byte)
{
    return byte >= kFirstLead && byte <= kLastLead;
}

char16_t Lookup(unsigned lead, unsigned trail)
{
    return trail < kFirstTrail ? 0 : kTable[lead - kFirstLead][trail - kFirstTrail];
}

// The two bytes of each character of the table, lead << 8 | trail, by code
// point; 0 for none. Made on first use (thread-safe as a local static).
const std::vector<quint16>& CodeOf()
{
    static const std::vector<quint16> codes = [] {
        std::vector<quint16> made(0x10000);
        for (unsigned lead = kFirstLead; lead <= kLastLead; ++lead)
            for (unsigned trail = kFirstTrail; trail < 0x100; ++trail)
                if (const char16_t c = Lookup(lead, trail))
                    made[c] = quint16(lead << 8 | trail);
        return made;
    }();
    return codes;
}

// The CP949 code of the character at text[i], moving i past it: an ASCII
// byte, a pair lead << 8 | trail, or '?' for a character the code page lacks.
unsigned NextCode(const QString& text, qsizetype& i)
{
    const char16_t c = text[i++].unicode();
    if (c < 0x80)
        return c;
    if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
        ++i;
    const unsigned code = CodeOf()[c];   // never one for a surrogate
    return code ? code : '?';
}

int Width(unsigned code)
{
    return code > 0xFF ? 2 : 1;
}

}   // namespace

QString DecodeCp949(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned byte = static_cast<unsigned char>(bytes[i++]);
        if (byte < 0x80) {
            text += QChar(char16_t(byte));
            continue;
        }
        if (IsLead(byte)) {
            // A lead byte at the end is the first half of a character that
            // the text's fixed-size field cut off: nothing to show.
            if (i == bytes.size())
                break;
            const unsigned trail = static_cast<unsigned char>(bytes[i]);
            if (const char16_t c = Lookup(byte, trail)) {
                text += QChar(c);
                ++i;
                continue;
            }
            if (trail >= 0x80)
                ++i;   // the pair is one bad character
        }
        text += QChar(kReplacement);
    }
    return text;
}

QByteArray EncodeCp949(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const unsigned code = NextCode(text, i);
        if (Width(code) == 2)
            bytes += char(code >> 8);
        bytes += char(code & 0xFF);
    }
    return bytes;
}

QString CutToCp949Bytes(const QString& text, int maxBytes)
{
    // The longest beginning of the text itself whose CP949 form fits: walking
    // the text keeps its characters, even those that encode as '?'.
    qsizetype end = 0;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        bytes += Width(NextCode(text, i));
        if (bytes > maxBytes)
            break;
        end = i;
    }
    return text.left(end);
}
