// Tab page built from template 134. Its editing is still to come; until then
// it refreshes and stores nothing.
#pragma once

#include <QWidget>

#include "shell/PageContext.h"

class COfficerPage : public QWidget {
    Q_OBJECT
public:
    COfficerPage(const CPageContext& context, QWidget* parent);

    void ResetToFirstOfficer();
    void StoreOfficer();

private:
    const CPageContext& m_context;

};
