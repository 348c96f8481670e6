#include "DisplayWidth.h"

#include <QStringView>

#include <algorithm>
#include <iterator>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// East Asian Wide and Fullwidth characters (Unicode's EastAsianWidth W and
// F), in the blocks a save's names, a folder's name or a message can hold.
constexpr Range kWide[] = {
    {0x1100, 0x115F},     // Hangul Jamo, leading consonants
    {0x231A, 0x231B},     // watch, hourglass
    {0x2329, 0x232A},     // angle brackets
    {0x23E9, 0x23EC},     // media symbols
    {0x23F0, 0x23F0},     // alarm clock
    {0x23F3, 0x23F3},     // hourglass
    {0x25FD, 0x25FE},     // small squares
    {0x2614, 0x2615},     // umbrella, hot beverage
    {0x2E80, 0x303E},     // CJK radicals, ideographic description, CJK symbols and punctuation
    {0x3041, 0x33FF},     // kana, bopomofo, Hangul compatibility Jamo, kanbun, CJK strokes, enclosed, compatibility
    {0x3400, 0x4DBF},     // CJK extension A
    {0x4E00, 0x9FFF},     // CJK unified ideographs
    {0xA000, 0xA4CF},     // Yi
    {0xA960, 0xA97F},     // Hangul Jamo extended A
    {0xAC00, 0xD7A3},     // Hangul syllables
    {0xF900, 0xFAFF},     // CJK compatibility ideographs
    {0xFE10, 0xFE19},     // vertical forms
    {0xFE30, 0xFE6F},     // CJK compatibility forms, small form variants
    {0xFF00, 0xFF60},     // fullwidth forms
    {0xFFE0, 0xFFE6},     // fullwidth signs
    {0x16FE0, 0x16FE4},   // ideographic symbols
    {0x17000, 0x18CFF},   // Tangut
    {0x1B000, 0x1B2FF},   // kana supplement and extensions, Nushu
    {0x1F004, 0x1F004},   // mahjong tile
    {0x1F0CF, 0x1F0CF},   // playing card
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},   // squared words
    {0x1F200, 0x1F2FF},                       // enclosed ideographic supplement
    {0x1F300, 0x1F64F},                       // pictographs, emoticons
    {0x1F680, 0x1F6FF},                       // transport and map symbols
    {0x1F900, 0x1F9FF},                       // supplemental pictographs
    {0x20000, 0x2FFFD},                       // CJK extensions B to F, compatibility supplement
    {0x30000, 0x3FFFD},                       // CJK extension G and later
};

bool IsWide(char32_t c)
{
    const Range* end = std::end(kWide);
    const Range* range =
        std::lower_bound(std::begin(kWide), end, c, [](const Range& r, char32_t value) { return r.last < value; });
    return range != end && range->first <= c;
}

// No column of its own: it joins the character before it (combining marks,
// the vowels and final consonants of conjoining Hangul Jamo) or is not shown
// (zero-width blanks and joiners, direction marks).
bool IsZeroWidth(char32_t c)
{
    if (c >= 0x1160 && c <= 0x11FF)   // Hangul Jamo, vowels and final consonants
        return true;
    if (c >= 0xD7B0 && c <= 0xD7FF)   // Hangul Jamo extended B
        return true;
    if (c == 0x00AD)   // a soft hyphen is shown, where it is, as a hyphen
        return false;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

}   // namespace

qsizetype DisplayWidth(const QString& text)
{
    qsizetype width = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (IsZeroWidth(c))
            continue;
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

QString PadToWidth(const QString& text, qsizetype width, ColumnAlign align)
{
    const qsizetype missing = width - DisplayWidth(text);
    if (missing <= 0)
        return text;
    const QString blanks(missing, u' ');
    return align == ColumnAlign::Left ? text + blanks : blanks + text;
}

QString FormatColumns(const std::vector<QStringList>& rows, const std::vector<ColumnAlign>& align)
{
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        if (widths.size() < std::size_t(row.size()))
            widths.resize(std::size_t(row.size()));
        for (qsizetype c = 0; c + 1 < row.size(); ++c)
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], DisplayWidth(row[c]));
    }
    QString text;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c + 1 < row.size(); ++c) {
            const ColumnAlign a = std::size_t(c) < align.size() ? align[std::size_t(c)] : ColumnAlign::Left;
            text += PadToWidth(row[c], widths[std::size_t(c)], a) + QStringLiteral("  ");
        }
        if (!row.isEmpty())
            text += row.last();
        text += u'\n';
    }
    return text;
}
