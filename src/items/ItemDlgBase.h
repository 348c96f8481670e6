// What the add-item and modify-item dialogs share: the list of the 87 items
// (an entry's position is its code), the level and experience edits with
// their up-downs, the item picture, the "닫기" button, and the level text
// rule that keeps the experience edit in step with the level.
#pragma once

#include <QDialog>

#include <cstdint>
#include <span>

#include "model/ItemSlot.h"
#include "widgets/DialogTemplate.h"

class CDropList;
class CIconLists;
class CNumericEdit;
class QAbstractButton;
class QLabel;

class CItemDlgBase : public QDialog {
    Q_OBJECT

public:
    // The ids of the shared controls in a dialog's template.
    struct ControlIds {
        int icon, items, level, max, levelUpDown, exp, expUpDown, accept, close;
    };

    // The item the dialog hands back when it ends with OK.
    std::uint8_t m_code = 0;
    std::uint8_t m_level = 0;
    std::uint8_t m_exp = 0;

    ItemSlot GetResult() const { return {m_code, m_level, m_exp}; }

protected:
    CItemDlgBase(const CIconLists& icons, const TemplateSpec& tmpl, std::span<const CtlSpec> controls,
                 const ControlIds& ids, QWidget* parent);

    // The item whose level cap the level text rule reads.
    virtual int RuleCode() const = 0;

    // Shows image code of the 32 x 32 item pictures.
    void ShowItemPicture(int code);

    CDropList* m_items = nullptr;
    CNumericEdit* m_levelEdit = nullptr;
    CNumericEdit* m_expEdit = nullptr;
    QAbstractButton* m_maxButton = nullptr;
    QAbstractButton* m_acceptButton = nullptr;
    QLabel* m_icon = nullptr;

private:
    // Runs on every change of the level text, the dialog's own included: a
    // level below the item's cap opens the experience edit at "0", any other
    // level (and "-") closes it showing "-".
    void OnLevelChange();

    const CIconLists& m_icons;
};
