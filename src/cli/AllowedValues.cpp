#include "AllowedValues.h"

#include <QStringList>

CAllowedValues CAllowedValues::Range(qint64 low, qint64 high)
{
    CAllowedValues allowed;
    allowed.AddSpan(low, high);
    return allowed;
}

CAllowedValues CAllowedValues::OneOf(std::initializer_list<qint64> values)
{
    CAllowedValues allowed;
    for (qint64 value : values)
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

CAllowedValues CAllowedValues::Or(qint64 value) const
{
    CAllowedValues allowed = *this;
    allowed.AddSpan(value, value);
    return allowed;
}

CAllowedValues CAllowedValues::Described(const QString& text) const
{
    CAllowedValues allowed = *this;
    allowed.m_text = text;
    return allowed;
}

bool CAllowedValues::Contains(qint64 value) const
{
    for (const auto& [low, high] : m_spans)
        if (value >= low && value <= high)
            return true;
    return false;
}

void CAllowedValues::AddSpan(qint64 low, qint64 high)
{
    // Neighbouring values join into one span, so a list of codes reads as ranges.
    if (!m_spans.empty() && low == m_spans.back().second + 1)
        m_spans.back().second = high;
    else
        m_spans.emplace_back(low, high);
    m_text = SpansText();
}

QString CAllowedValues::SpansText() const
{
    QStringList parts;
    for (const auto& [low, high] : m_spans)
        if (low == high)
            parts << QString::number(low);
        else if (high == low + 1)
            parts << QString::number(low) << QString::number(high);
        else
            parts << QStringLiteral("%1..%2").arg(low).arg(high);
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}
