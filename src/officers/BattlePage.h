// Tab page built from template 135. Its editing is still to come; until then
// it refreshes and stores nothing.
#pragma once

#include <QWidget>

#include "model/SaveFile.h"
#include "shell/PageContext.h"

class CBattlePage : public QWidget {
    Q_OBJECT
public:
    CBattlePage(const CPageContext& context, QWidget* parent);

    void RefreshBattlePage();
    void StoreDeployableUnits();
    bool StoreBattleState();
    const CSaveFile& GetBattleFile() const { return m_battleFile; }

private:
    const CPageContext& m_context;
    CSaveFile m_battleFile;
};
