#include "items/WarehousePage.h"

#include <QAbstractButton>

#include "items/AddItemDlg.h"
#include "items/ListColour.h"
#include "items/ListSorter.h"
#include "items/ModifyItemDlg.h"
#include "model/FieldRules.h"
#include "model/FieldTable.h"
#include "model/GameLimits.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"
#include "pages/IconLists.h"
#include "widgets/Decimal.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"
#include "widgets/SoundCue.h"

int LastAddCode = 0;
int LastAddLevel = 1;
int SortColumn = -1;
bool SortDescending = true;

namespace {

constexpr TemplateSpec kTemplate{132, nullptr, 221, 215};
constexpr CtlSpec kControls[] = {
    {1005, CtlKind::ListView, "", 3, 3, 151, 209},
    {1006, CtlKind::PushButton, "추가", 161, 166, 55, 18, kStyleDefault},
    {-1, CtlKind::Static, "수정 : 더블클릭", 160, 26, 49, 8},
    {-1, CtlKind::Static, "삭제 : Delete키", 160, 38, 48, 8},
    {-1, CtlKind::Static, "여러개선택가능:\n 컨트롤(Ctrl),\n 쉬프트(Shift)키", 160, 53, 56, 24},
};

enum Column { kNameColumn = 0, kLevelColumn = 1, kExpColumn = 2 };

const QString kNoValueText = QStringLiteral("-");
const QString kMaxExpText = QStringLiteral("MAX");
constexpr int kReadChars = 249;         // what the store reads of a row's text
constexpr int kDialogTextChars = 255;   // what the modify dialog takes of it

// The three texts of an item's row.
QStringList RowTexts(ItemSlot item)
{
    const bool levelled = item.Code < kFirstAccessoryCode;
    const QString level = levelled ? QString::number(item.Level) : kNoValueText;
    const QString exp = !levelled ? kNoValueText : item.Exp == kNoValue ? kMaxExpText : QString::number(item.Exp);
    return {QString::fromUtf8(GetItemName(item.Code)), level, exp};
}

}   // namespace

CWarehousePage::CWarehousePage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    LastAddCode = 0;
    LastAddLevel = 1;

    BuildFromTemplate(this, kTemplate, kControls);
    m_list = FindControl<CReportList>(this, 1005);
    m_list->SetHotTracking(true);
    m_list->SetColors(kItemListColour, Qt::black);
    m_list->AddColumn(QStringLiteral("아이템"), 125);
    m_list->AddColumn(QStringLiteral("Level"), 55);
    m_list->AddColumn(QStringLiteral("Exp"), 55);

    connect(FindControl<QAbstractButton>(this, 1006), &QAbstractButton::clicked, this, &CWarehousePage::OnAdd);
    connect(m_list, &CReportList::rowDoubleClicked, this, &CWarehousePage::OnListDblClk);
    connect(m_list, &CReportList::keyDown, this, &CWarehousePage::OnListKeyDown);
    connect(m_list, &CReportList::columnClicked, this, &CWarehousePage::OnColumnClick);
}

void CWarehousePage::InsertItemRow(int index, ItemSlot item)
{
    const QList<QPixmap>& pictures = m_context.icons.m_imgItemSmall;
    const QIcon icon = item.Code < pictures.size() ? QIcon(pictures[item.Code]) : QIcon();
    m_list->InsertRow(index, RowTexts(item), icon);
}

void CWarehousePage::RefreshFromSlot()
{
    // The rows are the warehouse as the field table lists it, the same list
    // that the command-line tool exports and imports.
    m_list->DeleteAllRows();
    for (const ListedItem& listed : ListWarehouse(theSlotFile))
        InsertItemRow(m_list->RowCount(), listed.item);
}

void CWarehousePage::StoreToSlot()
{
    theSlotFile.ClearWarehouse();
    for (int row = 0; row < m_list->RowCount(); ++row) {
        const QString name = m_list->Text(row, kNameColumn).left(kReadChars);
        const QString level = m_list->Text(row, kLevelColumn).left(kReadChars);
        const QString exp = m_list->Text(row, kExpColumn).left(kReadChars);
        ItemSlot item;
        item.Code = static_cast<std::uint8_t>(FindItemCode(name.toStdString()));
        item.Level = level == kNoValueText ? kNoValue : static_cast<std::uint8_t>(ParseInt(level));
        item.Exp = exp == kMaxExpText || exp == kNoValueText ? kNoValue : static_cast<std::uint8_t>(ParseInt(exp));
        theSlotFile.AddWarehouseItem(item);
    }
}

void CWarehousePage::OnAdd()
{
    if (m_list->RowCount() >= field_rules::WarehouseItemCount().Highest()) {
        ShowMessage(this, QStringLiteral("그만좀 넣어."), MsgButtons::Ok, MsgIcon::None,
                    QStringLiteral("창고 입력 초과"));
        return;
    }
    PlaySoundCue(kDialogCue);
    CAddItemDlg dialog(m_context.icons, this);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const int row = m_list->RowCount();
    InsertItemRow(row, dialog.GetResult());
    m_list->EnsureVisible(row);
}

void CWarehousePage::OnListDblClk(int row)
{
    if (row < 0)
        return;
    CModifyItemDlg dialog(m_context.icons, m_list->Text(row, kNameColumn).left(kDialogTextChars),
                          m_list->Text(row, kLevelColumn).left(kDialogTextChars),
                          m_list->Text(row, kExpColumn).left(kDialogTextChars), this);
    PlaySoundCue(kDialogCue);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    m_list->DeleteRow(row);
    InsertItemRow(row, dialog.GetResult());
}

void CWarehousePage::OnListKeyDown(int qtKey)
{
    if (qtKey != Qt::Key_Delete)
        return;
    const QList<int> selected = m_list->SelectedRows();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_list->DeleteRow(*it);
}

void CWarehousePage::OnColumnClick(int column)
{
    SortDescending = column == SortColumn ? !SortDescending : true;
    SortColumn = column;

    CListSorter sorter(*m_list, column);
    sorter.Sort(CListSorter::Pass::Text, SortDescending);
    sorter.Sort(column == kNameColumn ? CListSorter::Pass::Text : CListSorter::Pass::Number, SortDescending);
}
