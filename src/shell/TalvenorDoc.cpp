#include "shell/TalvenorDoc.h"

#include <QStatusBar>

#include "items/ConsumablesPage.h"
#include "items/FirstPage.h"
#include "items/WarehousePage.h"
#include "model/CommonFile.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"
#include "officers/BattlePage.h"
#include "officers/OfficerPage.h"
#include "shell/MainFrame.h"
#include "shell/PageTabCtrl.h"
#include "shell/SlotChooserDlg.h"
#include "shell/TalvenorView.h"
#include "shell/UsagePage.h"
#include "shell/controls/Prompts.h"

void CTalvenorDoc::OnOpenSlot()
{
    PlaySoundCue(162);
    CSlotChooserDlg chooser(&m_frame);
    if (RunModal(chooser) != QDialog::Accepted)
        return;

    m_nSlot = chooser.m_nChosenSlot;
    const QString title = chooser.m_szSlotNo + QStringLiteral(" - ") + chooser.m_szSlotText;
    m_frame.setWindowTitle(title);
    m_frame.statusBar()->showMessage(title);

    CTalvenorView& view = m_frame.GetActiveView();
    view.m_picture->hide();
    view.m_tabPages->show();

    CPageTabCtrl& pages = *view.m_tabPages;
    pages.m_firstPage->RefreshFromSlot();
    pages.m_warehousePage->RefreshFromSlot();
    pages.m_consumablesPage->RefreshFromSlot();
    pages.m_officerPage->ResetToFirstOfficer();
    pages.m_battlePage->RefreshBattlePage();
    pages.m_usagePage->RefreshPage();

    CommonFileLoaded = false;
    if (theCommonFile.Load() == 0)
        CommonFileLoaded = true;
    else
        ShowMessage(&m_frame, QStringLiteral("보물도감 열기실패"));
}

void CTalvenorDoc::OnSaveSlot()
{
    if (!SlotLoaded)
        return;

    CPageTabCtrl& pages = *m_frame.GetActiveView().m_tabPages;
    pages.m_firstPage->StoreToSlot();
    pages.m_warehousePage->StoreToSlot();
    pages.m_consumablesPage->StoreToSlot();
    pages.m_officerPage->StoreOfficer();

    // The files of the slot are replaced together or not at all, so a save
    // that cannot write one of them never leaves the slot and its battle
    // file disagreeing on disk. Every file is still attempted, so that the
    // message names each one that cannot be written.
    QStringList failures;
    CWriteGroup group;
    const int phase = theSlotFile.GetBattlePhase();
    if (phase == kPhasePreparation) {
        pages.m_battlePage->StoreDeployableUnits();
    } else if (phase == kPhaseBattle) {
        if (!pages.m_battlePage->StoreBattleState())
            failures << QString::fromStdString(pages.m_battlePage->GetBattleFile().GetErrorText());
    }
    if (!theSlotFile.SaveSlotFile())
        failures << QString::fromStdString(theSlotFile.GetErrorText());
    if (CommonFileLoaded && !theCommonFile.Save())
        failures << QString::fromStdString(theCommonFile.GetErrorText());
    std::string commitError;
    if (!group.Commit(commitError) && failures.isEmpty())
        failures << QString::fromStdString(commitError);

    if (failures.isEmpty())
        ShowMessage(&m_frame, QStringLiteral("저장되었습니다."));
    else
        ShowMessage(&m_frame,
                    QStringLiteral("저장하지 못했습니다. 아래 파일을 쓸 수 없어서 어느 파일도 바꾸지 않았습니다.\n\n")
                        + failures.join(QLatin1Char('\n')),
                    MsgButtons::Ok, MsgIcon::Warning);
}
