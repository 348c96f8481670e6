// The tab page "창고아이템": the warehouse of the loaded slot as a list of
// rows, one per item. The list is the working copy: items are added ("추가"),
// changed (double-click), deleted (Delete removes every selected row) and
// sorted (click on a heading) in the list only; StoreToSlot writes the rows
// back into the slot, packed from slot 0 in list order.
#pragma once

#include <QWidget>

#include "model/ItemSlot.h"
#include "pages/PageContext.h"

class CReportList;

// The add dialog's last choice, carried between its runs while the program
// runs: the item code last selected (the page's constructor sets 0) and the
// level last added (1).
extern int LastAddCode;
extern int LastAddLevel;

// The column sorted last (-1: none yet) and its direction. A click on another
// column sorts it descending first; a click on the same column flips.
extern int SortColumn;
extern bool SortDescending;

class CWarehousePage : public QWidget {
    Q_OBJECT

public:
    CWarehousePage(const CPageContext& context, QWidget* parent);

    void RefreshFromSlot();
    void StoreToSlot();

private:
    void OnAdd();
    void OnListDblClk(int row);
    void OnListKeyDown(int qtKey);
    void OnColumnClick(int column);

    // Inserts the row that shows the item at index.
    void InsertItemRow(int index, ItemSlot item);

    const CPageContext& m_context;
    CReportList* m_list = nullptr;   // 1005
};
