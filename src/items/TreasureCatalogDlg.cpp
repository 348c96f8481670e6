#include "items/TreasureCatalogDlg.h"

#include <QAbstractButton>

#include "items/CloseSound.h"
#include "model/CommonFile.h"
#include "model/ItemSlot.h"
#include "model/NameTables.h"
#include "shell/IconLists.h"
#include "shell/controls/DialogTemplate.h"
#include "shell/controls/ReportList.h"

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
const QColor kListColour(200, 200, 255);

QAbstractButton* EndingBox(const QWidget* dialog, int e)
{
    return FindControl<QAbstractButton>(dialog, kFirstEndingBox + e);
}

} // namespace

CTreasureCatalogDlg::CTreasureCatalogDlg(const CIconLists& icons, QWidget* parent) : QDialog(parent)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_list = FindControl<CReportList>(this, 1184);
    connect(FindControl<QAbstractButton>(this, 1189), &QAbstractButton::clicked, this,
            &CTreasureCatalogDlg::OnComplete);
    connect(FindControl<QAbstractButton>(this, 1188), &QAbstractButton::clicked, this, &CTreasureCatalogDlg::OnReset);
    connect(FindControl<QAbstractButton>(this, 1187), &QAbstractButton::clicked, this,
            &CTreasureCatalogDlg::OnConfirm);
    connect(FindControl<QAbstractButton>(this, 8), &QAbstractButton::clicked, this, [this] { OnCloseSound(*this); });
    OnInitDialog(icons);
}

void CTreasureCatalogDlg::OnInitDialog(const CIconLists& icons)
{
    m_list->SetCheckBoxes(true);
    m_list->SetHotTracking(true);
    m_list->SetColors(kListColour, Qt::black);
    m_list->AddColumn(QStringLiteral("NO."), 50);
    m_list->AddColumn(QStringLiteral("아이템"), 100);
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
