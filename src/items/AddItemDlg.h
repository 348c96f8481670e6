// "새 아이템 추가": picks one of the 87 items with a level and an
// experience value for a new warehouse row. It opens on the item chosen last
// and the level added last (LastAddCode, LastAddLevel), and a choice made
// here is remembered even when the dialog is closed without adding.
#pragma once

#include "items/ItemDlgBase.h"

class CAddItemDlg : public CItemDlgBase {
    Q_OBJECT

public:
    CAddItemDlg(const CIconLists& icons, QWidget* parent = nullptr);

private:
    int RuleCode() const override;

    void OnInitDialog();
    void ApplyItemChoice(int code);
    void OnItemPicked(int index);
    void OnMax();
    void OnAdd();
};
