// The tab page "기타아이템": the counts of the 17 consumables, row k for
// consumable k. A click on a row asks for its count; "All Max", "All +10" and
// "All -10" change every row. The list is the working copy until
// StoreToSlot, which stores each count capped at 99.
#pragma once

#include <QWidget>

#include "pages/PageContext.h"

class CReportList;

class CConsumablesPage : public QWidget {
    Q_OBJECT

public:
    CConsumablesPage(const CPageContext& context, QWidget* parent);

    void RefreshFromSlot();
    void StoreToSlot();

private:
    void OnListClick(int row);
    void OnAllMax();
    void OnAllPlus10();
    void OnAllMinus10();

    // The row's count as the byte the game keeps: "-56" is 200.
    int CountByte(int row) const;
    void SetCount(int row, int count);

    const CPageContext& m_context;
    CReportList* m_list = nullptr;   // 1007
};
