// Drives the editor the way a player does: opening a slot through the slot
// chooser, clicking list rows, saving.
#pragma once

#include <QTest>
#include <QTreeWidgetItem>

#include "shell/MainFrame.h"
#include "shell/PageTabCtrl.h"
#include "shell/TalvenorView.h"
#include "ui/UiTestSupport.h"
#include "widgets/DialogTemplate.h"
#include "widgets/ReportList.h"

// A left click in the middle of the row (row -1: below the last row).
inline void ClickRow(CReportList* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    QPoint point;
    if (row >= 0) {
        point = list->visualItemRect(list->topLevelItem(row)).center();
    } else {
        const int rows = list->topLevelItemCount();
        const QRect last = rows ? list->visualItemRect(list->topLevelItem(rows - 1)) : QRect();
        point = QPoint(list->viewport()->width() / 2, last.bottom() + 4);
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, point);
}

inline void DoubleClickRow(CReportList* list, int row)
{
    const QPoint point = list->visualItemRect(list->topLevelItem(row)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
}

// Runs File > Open with the chooser answered by a click on the slot's row and
// OK (or Cancel) to the confirmation. The recorder must live in the caller.
inline void OpenSlot(CMainFrame& frame, PromptRecorder& prompts, int slot, bool confirm = true)
{
    prompts.OnNextModal([&prompts, slot, confirm](QDialog& chooser) {
        prompts.AnswerMessages({confirm ? QMessageBox::Ok : QMessageBox::Cancel});
        ClickRow(FindControl<CReportList>(&chooser, 1051), slot);
    });
    frame.m_actOpen->trigger();
}

inline CPageTabCtrl& Pages(CMainFrame& frame)
{
    return *frame.GetActiveView().m_tabPages;
}
