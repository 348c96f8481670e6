#include "items/ConsumablesPage.h"

#include <QAbstractButton>

#include <algorithm>

#include "items/ListColour.h"
#include "items/QuantityDlg.h"
#include "model/FieldRules.h"
#include "model/GameLimits.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"
#include "pages/IconLists.h"
#include "widgets/Decimal.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"
#include "widgets/SoundCue.h"

namespace {

constexpr TemplateSpec kTemplate{133, nullptr, 222, 216};
constexpr CtlSpec kControls[] = {
    {1007, CtlKind::ListView, "", 3, 3, 135, 208},
    {-1, CtlKind::Static, "소모품 : \n 99개 이상은 게임중에 \n 무효가 됩니다.", 143, 44, 73, 26},
    {1093, CtlKind::PushButton, "All Max", 154, 135, 62, 18},
    {1172, CtlKind::PushButton, "All -10", 154, 161, 62, 18},
    {1094, CtlKind::PushButton, "All +10", 154, 181, 62, 18},
};

enum Column { kNameColumn = 0, kCountColumn = 1 };

constexpr int kStep = 10;
constexpr int kReadChars = 49;          // what the store and the buttons read of a count
constexpr int kDialogTextChars = 255;   // what the prompt takes of a name

}   // namespace

CConsumablesPage::CConsumablesPage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_list = FindControl<CReportList>(this, 1007);
    m_list->SetHotTracking(true);
    m_list->SetColors(kItemListColour, Qt::black);
    const int columnWidth = m_list->contentsRect().width() / 2 - 2;
    m_list->AddColumn(QStringLiteral("아이템"), columnWidth);
    m_list->AddColumn(QStringLiteral("갯수"), columnWidth);

    connect(m_list, &CReportList::rowClicked, this, &CConsumablesPage::OnListClick);
    connect(FindControl<QAbstractButton>(this, 1093), &QAbstractButton::clicked, this, &CConsumablesPage::OnAllMax);
    connect(FindControl<QAbstractButton>(this, 1094), &QAbstractButton::clicked, this, &CConsumablesPage::OnAllPlus10);
    connect(FindControl<QAbstractButton>(this, 1172), &QAbstractButton::clicked, this, &CConsumablesPage::OnAllMinus10);
}

void CConsumablesPage::RefreshFromSlot()
{
    m_list->DeleteAllRows();
    const QList<QPixmap>& pictures = m_context.icons.m_imgConsumableSmall;
    for (int k = 0; k < kConsumableCount; ++k) {
        const QIcon icon = k < pictures.size() ? QIcon(pictures[k]) : QIcon();
        m_list->InsertRow(
            k, {QString::fromUtf8(GetConsumableName(k)), QString::number(theSlotFile.GetConsumableCount(k))}, icon);
    }
}

void CConsumablesPage::StoreToSlot()
{
    // More than the field table allows is stored as its most.
    const int most = static_cast<int>(field_rules::ConsumableCount().Highest());
    for (int k = 0; k < m_list->RowCount() && k < kConsumableCount; ++k) {
        const int count = CountByte(k);
        theSlotFile.SetConsumableCount(k, count < most + 1 ? count : most);
    }
}

int CConsumablesPage::CountByte(int row) const
{
    return ParseInt(m_list->Text(row, kCountColumn).left(kReadChars)) & 0xFF;
}

void CConsumablesPage::SetCount(int row, int count)
{
    m_list->SetText(row, kCountColumn, QString::number(count));
}

void CConsumablesPage::OnListClick(int row)
{
    if (row < 0)
        return;
    CQuantityDlg dialog(m_context.icons, m_list->Text(row, kNameColumn).left(kDialogTextChars),
                        ParseInt(m_list->Text(row, kCountColumn)), row, this);
    PlaySoundCue(kDialogCue);
    if (RunModal(dialog) == QDialog::Accepted)
        SetCount(row, dialog.m_nCount);
}

void CConsumablesPage::OnAllMax()
{
    for (int row = 0; row < m_list->RowCount(); ++row)
        SetCount(row, kMaxConsumableCount);
}

void CConsumablesPage::OnAllPlus10()
{
    for (int row = 0; row < m_list->RowCount(); ++row)
        SetCount(row, std::min(CountByte(row) + kStep, kMaxConsumableCount));
}

void CConsumablesPage::OnAllMinus10()
{
    for (int row = 0; row < m_list->RowCount(); ++row)
        SetCount(row, std::max(CountByte(row) - kStep, 0));
}
