// The battle unit dialog "전투편집" (template 164): lists the units on the
// field and edits the one clicked: current HP and MP, whether it has acted,
// its ailments and its five raised or reduced characteristics.
//
// It works on the battle page's own battle file: every unit it stores is in
// the page's battle state at once, whichever way the dialog closes, and
// reaches the disk with the document's next save.
#pragma once

#include <QDialog>

#include <array>

class CSaveFile;
class CReportList;
class QButtonGroup;

class CBattleUnitDlg : public QDialog {
    Q_OBJECT
public:
    CBattleUnitDlg(CSaveFile& battleFile, QWidget* parent = nullptr);

    int GetUnitRow() const { return m_unitRow; }
    int GetUnitId() const { return m_unitId; }
    int GetUnitSlot() const { return m_unitSlot; }

private:
    static constexpr int kLevelGroups = 5;

    void FillUnitList();
    // Shows the unit listed from record k.
    void ShowUnit(int k);
    // Writes the unit shown into its record; nothing when none is shown.
    void StoreUnit();
    void OnRowClicked(int row);
    void OnOk();
    void OnMaxHp();
    void OnMaxMp();
    void OnSetAllLevels(int column);

    QStringList RowTexts(int unitId, int record) const;
    // The record that holds the unit listed from record k.
    int SlotOfRecord(int k) const;
    // An empty, disabled view, for a unit that has no name or officer.
    void ShowNoUnit();
    void EnableUnitView(bool enabled);
    QButtonGroup* LevelGroup(int g) const;
    void CheckLevel(int g, int column);

    CSaveFile& m_battleFile;
    int m_unitRow = -1;      // list row of the unit shown; -1 until a row is clicked
    int m_unitId = 0;        // UnitId of the unit shown
    int m_unitSlot = -1;     // record of the unit shown; -1 while none is shown
    int m_unitRecord = -1;   // the record the unit shown was listed from
    // Groups that show a stored level of 10 or more as "증가": a store keeps
    // that level while "증가" stays checked and no "▲" has been pressed.
    std::array<bool, kLevelGroups> m_keepLevel{};
    CReportList* m_list = nullptr;   // 1190
};
