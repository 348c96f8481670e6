#include "model/AllowedValues.h"

#include <limits>

CAllowedValues CAllowedValues::Range(std::int64_t low, std::int64_t high)
{
    CAllowedValues allowed;
    allowed.AddSpan(low, high);
    return allowed;
}

CAllowedValues CAllowedValues::OneOf(std::initializer_list<std::int64_t> values)
{
    CAllowedValues allowed;
    for (std::int64_t value : values)
        allowed.AddSpan(value, value);
    return allowed;
}

CAllowedValues CAllowedValues::OneOf(const std::vector<int>& values)
{
    CAllowedValues allowed;
    for (int value : values)
        allowed.AddSpan(value, value);
    return allowed;
}

CAllowedValues CAllowedValues::Any()
{
    return Range(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max())
        .Described("any value");
}

CAllowedValues CAllowedValues::Or(std::int64_t value) const
{
    CAllowedValues allowed = *this;
    allowed.AddSpan(value, value);
    return allowed;
}

CAllowedValues CAllowedValues::Described(std::string text) const
{
    CAllowedValues allowed = *this;
    allowed.m_text = std::move(text);
    return allowed;
}

bool CAllowedValues::Contains(std::int64_t value) const
{
    for (const auto& [low, high] : m_spans)
        if (value >= low && value <= high)
            return true;
    return false;
}

std::int64_t CAllowedValues::Lowest() const
{
    return m_spans.empty() ? 0 : m_spans.front().first;
}

std::int64_t CAllowedValues::Highest() const
{
    return m_spans.empty() ? 0 : m_spans.back().second;
}

void CAllowedValues::AddSpan(std::int64_t low, std::int64_t high)
{
    // Neighbouring values join into one span, so a list of codes reads as ranges.
    if (!m_spans.empty() && low == m_spans.back().second + 1)
        m_spans.back().second = high;
    else
        m_spans.emplace_back(low, high);
    m_text = SpansText();
}

std::string CAllowedValues::SpansText() const
{
    std::vector<std::string> parts;
    for (const auto& [low, high] : m_spans)
        if (low == high) {
            parts.push_back(std::to_string(low));
        } else if (high == low + 1) {
            parts.push_back(std::to_string(low));
            parts.push_back(std::to_string(high));
        } else {
            parts.push_back(std::to_string(low) + ".." + std::to_string(high));
        }
    std::string text;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p > 0)
            text += p + 1 == parts.size() ? " or " : ", ";
        text += parts[p];
    }
    return text;
}
