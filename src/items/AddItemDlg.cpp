/*
 * Builds the add-item dialog through CItemDlgBase from the kTemplate and kControls tables, then
 * fills in the code, level and experience a new item gets. The chosen code lives in LastAddCode,
 * which the drop list sets and which OnInitDialog, RuleCode and OnAdd read. Codes from
 * kFirstAccessoryCode up have no level: their edits show "-", and OnAdd turns "-" into kNoValue.
 * OnAdd writes m_code, m_level and m_exp, keeps the level in LastAddLevel for OnInitDialog, and
 * closes with accept.
 */
#include "items/AddItemDlg.h"

#include <QAbstractButton>

#include <algorithm>

#include "items/WarehousePage.h"
#include "model/GameLimits.h"
#include "widgets/Decimal.h"
#include "widgets/DropList.h"
#include "widgets/NumericEdit.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"

namespace {

constexpr TemplateSpec kTemplate{139, "새 아이템 추가", 139, 83};
// The last value of each UpDown entry is the id of an Edit entry, 1057 or 1121, the edit it works
// with.
constexpr CtlSpec kControls[] = {
    {1078, CtlKind::Icon, "", 11, 4, 20, 21},
    {1055, CtlKind::DropList, "", 37, 10, 77, 98},
    {-1, CtlKind::Static, "Level", 15, 31, 18, 8},
    {1057, CtlKind::Edit, "", 37, 28, 51, 12, kStyleDigits | kStyleRightAlign},
    {1059, CtlKind::PushButton, "MAX", 91, 28, 21, 14},
    {1065, CtlKind::UpDown, "", 113, 28, 9, 12, kStyleBuddyRight | kStyleWrap | kStyleArrowKeys, 1057},
    {-1, CtlKind::Static, "Exp", 15, 46, 18, 8},
    {1121, CtlKind::Edit, "", 37, 44, 51, 12, kStyleRightAlign},
    {1067, CtlKind::UpDown, "", 113, 44, 9, 12, kStyleBuddyRight | kStyleWrap | kStyleArrowKeys, 1121},
    {1056, CtlKind::PushButton, "추가", 17, 63, 50, 17, kStyleDefault},
    {1066, CtlKind::PushButton, "닫기", 69, 63, 50, 17},
};
constexpr CItemDlgBase::ControlIds kIds{1078, 1055, 1057, 1059, 1065, 1121, 1067, 1056, 1066};

// OnAdd parses only this many leading characters of each edit.
constexpr int kReadChars = 39;

}   // namespace

CAddItemDlg::CAddItemDlg(const CIconLists& icons, QWidget* parent)
    : CItemDlgBase(icons, kTemplate, kControls, kIds, parent)
{
    connect(m_items, &CDropList::userPicked, this, &CAddItemDlg::OnItemPicked);
    connect(m_maxButton, &QAbstractButton::clicked, this, &CAddItemDlg::OnMax);
    connect(m_acceptButton, &QAbstractButton::clicked, this, &CAddItemDlg::OnAdd);
    // Called last, once the base has made m_items and the edits that it writes to.
    OnInitDialog();
}

int CAddItemDlg::RuleCode() const
{
    return LastAddCode;
}

void CAddItemDlg::OnInitDialog()
{
    m_items->SetSelection(LastAddCode);
    // ApplyItemChoice puts the level cap in the level edit, and the line below then replaces it
    // with LastAddLevel, so this order matters.
    ApplyItemChoice(LastAddCode);
    if (LastAddCode < kFirstAccessoryCode) {
        m_levelEdit->SetText(QString::number(LastAddLevel));
    } else {
        // Both edits show "-", which OnAdd stores as kNoValue.
        m_levelEdit->SetText(QStringLiteral("-"));
        m_expEdit->SetText(QStringLiteral("-"));
    }
}

void CAddItemDlg::ApplyItemChoice(int code)
{
    const bool levelled = code < kFirstAccessoryCode;
    m_levelEdit->setEnabled(levelled);
    m_maxButton->setEnabled(levelled);
    m_levelEdit->SetText(levelled ? QString::number(ItemLevelCap(code)) : QStringLiteral("-"));
    ShowItemPicture(code);
}

void CAddItemDlg::OnItemPicked(int index)
{
    // The list's index is taken as the item code itself.
    LastAddCode = index;
    ApplyItemChoice(LastAddCode);
    PlaySoundCue(kSelectionCue);
}

void CAddItemDlg::OnMax()
{
    PlaySoundCue(kDialogCue);
    m_levelEdit->SetText(QString::number(kMaxItemLevel));
    // The rule has closed the experience edit; it keeps showing 0, and 0 is
    // what "추가" takes from it.
    m_expEdit->SetText(QStringLiteral("0"));
    m_acceptButton->setFocus(Qt::OtherFocusReason);
}

void CAddItemDlg::OnAdd()
{
    const QString levelText = m_levelEdit->text().left(kReadChars);
    const QString expText = m_expEdit->text().left(kReadChars);

    // A level above kMaxItemLevel is stored as kMaxItemLevel, and "-" is stored as kNoValue.
    if (levelText == u"-")
        m_level = kNoValue;
    else
        m_level = static_cast<std::uint8_t>(std::min(ParseInt(levelText), kMaxItemLevel));
    m_exp = expText == u"-" ? kNoValue : static_cast<std::uint8_t>(ParseInt(expText));
    m_code = static_cast<std::uint8_t>(LastAddCode);
    // OnInitDialog shows this level when it opens on a levelled code; after an accessory it is
    // kNoValue.
    LastAddLevel = m_level;

    PlaySoundCue(kConfirmCue);
    accept();
}
