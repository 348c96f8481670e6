// A set of integers that a field may be given, with the text that names it in
// messages ("1..50", "0, 3 or 7", "0..37 or 255").
#pragma once

#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class CAllowedValues {
public:
    static CAllowedValues Range(qint64 low, qint64 high);
    static CAllowedValues OneOf(std::initializer_list<qint64> values);
    // The values of the list, each a span of its own.
    static CAllowedValues OneOf(const std::vector<int>& values);

    // This set together with one more value.
    CAllowedValues Or(qint64 value) const;
    // The same set, named by the given text instead of its spans.
    CAllowedValues Described(const QString& text) const;

    bool Contains(qint64 value) const;
    const QString& Text() const { return m_text; }

private:
    void AddSpan(qint64 low, qint64 high);
    QString SpansText() const;

    std::vector<std::pair<qint64, qint64>> m_spans;
    QString m_text;
};
