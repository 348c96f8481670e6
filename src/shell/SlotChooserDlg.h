// Lists the ten save slots and loads the one the user confirms.
#pragma once

#include <QDialog>

class CReportList;

class CSlotChooserDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSlotChooserDlg(QWidget* parent = nullptr);

    // The next chooser made acts, once it runs, as if the slot's row had
    // been clicked: the same question, the same load, the same message on
    // a failure, after which it stays open as after a click. For a save
    // file named at start, which goes through File > Open as a whole.
    static void ChooseOnNextOpen(int slot);

    // Meaningful after the dialog was accepted: the slot now in theSlotFile,
    // and the texts of its row (number and description, each at most 49
    // bytes in CP949).
    int m_nChosenSlot = 0;
    QString m_szSlotNo;
    QString m_szSlotText;

private:
    void FillSlotRow(int slot);
    void OnRowClick(int row);

    CReportList* m_list = nullptr;   // 1051
};
