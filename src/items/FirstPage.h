// The tab page "처음": where the saved game stands (a blue title line), the
// slot file's name, the money and the historical ("사실") share with its
// fictional ("가상") complement, a slider that follows whichever of the two
// numbers was touched last, and the way into the treasure catalogue.
#pragma once

#include <QWidget>

#include "pages/PageContext.h"

class CNiceSliderCtrl;
class CNumericEdit;
class CUpDown;
class QLabel;

class CFirstPage : public QWidget {
    Q_OBJECT

public:
    CFirstPage(const CPageContext& context, QWidget* parent);

    void RefreshFromSlot();
    void StoreToSlot();

    // The edit the slider drives: 1083 (money), 1084 (historical share), or
    // 0 before any edit was touched.
    int m_nSliderTarget = 0;
    CNiceSliderCtrl* m_slider = nullptr;   // 1082

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Any notice of the two edits (a change of text, the user moving the
    // focus into or out of it) binds the slider to that edit.
    void OnMoneyNotice();
    void OnShareNotice();
    void OnSliderScroll();
    void OnTreasureCatalog();

    // The title line: both location texts and the battle's state.
    QString TitleText() const;

    const CPageContext& m_context;
    CNumericEdit* m_money = nullptr;     // 1083
    CNumericEdit* m_share = nullptr;     // 1084
    CNumericEdit* m_fiction = nullptr;   // 1085
    CUpDown* m_moneyUpDown = nullptr;    // 1086
    CUpDown* m_shareUpDown = nullptr;    // 1087
    QLabel* m_title = nullptr;           // 1101
    QLabel* m_fileName = nullptr;        // 1088
    // The edit that holds the focus because the user moved it there.
    QObject* m_userFocusEdit = nullptr;
};
