#include "items/ListSorter.h"

#include <algorithm>

#include "text/Cp949.h"
#include "widgets/Decimal.h"
#include "widgets/ReportList.h"

namespace {

// The character at i, moving i past it: a double-byte character as
// lead << 8 | trail, a single byte folded to lower case.
unsigned NextUnit(QByteArrayView text, qsizetype& i)
{
    unsigned unit = static_cast<unsigned char>(text[i++]);
    if (unit >= 0x81 && unit <= 0xFE && i < text.size())
        return unit << 8 | static_cast<unsigned char>(text[i++]);
    if (unit >= 'A' && unit <= 'Z')
        unit += 'a' - 'A';
    return unit;
}

}   // namespace

int CompareCp949NoCase(QByteArrayView a, QByteArrayView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned ua = NextUnit(a, i);
        const unsigned ub = NextUnit(b, j);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    return int(i < a.size()) - int(j < b.size());
}

CListSorter::CListSorter(CReportList& list, int column) : m_list(list)
{
    const int rows = list.RowCount();
    m_records.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        const QString text = list.Text(row, column);
        m_records.push_back({row, EncodeCp949(text), ParseDecimal(text)});
    }
}

void CListSorter::Sort(Pass pass, bool descending)
{
    for (int i = 0; i < int(m_records.size()); ++i)
        m_records[i].row = i;

    // A strict weak ordering: "less" in the chosen direction, equal rows
    // neither less nor greater.
    const auto compare = [pass](const Record& a, const Record& b) {
        if (pass == Pass::Text)
            return CompareCp949NoCase(a.text, b.text);
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    };
    std::stable_sort(m_records.begin(), m_records.end(), [&](const Record& a, const Record& b) {
        return descending ? compare(b, a) < 0 : compare(a, b) < 0;
    });

    QList<int> order;
    order.reserve(int(m_records.size()));
    for (const Record& record : m_records)
        order.append(record.row);
    m_list.SetRowOrder(order);
}
