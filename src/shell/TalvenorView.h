// The form in the main window: a picture until a slot is opened, then the
// tab control with the six pages. Owns the icon lists the item pages use.
#pragma once

#include <QWidget>

#include "pages/IconLists.h"
#include "pages/PageContext.h"

class QLabel;
class CPageTabCtrl;
class CTalvenorDoc;

class CTalvenorView : public QWidget {
    Q_OBJECT
public:
    CTalvenorView(const CTalvenorDoc& doc, QWidget* parent);

    void OnInitialUpdate();

    CPageTabCtrl* m_tabPages = nullptr;   // control 1003
    QLabel* m_picture = nullptr;          // control 1087
    CIconLists m_icons;

private:
    CPageContext m_context;
};
