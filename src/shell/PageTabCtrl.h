// The tab control of the main view: six tabs, each showing one page.
#pragma once

#include <QTabWidget>

#include "pages/PageContext.h"

class CFirstPage;
class CWarehousePage;
class CConsumablesPage;
class COfficerPage;
class CBattlePage;
class CUsagePage;
class CWriteGroup;

class CPageTabCtrl : public QTabWidget {
    Q_OBJECT
public:
    CPageTabCtrl(const CPageContext& context, QWidget* parent);

    // Creates the six pages in tab order; page 0 is shown.
    void CreatePages();

    // Every page shows the slot just loaded; the officer page starts again at
    // the first officer, dropping the edits made for the earlier slot.
    void LoadFromSlot();
    // The pages write their controls into the slot, in tab order. The battle
    // page writes what the battle's phase lets it: the deployable units while
    // a battle is prepared, the battle file, which joins group, while one is
    // fought.
    void StoreToSlot(CWriteGroup& group);

    CFirstPage* m_firstPage = nullptr;
    CWarehousePage* m_warehousePage = nullptr;
    CConsumablesPage* m_consumablesPage = nullptr;
    COfficerPage* m_officerPage = nullptr;
    CBattlePage* m_battlePage = nullptr;
    CUsagePage* m_usagePage = nullptr;

    int m_nCurPage = 0;
    static constexpr int m_nPageCount = 6;

protected:
    // Keys a tab widget would take from the controls of its pages.
    void keyPressEvent(QKeyEvent* event) override;
    // Turns of the wheel over the tab strip, and presses on its tabs.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A left press on a tab other than the one shown, before the tab bar
    // handles it.
    void OnTabPressed();
    // Shows the page picked: it takes the keyboard focus on its first tab
    // stop (selecting an edit's text, as Tab does), or itself without one.
    void OnTabChanged(int index);
    // The first visible, enabled control of the page that Tab reaches.
    static QWidget* FirstTabStop(QWidget* page);

    const CPageContext& m_context;
};
