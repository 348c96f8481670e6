// Code page 949 from our own table: every one- and two-byte code decodes as
// the system's own converter decodes it (glibc's iconv on Linux, the code
// page itself on Windows), every character encodes back to its code, and the
// bytes that are no character, or the characters the code page lacks, come
// out the same way on both systems.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "text/Cp949.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

// Failures show texts as characters and code points: U+FFFD, U+0080 and
// the private use area would not show as themselves.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
    for (const QChar c : text)
        *os << " U+" << std::hex << std::uppercase << unsigned(c.unicode()) << std::dec;
}

namespace {

// The system's decoding of bytes as code page 949; nothing when it refuses
// them as no character.
#ifdef _WIN32
std::optional<std::u16string> SystemDecode(const std::string& bytes)
{
    wchar_t out[8];
    const int n = MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, bytes.data(), int(bytes.size()), out, 8);
    if (n <= 0)
        return std::nullopt;
    return std::u16string(out, out + n);
}
#else
class CIconvCp949 {
public:
    CIconvCp949() : m_cd(iconv_open("UTF-16LE", "CP949")) {}
    ~CIconvCp949()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    CIconvCp949(const CIconvCp949&) = delete;
    CIconvCp949& operator=(const CIconvCp949&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    std::optional<std::u16string> Decode(const std::string& bytes)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string in = bytes;
        char out[16];
        char* inPtr = in.data();
        std::size_t inLeft = in.size();
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        // A lone lead byte at the end is "incomplete" (EINVAL) and left unread.
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1) || inLeft != 0)
            return std::nullopt;
        std::u16string text;
        for (const char* p = out; p < outPtr; p += 2)
            text += char16_t(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
        return text;
    }

private:
    iconv_t m_cd;
};

CIconvCp949& Iconv()
{
    static CIconvCp949 converter;
    return converter;
}

std::optional<std::u16string> SystemDecode(const std::string& bytes)
{
    return Iconv().Decode(bytes);
}
#endif

// Codes that Windows decodes and our table, like glibc, Python and the
// published mapping of the code page, does not: the single byte 0x80 (to
// U+0080) and 0xFF (U+F8F7 on some versions), and the two rows of
// user-defined characters, lead 0xC9 and 0xFE, to the private use area
// U+E000..U+E0BB. None is a character of the game's texts; both sides agree
// they are no Korean text, so ours stays U+FFFD, the same on both systems.
bool WindowsOnly(const std::string& bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 1)
        return lead == 0x80 || lead == 0xFF;
    const auto trail = static_cast<unsigned char>(bytes[1]);
    return (lead == 0xC9 || lead == 0xFE) && trail >= 0xA1 && trail <= 0xFE;
}

bool IsPrivateOrControl(char16_t c)
{
    return c == 0x80 || (c >= 0xE000 && c <= 0xF8FF);
}

// Every single byte, then every lead byte 0x81..0xFE with every byte after it.
std::vector<std::string> EveryCode()
{
    std::vector<std::string> codes;
    for (int byte = 0; byte < 0x100; ++byte)
        codes.push_back(std::string(1, char(byte)));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0; trail < 0x100; ++trail)
            codes.push_back(std::string{char(lead), char(trail)});
    return codes;
}

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (const char b : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[static_cast<unsigned char>(b) >> 4];
        hex += digits[static_cast<unsigned char>(b) & 0xF];
    }
    return hex;
}

QByteArray Bytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

}   // namespace

TEST(Cp949, EveryCodeDecodesAsTheSystemDoesAndEncodesBack)
{
#ifndef _WIN32
    ASSERT_TRUE(Iconv().IsOpen()) << "glibc's iconv has no CP949";
#endif
    int pairs = 0;
    int extraHangul = 0;   // the pairs outside KS X 1001's 0xA1..0xFE square
    int windowsOnly = 0;
    for (const std::string& code : EveryCode()) {
        SCOPED_TRACE(Hex(code));
        const QString ours = DecodeCp949(code);
        const std::optional<std::u16string> system = SystemDecode(code);
        if (WindowsOnly(code) && system && system->size() == 1 && IsPrivateOrControl((*system)[0])) {
            ++windowsOnly;
            EXPECT_EQ(ours, QString(QChar(0xFFFD)));
            continue;
        }
        if (system) {
            ASSERT_EQ(ours.toStdU16String(), *system);
            ASSERT_EQ(EncodeCp949(ours), Bytes(code));
            if (code.size() == 2) {
                ++pairs;
                const auto lead = static_cast<unsigned char>(code[0]);
                const auto trail = static_cast<unsigned char>(code[1]);
                if (lead < 0xA1 || trail < 0xA1) {
                    ++extraHangul;
                    EXPECT_TRUE(ours[0] >= QChar(0xAC00) && ours[0] <= QChar(0xD7A3)) << "a Hangul syllable";
                }
            }
            continue;
        }
        // No character: a lead byte alone is the first half of a character
        // cut off, dropped; otherwise one replacement, and an ASCII byte
        // after a lead byte still decodes on its own.
        const auto first = static_cast<unsigned char>(code[0]);
        const auto second = code.size() == 2 ? static_cast<unsigned char>(code[1]) : 0x80;
        if (code.size() == 1 && first != 0x80 && first != 0xFF)
            ASSERT_EQ(ours, QString());
        else if (second < 0x80)
            ASSERT_EQ(ours, QString(QChar(0xFFFD)) + QChar(second));
        else
            ASSERT_EQ(ours, QString(QChar(0xFFFD)));
    }
    EXPECT_EQ(pairs, 17048);
    EXPECT_EQ(extraHangul, 8822);
#ifdef _WIN32
    EXPECT_LE(windowsOnly, 2 + 2 * 94);
#else
    EXPECT_EQ(windowsOnly, 0);
#endif
}

