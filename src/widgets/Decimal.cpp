#include "widgets/Decimal.h"

#include <algorithm>
#include <climits>

namespace {

bool IsCSpace(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
        return true;
    default:
        return false;
    }
}

}   // namespace

long long ParseDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate the magnitude as unsigned and stop growing once it passes
    // what either end of the range can hold.
    constexpr unsigned long long limit = static_cast<unsigned long long>(LLONG_MAX) + 1;
    unsigned long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            break;
        if (magnitude > limit / 10)
            magnitude = limit + 1;   // already beyond both ends; no need to go on
        else
            magnitude = std::min(limit + 1, magnitude * 10 + static_cast<unsigned>(c - u'0'));
    }
    if (negative)
        return magnitude >= limit ? LLONG_MIN : -static_cast<long long>(magnitude);
    return magnitude >= limit ? LLONG_MAX : static_cast<long long>(magnitude);
}

int ParseInt(QStringView text)
{
    return static_cast<int>(std::clamp<long long>(ParseDecimal(text), INT_MIN, INT_MAX));
}
