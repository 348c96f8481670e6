// A set of integers that a field may be given, with the text that names it in
// messages ("1..50", "0, 3 or 7", "0..37 or 255").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class CAllowedValues {
public:
    static CAllowedValues Range(std::int64_t low, std::int64_t high);
    static CAllowedValues OneOf(std::initializer_list<std::int64_t> values);
    // The values of the list, each a span of its own.
    static CAllowedValues OneOf(const std::vector<int>& values);
    // Every value: a field that nothing bounds where it is.
    static CAllowedValues Any();

    // This set together with one more value.
    CAllowedValues Or(std::int64_t value) const;
    // The same set, named by the given text instead of its spans.
    CAllowedValues Described(std::string text) const;

    bool Contains(std::int64_t value) const;
    const std::string& Text() const { return m_text; }
    // The smallest and the largest value of the set (0 for an empty set).
    std::int64_t Lowest() const;
    std::int64_t Highest() const;

private:
    void AddSpan(std::int64_t low, std::int64_t high);
    std::string SpansText() const;

    std::vector<std::pair<std::int64_t, std::int64_t>> m_spans;
    std::string m_text;
};