TEST(Cp949, EveryCharacterEncodesToItsOwnCodeOrAQuestionMark)
{
    int encoded = 0;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString text{QChar(char16_t(c))};
        const QByteArray bytes = EncodeCp949(text);
        if (bytes == "?")
            continue;
        ++encoded;
        ASSERT_EQ(bytes.size(), 2) << std::hex << unsigned(c);
        ASSERT_EQ(DecodeCp949(std::string_view(bytes.constData(), bytes.size())), text) << std::hex << unsigned(c);
    }
    EXPECT_EQ(encoded, 17048);
}

TEST(Cp949, BytesThatAreNoCharacter)
{
    struct Case {
        std::string bytes;
        QString text;
        const char* why;
    };
    const QString bad(QChar(0xFFFD));
    const Case cases[] = {
        {"", "", "nothing"},
        {std::string("a\0b", 3), QString("a") + QChar(0) + "b", "a NUL is a character of its own"},
        {"\x5C\x7E", "\\~", "ASCII stays ASCII (IBM's 949 has the won sign and overline there)"},
        {"\x81\x41\x8C\x63", QStringLiteral(u"갂똠"), "the extra Hangul of Microsoft's code page"},
        {"\xB0", "", "a lead byte at the end: its field cut off the second byte"},
        {"\xBC\xAD\xB0", QStringLiteral(u"서"), "likewise after a character"},
        {"\x80", bad, "but 0x80 at the end is no lead byte"},
        {"\xB0\x20\xB0\xA1", bad + QStringLiteral(u" 가"), "an ASCII byte after a lead byte is kept"},
        {"\xB0\x41", QStringLiteral(u"캚"), "but 0x41 is a trail byte when the pair is a character"},
        {"\xC9\xA1\xB0\xA1", bad + QStringLiteral(u"가"), "a user-defined pair is one bad character"},
        {"\x81\xFF\xB0\xA1", bad + QStringLiteral(u"가"), "a lead byte and a non-ASCII byte that is no trail"},
        {"\xA2\xE8", bad, "a pair unmapped in KS X 1001's square"},
        {"\x80\xB0\xA1", bad + QStringLiteral(u"가"), "0x80 is no lead byte and takes no byte with it"},
        {"\xFF\xB0\xA1", bad + QStringLiteral(u"가"), "0xFF is no lead byte either"},
        {"\xB0\xB0\xA1\xA1", QStringLiteral(u"같\u3000"), "bytes pair from the left"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeCp949(c.bytes), c.text) << c.why;
}

TEST(Cp949, CharactersTheCodePageLacks)
{
    struct Case {
        QString text;
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {QStringLiteral(u"서울"), "\xBC\xAD\xBF\xEF", "KS X 1001"},
        {QStringLiteral(u"똠방각하"), "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF", "an extra Hangul among KS X 1001's"},
        {QStringLiteral(u"€®"), "\xA2\xE6\xA2\xE7", "the two symbols Microsoft added"},
        {"\\~", "\\~", "ASCII as it is"},
        {QStringLiteral(u"café"), "caf?", "no best-fit guess: é is not e"},
        {QStringLiteral(u"a\U0001F600b"), "a?b", "a surrogate pair is one character, one '?'"},
        {QString(QChar(0xD800)) + "a", "?a", "a lone surrogate"},
        {QString(QChar(0x80)) + QChar(0xE000), "??", "the codes only Windows decodes are not encoded"},
        {QString(QChar(0xFFFD)), "?", "a replacement character stays unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeCp949(c.text), c.bytes) << c.why;
}

TEST(Cp949, CutsTheTextItselfOnCharacterBoundaries)
{
    struct Case {
        QString text;
        int maxBytes;
        QString cut;
        const char* why;
    };
    const QString smile = QStringLiteral(u"\U0001F600");
    const Case cases[] = {
        {QStringLiteral(u"가나다"), 6, QStringLiteral(u"가나다"), "fits exactly"},
        {QStringLiteral(u"가나다"), 5, QStringLiteral(u"가나"), "never half a character"},
        {QStringLiteral(u"a가"), 2, "a", "a double-byte character after a single byte"},
        {QStringLiteral(u"a가b"), 3, QStringLiteral(u"a가"), "a single byte after it"},
        {smile + QStringLiteral(u"가"), 1, smile, "an unencodable character is one byte and stays itself"},
        {QStringLiteral(u"é가"), 2, QStringLiteral(u"é"), "likewise a Latin letter"},
        {"abc", 0, "", "nothing fits"},
        {"", 5, "", "nothing to cut"},
    };
    for (const Case& c : cases) {
        const QString cut = CutToCp949Bytes(c.text, c.maxBytes);
        EXPECT_EQ(cut, c.cut) << c.why;
        EXPECT_TRUE(EncodeCp949(c.text).startsWith(EncodeCp949(cut))) << c.why;
    }
}
