// The officer page (tab "장수편집", template 134): one officer record of the
// loaded slot at a time. The edits hold the user's values; they are written
// into the record only when the user moves to another officer and when the
// document saves. A slider under the edits mirrors the numeric edit touched
// last, so a value can be dragged instead of typed.
#pragma once

#include <QWidget>

#include "pages/PageContext.h"

class CDropList;
class CNiceSliderCtrl;
class CNumericEdit;

class COfficerPage : public QWidget {
    Q_OBJECT
public:
    COfficerPage(const CPageContext& context, QWidget* parent);

    // After every slot load: shows officer 0 with entry 0 selected in every
    // list. Stores nothing first: the earlier slot's edits are dropped.
    void ResetToFirstOfficer();
    // Writes the controls into the record of the officer shown, clamping
    // the level and the experience fields and normalising the equipment.
    void StoreOfficer();

    int GetOfficer() const { return m_officer; }
    // The id of the edit the slider follows, 0 for none.
    int GetSliderEdit() const { return m_sliderEdit; }

private:
    // The weapon and the armour rows; the accessory has no edits.
    enum EquipmentSlot { kWeapon = 0, kArmour = 1, kAccessory = 2 };

    void ShowOfficer(int index);
    void OnOfficerPicked(int entry);
    void OnStepOfficer(int direction);
    void OnMaxHpMp();
    void OnMaxLeftColumn();
    void OnMaxRightColumn();
    void OnLevelChanged();
    void OnEquipmentPicked(int slot);
    void ApplyEquipmentLevelRule(int slot);
    void EnableEquipmentEdits(int slot);
    void BindSlider(int editId);
    void OnSliderMoved();
    void FocusOfficerList();

    CNumericEdit* Edit(int id) const;
    CDropList* EquipmentList(int slot) const;
    // The item code the list shows for the slot, or -1 for "없음" or none.
    int ShownItemCode(int slot) const;

    int m_officer = 0;      // the officer shown, 0..173
    int m_sliderEdit = 0;   // control id of the edit the slider follows

    CDropList* m_officerList = nullptr;     // 1027
    CDropList* m_unitClassList = nullptr;   // 1028
    CDropList* m_weaponList = nullptr;      // 1029
    CDropList* m_armourList = nullptr;      // 1030
    CDropList* m_accessoryList = nullptr;   // 1031
    CNiceSliderCtrl* m_slider = nullptr;    // 11030
};
