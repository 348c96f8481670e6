#include "items/ModifyItemDlg.h"

#include <QAbstractButton>

#include "model/GameLimits.h"
#include "model/NameTables.h"
#include "widgets/Decimal.h"
#include "widgets/DropList.h"
#include "widgets/NumericEdit.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"

namespace {

constexpr TemplateSpec kTemplate{140, "아이템 수정", 139, 85};
constexpr CtlSpec kControls[] = {
    {1079, CtlKind::Icon, "", 12, 2, 20, 20},
    {1060, CtlKind::DropList, "", 36, 10, 77, 117},
    {-1, CtlKind::Static, "Level", 15, 34, 18, 8},
    {1061, CtlKind::Edit, "", 36, 25, 51, 14, kStyleDigits | kStyleRightAlign},
    {1062, CtlKind::PushButton, "MAX", 90, 26, 22, 14},
    {1064, CtlKind::UpDown, "", 116, 27, 9, 12, kStyleBuddyRight | kStyleWrap | kStyleArrowKeys, 1061},
    {-1, CtlKind::Static, "Exp", 14, 47, 14, 8},
    {1122, CtlKind::Edit, "", 36, 41, 50, 13, kStyleRightAlign},
    {1123, CtlKind::UpDown, "", 91, 44, 8, 12, kStyleBuddyRight | kStyleWrap | kStyleArrowKeys, 1122},
    {1063, CtlKind::PushButton, "수정", 18, 63, 50, 17, kStyleDefault},
    {1002, CtlKind::PushButton, "닫기", 71, 63, 50, 17},
};
constexpr CItemDlgBase::ControlIds kIds{1079, 1060, 1061, 1062, 1064, 1122, 1123, 1063, 1002};

constexpr int kReadChars = 31;

// The last item whose name equals the text exactly, else the first item, as
// a name that matches nothing is stored.
int MatchItemCode(const QString& name)
{
    const std::string bytes = name.toStdString();
    int found = 0;
    for (int code = 0; code < kItemCount; ++code) {
        if (GetItemName(code) == bytes)
            found = code;
    }
    return found;
}

}   // namespace

CModifyItemDlg::CModifyItemDlg(const CIconLists& icons, const QString& name, const QString& level, const QString& exp,
                               QWidget* parent)
    : CItemDlgBase(icons, kTemplate, kControls, kIds, parent), m_szName(name), m_szLevel(level), m_szExp(exp)
{
    connect(m_items, &CDropList::userPicked, this, &CModifyItemDlg::OnItemPicked);
    connect(m_maxButton, &QAbstractButton::clicked, this, &CModifyItemDlg::OnMax);
    connect(m_acceptButton, &QAbstractButton::clicked, this, &CModifyItemDlg::OnModify);
    OnInitDialog();
}

int CModifyItemDlg::RuleCode() const
{
    return m_nCode;
}

void CModifyItemDlg::OnInitDialog()
{
    m_nInitialCode = MatchItemCode(m_szName);
    m_nCode = m_nInitialCode;
    m_items->SetSelection(m_nInitialCode);
    ApplyItemChoice(m_nInitialCode);

    if (m_szLevel != u"-") {
        const int level = ParseInt(m_szLevel);
        m_levelEdit->SetText(QString::number(level));
        if (level < ItemLevelCap(m_nInitialCode))
            m_expEdit->setEnabled(true);
        // "MAX" reads 0 here; the dialog hands 255 back for an item at its cap.
        m_expEdit->SetText(QString::number(ParseInt(m_szExp)));
    } else {
        m_levelEdit->setEnabled(false);
        m_levelEdit->SetText(QStringLiteral("-"));
        m_expEdit->setEnabled(false);
        m_expEdit->SetText(QStringLiteral("-"));
    }
}

void CModifyItemDlg::ApplyItemChoice(int code)
{
    if (code >= kFirstAccessoryCode) {
        m_levelEdit->setEnabled(false);
        m_expEdit->setEnabled(false);
        m_maxButton->setEnabled(false);
        m_levelEdit->SetText(QStringLiteral("-"));
        m_expEdit->SetText(QStringLiteral("-"));
    } else {
        m_levelEdit->setEnabled(true);
        m_expEdit->setEnabled(false);
        m_maxButton->setEnabled(true);
        m_levelEdit->SetText(QString::number(ItemLevelCap(code)));
        m_expEdit->SetText(QStringLiteral("0"));
    }
    ShowItemPicture(m_nCode);
}

void CModifyItemDlg::OnItemPicked(int index)
{
    m_nCode = index;
    ApplyItemChoice(m_nCode);
    PlaySoundCue(kSelectionCue);
}

void CModifyItemDlg::OnMax()
{
    PlaySoundCue(kDialogCue);
    m_levelEdit->SetText(QString::number(kMaxItemLevel));
    m_acceptButton->setFocus(Qt::OtherFocusReason);
}

void CModifyItemDlg::OnModify()
{
    const QString levelText = m_levelEdit->text().left(kReadChars);
    const QString expText = m_expEdit->text().left(kReadChars);

    if (levelText == u"-") {
        m_level = kNoValue;
        m_exp = kNoValue;
    } else {
        const int level = ParseInt(levelText);
        m_level = static_cast<std::uint8_t>(level);
        m_exp = level < ItemLevelCap(m_nCode) ? static_cast<std::uint8_t>(ParseInt(expText)) : kNoValue;
    }
    m_code = static_cast<std::uint8_t>(m_nCode);

    PlaySoundCue(kConfirmCue);
    accept();
}
