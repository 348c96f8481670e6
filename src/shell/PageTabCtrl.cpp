#include "shell/PageTabCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

#include "items/ConsumablesPage.h"
#include "items/FirstPage.h"
#include "items/WarehousePage.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"
#include "officers/BattlePage.h"
#include "officers/OfficerPage.h"
#include "shell/UsagePage.h"

CPageTabCtrl::CPageTabCtrl(const CPageContext& context, QWidget* parent) : QTabWidget(parent), m_context(context)
{
    // The tab strip is no stop of the Tab key, and neither its arrow keys, the
    // wheel nor Ctrl+Tab in a page turn the pages: only a click on a tab does.
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    tabBar()->installEventFilter(this);
    // All six tabs fit in one row without scroll arrows, as on the form.
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    tabBar()->setUsesScrollButtons(false);
    // Pages change only when the user picks a tab.
    connect(this, &QTabWidget::currentChanged, this, &CPageTabCtrl::OnTabChanged);
}

void CPageTabCtrl::CreatePages()
{
    m_nCurPage = 0;
    m_firstPage = new CFirstPage(m_context, this);
    m_warehousePage = new CWarehousePage(m_context, this);
    m_consumablesPage = new CConsumablesPage(m_context, this);
    m_officerPage = new COfficerPage(m_context, this);
    m_battlePage = new CBattlePage(m_context, this);
    m_usagePage = new CUsagePage(this);

    const QSignalBlocker blocker(this);
    const struct {
        QWidget* page;
        QString caption;
    } tabs[] = {{m_firstPage, QStringLiteral("처음")},
                {m_warehousePage, QStringLiteral("창고아이템")},
                {m_consumablesPage, QStringLiteral("기타아이템")},
                {m_officerPage, QStringLiteral("장수편집")},
                {m_battlePage, QStringLiteral("전투상황")},
                {m_usagePage, QStringLiteral("사용설명")}};
    // Each insertion lays the whole tab bar out again, measuring every caption;
    // captions given afterwards are measured once, when the bar is shown.
    for (const auto& tab : tabs)
        addTab(tab.page, QString());
    for (int i = 0; i < m_nPageCount; ++i)
        setTabText(i, tabs[i].caption);
    setCurrentIndex(0);
}

void CPageTabCtrl::LoadFromSlot()
{
    m_firstPage->RefreshFromSlot();
    m_warehousePage->RefreshFromSlot();
    m_consumablesPage->RefreshFromSlot();
    m_officerPage->ResetToFirstOfficer();
    m_battlePage->RefreshBattlePage();
    m_usagePage->RefreshPage();
}

void CPageTabCtrl::StoreToSlot(CWriteGroup& group)
{
    m_firstPage->StoreToSlot();
    m_warehousePage->StoreToSlot();
    m_consumablesPage->StoreToSlot();
    m_officerPage->StoreOfficer();

    const int phase = theSlotFile.GetBattlePhase();
    if (phase == kPhasePreparation) {
        m_battlePage->StoreDeployableUnits();
    } else if (phase == kPhaseBattle) {
        m_battlePage->StoreBattleState();
        m_battlePage->GetBattleFile().AddTo(group);
    }
}

void CPageTabCtrl::keyPressEvent(QKeyEvent* event)
{
    event->ignore();
}

bool CPageTabCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tabBar())
        return QTabWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const int tab = tabBar()->tabAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && tab >= 0 && tab != m_nCurPage)
            OnTabPressed();
    }
    return QTabWidget::eventFilter(watched, event);
}

void CPageTabCtrl::OnTabPressed()
{
    // A press on another tab takes the keyboard focus into the tab control,
    // so the control that had it hears that it lost it, and the page left
    // behind keeps no control of its own to give the focus back to.
    QWidget* current = widget(m_nCurPage);
    if (current && current->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::MouseFocusReason);
}

void CPageTabCtrl::OnTabChanged(int index)
{
    if (index < 0 || index == m_nCurPage)
        return;
    m_nCurPage = index;
    QWidget* page = widget(index);
    if (QWidget* control = FirstTabStop(page))
        control->setFocus(Qt::TabFocusReason);
    else
        page->setFocus(Qt::TabFocusReason);
}

QWidget* CPageTabCtrl::FirstTabStop(QWidget* page)
{
    // The controls follow the template's order in the focus chain.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
            && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return nullptr;
}
