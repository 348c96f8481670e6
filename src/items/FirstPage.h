// Tab page built from template 131. Its editing is still to come; until then
// it refreshes and stores nothing.
#pragma once

#include <QWidget>

#include "shell/PageContext.h"

class CFirstPage : public QWidget {
    Q_OBJECT
public:
    CFirstPage(const CPageContext& context, QWidget* parent);

    void RefreshFromSlot();
    void StoreToSlot();

private:
    const CPageContext& m_context;

};
