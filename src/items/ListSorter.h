// Sorting the warehouse list by one column.
//
// The list is sorted in passes: first by the column's text, then by the
// column's own comparison (text for the item name, numbers for level and
// experience). Every pass is stable, so rows that the second pass finds
// equal (two items at level 3, or "MAX" beside "-" and "0") keep the order
// the text pass gave them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

class CReportList;

// Compares two CP949 texts as the game's names have always been sorted:
// byte values, with A..Z folded to a..z, and a double-byte character (lead
// byte 0x81..0xFE and the byte after it) taken as one unit whose second byte
// is never folded. Negative, zero or positive.
int CompareCp949NoCase(QByteArrayView a, QByteArrayView b);

class CListSorter {
public:
    enum class Pass { Text, Number };

    // Takes a copy of every row's text in the column.
    CListSorter(CReportList& list, int column);

    // Reorders the list's rows by the copied texts: as CP949 names
    // (CompareCp949NoCase) or as decimal numbers (texts without digits, such
    // as "-" and "MAX", count as 0). Stable; descending reverses the order of
    // unequal rows only.
    void Sort(Pass pass, bool descending);

private:
    struct Record {
        int row;           // where the row stands in the list before the pass
        QByteArray text;   // CP949
        long long number;
    };

    CReportList& m_list;
    std::vector<Record> m_records;   // in the list's current order
};
