#include "items/FirstPage.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QLabel>

#include <algorithm>

#include "items/TreasureCatalogDlg.h"
#include "model/FieldRules.h"
#include "model/GameLimits.h"
#include "model/SaveFile.h"
#include "text/Cp949.h"
#include "text/PathString.h"
#include "widgets/Decimal.h"
#include "widgets/DialogTemplate.h"
#include "widgets/NiceSliderCtrl.h"
#include "widgets/NumericEdit.h"
#include "widgets/Prompts.h"
#include "widgets/UpDown.h"

namespace {

constexpr TemplateSpec kTemplate{131, nullptr, 213, 216};
constexpr CtlSpec kControls[] = {
    {-1, CtlKind::GroupBox, "", 3, 43, 209, 33},
    {1101, CtlKind::Static, "", 2, 56, 209, 11, kStyleCentered},
    {-1, CtlKind::GroupBox, "", 2, 97, 209, 33},
    {-1, CtlKind::Static, "소지금", 7, 108, 22, 8},
    {1083, CtlKind::Edit, "", 30, 106, 56, 14, kStyleDigits | kStyleRightAlign},
    {1086, CtlKind::UpDown, "", 78, 100, 9, 13, kStyleBuddyRight | kStyleArrowKeys, 1083},
    {-1, CtlKind::Static, "사실", 104, 108, 15, 8},
    {1084, CtlKind::Edit, "", 118, 106, 31, 12, kStyleDigits | kStyleRightAlign},
    {1087, CtlKind::UpDown, "", 134, 100, 9, 15, kStyleBuddyLeft | kStyleArrowKeys, 1084},
    {-1, CtlKind::Static, "가상", 154, 108, 15, 8},
    {1085, CtlKind::Edit, "", 170, 106, 25, 12, kStyleReadOnly | kStyleRightAlign | kStyleNoTabStop},
    {1082, CtlKind::Slider, "", 17, 141, 173, 17, kStyleNoTabStop},
    {1088, CtlKind::Static, "", 7, 193, 103, 11},
    {1182, CtlKind::PushButton, "보물도감편집", 142, 192, 61, 17},
};

constexpr int kMoneyEdit = 1083;
constexpr int kShareEdit = 1084;
constexpr int kReadChars = 49;

}   // namespace

CFirstPage::CFirstPage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_money = FindControl<CNumericEdit>(this, kMoneyEdit);
    m_share = FindControl<CNumericEdit>(this, kShareEdit);
    m_fiction = FindControl<CNumericEdit>(this, 1085);
    m_moneyUpDown = FindControl<CUpDown>(this, 1086);
    m_shareUpDown = FindControl<CUpDown>(this, 1087);
    m_slider = FindControl<CNiceSliderCtrl>(this, 1082);
    m_title = FindControl<QLabel>(this, 1101);
    m_fileName = FindControl<QLabel>(this, 1088);

    QPalette blue = m_title->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_title->setPalette(blue);

    m_shareUpDown->SetRange(0, kMaxHistoricalPercent);
    m_moneyUpDown->SetRange(0, kMaxMoney);
    m_moneyUpDown->SetAcceleration({{0, 100}, {2, 1000}, {4, 5000}});

    connect(m_money, &QLineEdit::textChanged, this, &CFirstPage::OnMoneyNotice);
    connect(m_share, &QLineEdit::textChanged, this, &CFirstPage::OnShareNotice);
    m_money->installEventFilter(this);
    m_share->installEventFilter(this);
    connect(m_slider, &CNiceSliderCtrl::scrolled, this, &CFirstPage::OnSliderScroll);
    connect(FindControl<QAbstractButton>(this, 1182), &QAbstractButton::clicked, this, &CFirstPage::OnTreasureCatalog);
}

bool CFirstPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);

    // Focus that comes and goes with the window's activation or a popup menu
    // is not the user turning to an edit: the window merely puts the caret
    // back where it was (or, after the slot chooser, into the first edit).
    // Only an edit the user moved into counts, when it gets the focus and
    // when it loses it again.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return QWidget::eventFilter(watched, event);
    const bool touched = event->type() == QEvent::FocusIn || watched == m_userFocusEdit;
    m_userFocusEdit = event->type() == QEvent::FocusIn ? watched : nullptr;
    if (touched && watched == m_money)
        OnMoneyNotice();
    else if (touched && watched == m_share)
        OnShareNotice();
    return QWidget::eventFilter(watched, event);
}

QString CFirstPage::TitleText() const
{
    // Each text ends at its NUL or at the end of its field, never in the
    // money that follows; a first byte the field cut off from its second is
    // dropped by the decoding, as in the slot chooser.
    QString title = DecodeCp949(theSlotFile.GetLocationText1()) + QStringLiteral("     ")
                    + DecodeCp949(theSlotFile.GetLocationText2());
    switch (theSlotFile.GetBattlePhase()) {
    case kPhaseBattle:
        title += QStringLiteral(" - (제 %1턴)").arg(CSaveFile::PeekBattleTurn(m_context.slot));
        break;
    case kPhaseOver:
        title += QStringLiteral(" - 전투종료");
        break;
    default:
        break;
    }
    return title;
}

void CFirstPage::RefreshFromSlot()
{
    const int share = theSlotFile.GetHistoricalPercent();
    m_money->SetText(QString::number(theSlotFile.GetMoney()));
    m_share->SetText(QString::number(share));
    m_fiction->SetText(QString::number(kMaxHistoricalPercent - share));
    m_title->setText(TitleText());
    m_fileName->setText(QStringFromPath(theSlotFile.GetSlotFilePath()));
}

void CFirstPage::StoreToSlot()
{
    // Money is a signed amount: more than the game allows is cut to its
    // maximum, and a debt (a negative amount in the file) is stored as none.
    // The bounds are the field table's, which the import holds money to too.
    const CAllowedValues& amounts = field_rules::Money();
    const int money = ParseInt(m_money->text().left(kReadChars));
    theSlotFile.SetMoney(std::clamp(money, static_cast<int>(amounts.Lowest()), static_cast<int>(amounts.Highest())));

    // A share outside its bounds leaves the file's as it is.
    const int share = ParseInt(m_share->text().left(kReadChars));
    if (field_rules::HistoricalPercent().Contains(share))
        theSlotFile.SetHistoricalPercent(share);
}

void CFirstPage::OnMoneyNotice()
{
    m_slider->setMaximum(m_moneyUpDown->Upper());
    m_slider->setValue(ParseInt(m_money->text().left(kReadChars)));
    m_nSliderTarget = kMoneyEdit;
}

void CFirstPage::OnShareNotice()
{
    const int share = ParseInt(m_share->text().left(kReadChars));
    m_slider->setMaximum(m_shareUpDown->Upper());
    m_slider->setValue(share);
    m_nSliderTarget = kShareEdit;
    m_fiction->SetText(QString::number(kMaxHistoricalPercent - static_cast<long long>(share)));
}

void CFirstPage::OnSliderScroll()
{
    if (m_nSliderTarget == 0)
        return;
    FindControl<CNumericEdit>(this, m_nSliderTarget)->SetText(QString::number(m_slider->value()));
}

void CFirstPage::OnTreasureCatalog()
{
    // Without a loaded common file there is nothing to show and nothing that
    // Save would write.
    if (!CommonFileLoaded) {
        ShowMessage(this, QStringLiteral("보물도감 열기실패"));
        return;
    }
    CTreasureCatalogDlg dialog(m_context.icons, this);
    RunModal(dialog);
}
