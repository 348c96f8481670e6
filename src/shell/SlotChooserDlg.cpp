#include "shell/SlotChooserDlg.h"

#include <QTimer>

#include <optional>
#include <utility>

#include "model/SaveFile.h"
#include "model/SlotSummary.h"
#include "text/Cp949.h"
#include "text/SlotRowText.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"

namespace {

constexpr TemplateSpec kTemplate{137, "세이브파일열기", 222, 135};
constexpr CtlSpec kControls[] = {
    {-1, CtlKind::Static, "불러올 데이터를 선택해 주십시오.", 0, 0, 106, 8},
    {1051, CtlKind::ListView, "", 0, 11, 221, 96},
    {1053, CtlKind::PushButton, "닫기", 73, 116, 70, 16, kStyleDefault},
};

constexpr int kMaxRowTextBytes = 49;
const QString kLoadFailed = QStringLiteral("파일로딩에 문제가 발생했습니다.");

std::optional<int>& SlotToChoose()
{
    static std::optional<int> slot;
    return slot;
}

}   // namespace

CSlotChooserDlg::CSlotChooserDlg(QWidget* parent) : QDialog(parent)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_list = FindControl<CReportList>(this, 1051);
    m_list->SetHeaderVisible(false);
    m_list->SetHotTracking(true);
    m_list->SetColors(QColor(235, 235, 235), Qt::black);
    m_list->AddColumn(QStringLiteral("번호"), 50);
    m_list->AddColumn(QStringLiteral("Lv"), 50);
    m_list->AddColumn(QStringLiteral("위치 정보 "), 280);
    for (int slot = 0; slot < kSlotCount; ++slot)
        FillSlotRow(slot);

    connect(m_list, &CReportList::rowClicked, this, &CSlotChooserDlg::OnRowClick);
    connect(FindControl<QAbstractButton>(this, 1053), &QAbstractButton::clicked, this, &QDialog::reject);

    // Asked once the dialog's own loop runs, so that the question and the
    // load end that loop as a click does.
    if (const std::optional<int> slot = std::exchange(SlotToChoose(), std::nullopt))
        QTimer::singleShot(0, this, [this, row = *slot] { OnRowClick(row); });
}

void CSlotChooserDlg::ChooseOnNextOpen(int slot)
{
    SlotToChoose() = slot;
}

void CSlotChooserDlg::FillSlotRow(int slot)
{
    m_list->InsertRow(m_list->RowCount(), SlotRowTexts(slot, ReadSlotSummary(slot)));
}

void CSlotChooserDlg::OnRowClick(int row)
{
    // A row that names no slot, or whose file cannot be opened for reading and
    // writing or holds no whole header, cannot be loaded.
    if (row < 0 || row >= kSlotCount || !ReadSlotSummary(row).used) {
        ShowMessage(this, kLoadFailed);
        return;
    }

    m_szSlotNo = CutToCp949Bytes(m_list->Text(row, 0), kMaxRowTextBytes);
    m_szSlotText = CutToCp949Bytes(m_list->Text(row, 2), kMaxRowTextBytes);
    const QString question = m_szSlotNo + u' ' + m_szSlotText + QStringLiteral(" \n데이터를 불러옵니다.");
    if (ShowMessage(this, question, MsgButtons::OkCancel, MsgIcon::Information) != QMessageBox::Ok)
        return;

    // Load beside the slot being edited, so a failure leaves it untouched.
    CSaveFile loaded;
    if (loaded.LoadSlotFile(SlotFileName(row)) != kLoadOk) {
        ShowMessage(this, kLoadFailed);
        return;
    }
    theSlotFile = std::move(loaded);
    SlotLoaded = true;
    m_nChosenSlot = row;
    accept();
}
