// Tab page built from template 133. Its editing is still to come; until then
// it refreshes and stores nothing.
#pragma once

#include <QWidget>

#include "shell/PageContext.h"

class CConsumablesPage : public QWidget {
    Q_OBJECT
public:
    CConsumablesPage(const CPageContext& context, QWidget* parent);

    void RefreshFromSlot();
    void StoreToSlot();

private:
    const CPageContext& m_context;

};
