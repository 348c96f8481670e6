// Tab page built from template 132. Its editing is still to come; until then
// it refreshes and stores nothing.
#pragma once

#include <QWidget>

#include "shell/PageContext.h"

class CWarehousePage : public QWidget {
    Q_OBJECT
public:
    CWarehousePage(const CPageContext& context, QWidget* parent);

    void RefreshFromSlot();
    void StoreToSlot();

private:
    const CPageContext& m_context;

};
