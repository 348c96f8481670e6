#include "items/TreasureCatalogDlg.h"

#include <QAbstractButton>
#include <QStyle>

#include <algorithm>

#include "items/CloseSound.h"
#include "items/ListColour.h"
#include "model/CommonFile.h"
#include "model/ItemSlot.h"
#include "model/NameTables.h"
#include "pages/IconLists.h"
#include "widgets/DialogTemplate.h"
#include "widgets/ReportList.h"

namespace {

constexpr TemplateSpec kTemplate{169, "보물도감편집", 167, 213};
constexpr CtlSpec kControls[] = {
    {1184, CtlKind::ListView, "", 2, 2, 99, 204, kStyleSingleSel | kStyleNoSortHeader},
    {-1, CtlKind::GroupBox, "엔딩경험", 106, 19, 54, 66},
    {1191, CtlKind::CheckBox, "사실 엔딩", 111, 36, 46, 10},
    {1192, CtlKind::CheckBox, "중간 엔딩", 111, 50, 46, 10},
    {1193, CtlKind::CheckBox, "가상 엔딩", 111, 65, 46, 10},
    {1188, CtlKind::PushButton, "초기화", 111, 105, 50, 18},
    {1189, CtlKind::PushButton, "도감완성", 110, 127, 50, 18},
    {1187, CtlKind::PushButton, "확인", 111, 162, 50, 18},
    {8, CtlKind::PushButton, "닫기", 111, 183, 50, 18, kStyleDefault},
};

constexpr int kFirstEndingBox = 1191;
enum Column { kNumberColumn = 0, kNameColumn = 1 };
constexpr int kNumberWidth = 50;
constexpr int kNameWidth = 100;

QAbstractButton* EndingBox(const QWidget* dialog, int e)
{
    return FindControl<QAbstractButton>(dialog, kFirstEndingBox + e);
}

}   // namespace

CTreasureCatalogDlg::CTreasureCatalogDlg(const CIconLists& icons, QWidget* parent) : QDialog(parent)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_list = FindControl<CReportList>(this, 1184);
    connect(FindControl<QAbstractButton>(this, 1189), &QAbstractButton::clicked, this,
            &CTreasureCatalogDlg::OnComplete);
    connect(FindControl<QAbstractButton>(this, 1188), &QAbstractButton::clicked, this, &CTreasureCatalogDlg::OnReset);
    connect(FindControl<QAbstractButton>(this, 1187), &QAbstractButton::clicked, this, &CTreasureCatalogDlg::OnConfirm);
    connect(FindControl<QAbstractButton>(this, 8), &QAbstractButton::clicked, this, [this] { OnCloseSound(*this); });
    OnInitDialog(icons);
}

void CTreasureCatalogDlg::OnInitDialog(const CIconLists& icons)
{
    m_list->SetCheckBoxes(true);
    m_list->SetHotTracking(true);
    m_list->SetColors(kItemListColour, Qt::black);
    m_list->AddColumn(QStringLiteral("NO."), kNumberWidth);
    m_list->AddColumn(QStringLiteral("아이템"), kNameWidth);
    m_list->DeleteAllRows();

    const QList<QPixmap>& pictures = icons.m_imgItemSmall;
    int n = 0;
    for (int code = 0; code < kItemCount; ++code) {
        if (!IsTreasure(code))
            continue;
        const QIcon icon = code < pictures.size() ? QIcon(pictures[code]) : QIcon();
        m_list->InsertRow(n, {QString::number(n + 1), QString::fromUtf8(GetItemName(code))}, icon);
        m_list->SetChecked(n, theCommonFile.GetTreasureFound(code) != 0);
        ++n;
    }
    for (int e = 0; e < kEndingCount; ++e)
        EndingBox(this, e)->setChecked(theCommonFile.GetEndingSeen(e) != 0);
    FitColumns();
}

void CTreasureCatalogDlg::FitColumns()
{
    // The number shares its column with the check box and the picture, whose
    // sizes come from the style: the column grows until the number shows.
    // The names keep the template's width as far as the list has room.
    m_list->resizeColumnToContents(kNumberColumn);
    const int numberWidth = std::max(kNumberWidth, m_list->columnWidth(kNumberColumn));
    m_list->resizeColumnToContents(kNameColumn);
    const int room =
        m_list->contentsRect().width() - m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    const int nameWidth = std::max(m_list->columnWidth(kNameColumn), std::min(kNameWidth, room - numberWidth));
    m_list->setColumnWidth(kNumberColumn, numberWidth);
    m_list->setColumnWidth(kNameColumn, nameWidth);
}

void CTreasureCatalogDlg::OnComplete()
{
    for (int row = 0; row < m_list->RowCount(); ++row)
        m_list->SetChecked(row, true);
}

void CTreasureCatalogDlg::OnReset()
{
    for (int row = 0; row < m_list->RowCount(); ++row)
        m_list->SetChecked(row, false);
}

void CTreasureCatalogDlg::OnConfirm()
{
    int n = 0;
    for (int code = 0; code < kItemCount; ++code) {
        if (IsTreasure(code))
            theCommonFile.SetTreasureFound(code, m_list->IsChecked(n++) ? 1 : 0);
    }
    for (int e = 0; e < kEndingCount; ++e)
        theCommonFile.SetEndingSeen(e, EndingBox(this, e)->isChecked() ? 1 : 0);
    accept();
}
