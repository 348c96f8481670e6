// "보물도감편집": which of the 50 treasures were found and which of the three
// endings were seen, from the common file. It reads theCommonFile each time
// it opens and writes it (in memory) only on "확인"; the document's Save puts
// it on disk.
#pragma once

#include <QDialog>

class CIconLists;
class CReportList;

class CTreasureCatalogDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTreasureCatalogDlg(const CIconLists& icons, QWidget* parent = nullptr);

private:
    void OnInitDialog(const CIconLists& icons);
    void FitColumns();
    void OnComplete();
    void OnReset();
    void OnConfirm();

    CReportList* m_list = nullptr;   // 1184, row n: the n-th treasure by code
};
