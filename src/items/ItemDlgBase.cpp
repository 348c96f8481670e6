#include "items/ItemDlgBase.h"

#include <QAbstractButton>
#include <QLabel>

#include "items/CloseSound.h"
#include "model/GameLimits.h"
#include "model/NameTables.h"
#include "pages/IconLists.h"
#include "widgets/DropList.h"
#include "widgets/NumericEdit.h"
#include "widgets/UpDown.h"

namespace {

constexpr int kEditChars = 2;

}   // namespace

CItemDlgBase::CItemDlgBase(const CIconLists& icons, const TemplateSpec& tmpl, std::span<const CtlSpec> controls,
                           const ControlIds& ids, QWidget* parent)
    : QDialog(parent), m_icons(icons)
{
    BuildFromTemplate(this, tmpl, controls);
    m_icon = FindControl<QLabel>(this, ids.icon);
    m_items = FindControl<CDropList>(this, ids.items);
    m_levelEdit = FindControl<CNumericEdit>(this, ids.level);
    m_expEdit = FindControl<CNumericEdit>(this, ids.exp);
    m_maxButton = FindControl<QAbstractButton>(this, ids.max);
    m_acceptButton = FindControl<QAbstractButton>(this, ids.accept);

    for (int code = 0; code < kItemCount; ++code)
        m_items->addItem(QString::fromUtf8(GetItemName(code)));

    FindControl<CUpDown>(this, ids.levelUpDown)->SetRange(kMinItemLevel, kMaxItemLevel);
    m_levelEdit->SetMaxChars(kEditChars);
    FindControl<CUpDown>(this, ids.expUpDown)->SetRange(0, kMaxItemExp);
    m_expEdit->SetMaxChars(kEditChars);

    connect(m_levelEdit, &QLineEdit::textChanged, this, &CItemDlgBase::OnLevelChange);
    connect(FindControl<QAbstractButton>(this, ids.close), &QAbstractButton::clicked, this,
            [this] { OnCloseSound(*this); });
}

void CItemDlgBase::OnLevelChange()
{
    const bool gathersExp = m_levelEdit->Value() < ItemLevelCap(RuleCode());
    m_expEdit->setEnabled(gathersExp);
    m_expEdit->SetText(gathersExp ? QStringLiteral("0") : QStringLiteral("-"));
}

void CItemDlgBase::ShowItemPicture(int code)
{
    const QList<QPixmap>& pictures = m_icons.m_imgItemLarge;
    SetPicture(m_icon, code >= 0 && code < pictures.size() ? pictures[code] : QPixmap());
}
