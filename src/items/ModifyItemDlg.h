// "아이템 수정": shows one warehouse row (its three texts) and lets the user
// change its item, level and experience.
#pragma once

#include <QString>

#include "items/ItemDlgBase.h"

class CModifyItemDlg : public CItemDlgBase {
    Q_OBJECT

public:
    // name, level and exp are the row's three texts as the list shows them.
    CModifyItemDlg(const CIconLists& icons, const QString& name, const QString& level, const QString& exp,
                   QWidget* parent = nullptr);

    QString m_szName;
    QString m_szLevel;
    QString m_szExp;
    int m_nInitialCode = 0;   // the item the row named; 0 when it names none
    int m_nCode = 0;          // the item chosen now

private:
    int RuleCode() const override;

    void OnInitDialog();
    void ApplyItemChoice(int code);
    void OnItemPicked(int index);
    void OnMax();
    void OnModify();
};
