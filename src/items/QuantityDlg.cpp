#include "items/QuantityDlg.h"

#include <QAbstractButton>
#include <QLabel>

#include "items/CloseSound.h"
#include "model/GameLimits.h"
#include "pages/IconLists.h"
#include "widgets/Decimal.h"
#include "widgets/DialogTemplate.h"
#include "widgets/NumericEdit.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"
#include "widgets/UpDown.h"

namespace {

constexpr TemplateSpec kTemplate{142, "몇개로 정하시겠습니까?", 151, 89};
constexpr CtlSpec kControls[] = {
    {1074, CtlKind::Static, "", 4, 4, 144, 11},
    {1080, CtlKind::Icon, "", 21, 22, 20, 20},
    {1075, CtlKind::Static, "", 6, 45, 46, 11, kStyleCentered},
    {1071, CtlKind::Edit, "", 60, 35, 37, 14, kStyleDigits | kStyleRightAlign},
    {1073, CtlKind::PushButton, "MAX", 100, 36, 25, 14},
    {1072, CtlKind::UpDown, "", 126, 33, 9, 19, kStyleBuddyRight | kStyleWrap | kStyleArrowKeys, 1071},
    {1008, CtlKind::PushButton, "확인", 28, 60, 44, 14, kStyleDefault},
    {1078, CtlKind::PushButton, "닫기", 79, 60, 44, 14},
};

constexpr int kEditChars = 2;
constexpr int kReadChars = 254;

// The question is one line as wide as the dialog. Dialog units follow the
// average Latin letter of the font, and Hangul runs wider in some fonts than
// in the one the template was drawn for: rather than cut the question off,
// its font shrinks until the line fits.
void FitToWidth(QLabel* label)
{
    constexpr double kSmallestPointSize = 6.0;
    QFont font = label->font();
    while (QFontMetrics(font).horizontalAdvance(label->text()) > label->contentsRect().width()
           && font.pointSizeF() > kSmallestPointSize)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

}   // namespace

CQuantityDlg::CQuantityDlg(const CIconLists& icons, const QString& name, int count, int row, QWidget* parent)
    : QDialog(parent), m_szName(name), m_nRow(row), m_nCount(count)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_edit = FindControl<CNumericEdit>(this, 1071);
    m_icon = FindControl<QLabel>(this, 1080);
    connect(FindControl<QAbstractButton>(this, 1073), &QAbstractButton::clicked, this, &CQuantityDlg::OnMax);
    connect(FindControl<QAbstractButton>(this, 1008), &QAbstractButton::clicked, this, &CQuantityDlg::OnConfirm);
    connect(FindControl<QAbstractButton>(this, 1078), &QAbstractButton::clicked, this, [this] { OnCloseSound(*this); });
    OnInitDialog(icons);
}

void CQuantityDlg::OnInitDialog(const CIconLists& icons)
{
    FindControl<CUpDown>(this, 1072)->SetRange(0, kMaxConsumableCount);
    m_edit->SetMaxChars(kEditChars);
    m_edit->SetText(QString::number(m_nCount));
    FindControl<QLabel>(this, 1075)->setText(m_szName);
    QLabel* question = FindControl<QLabel>(this, 1074);
    question->setText(m_szName + QStringLiteral("을(를) 몇개로 하시겠습니까?"));
    FitToWidth(question);
    const QList<QPixmap>& pictures = icons.m_imgConsumableLarge;
    SetPicture(m_icon, m_nRow >= 0 && m_nRow < pictures.size() ? pictures[m_nRow] : QPixmap());
}

void CQuantityDlg::OnMax()
{
    m_edit->SetText(QString::number(kMaxConsumableCount));
    FindControl<QAbstractButton>(this, 1008)->setFocus(Qt::OtherFocusReason);
}

void CQuantityDlg::OnConfirm()
{
    m_nCount = ParseInt(m_edit->text().left(kReadChars));
    PlaySoundCue(kConfirmCue);
    accept();
}
