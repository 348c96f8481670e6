// "몇개로 정하시겠습니까?": asks for the count of one consumable.
#pragma once

#include <QDialog>
#include <QString>

class CIconLists;
class CNumericEdit;
class QLabel;

class CQuantityDlg : public QDialog {
    Q_OBJECT

public:
    // name: the consumable's name; count: the count shown at opening; row:
    // the consumable's number, which picks its picture.
    CQuantityDlg(const CIconLists& icons, const QString& name, int count, int row, QWidget* parent = nullptr);

    QString m_szName;
    int m_nRow = 0;
    int m_nCount = 0;   // after OK: the count the user confirmed

private:
    void OnInitDialog(const CIconLists& icons);
    void OnMax();
    void OnConfirm();

    CNumericEdit* m_edit = nullptr;   // 1071
    QLabel* m_icon = nullptr;         // 1080
};
