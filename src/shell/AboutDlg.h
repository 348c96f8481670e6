// "Talvenor 정보": the title line and a link to the author's page.
#pragma once

#include <QDialog>

#include "widgets/HyperLink.h"

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

private:
    void OnOK();

    CHyperLink m_link;
};
