// The last tab: the title line and the help text.
#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

class CUsagePage : public QWidget {
    Q_OBJECT
public:
    explicit CUsagePage(QWidget* parent);

    void RefreshPage();

private:
    QLineEdit* m_title = nullptr;       // 1100
    QPlainTextEdit* m_help = nullptr;   // 1058
};
