// The form in the main window: a picture until a slot is opened, then the
// tab control with the six pages. Owns the icon lists the item pages use.
// The document loads and stores the pages through it (CSlotView).
#pragma once

#include <QWidget>

#include "pages/IconLists.h"
#include "pages/PageContext.h"
#include "shell/SlotView.h"

class QLabel;
class CPageTabCtrl;
class CSlotDocument;

class CTalvenorView : public QWidget, public CSlotView {
    Q_OBJECT
public:
    CTalvenorView(const CSlotDocument& doc, QWidget* parent);

    void OnInitialUpdate();

    void ShowPages() override;
    // Back to the start picture, as before the first Open.
    void ShowPicture();
    void LoadFromSlot() override;
    void StoreToSlot(CWriteGroup& group) override;
    const CSaveFile& GetBattleFile() const override;

    CPageTabCtrl* m_tabPages = nullptr;   // control 1003
    QLabel* m_picture = nullptr;          // control 1087
    CIconLists m_icons;

private:
    CPageContext m_context;
};
