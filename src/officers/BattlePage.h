// The battle status page (tab "전투상황", template 135). What it offers
// depends on the loaded slot's battle phase: while a battle is under way the
// turn, the season and the weather, and the way into the battle unit
// dialog; while a battle is prepared the number of units that may be
// deployed; otherwise only a note that nothing can be edited here.
//
// The page owns the slot's battle file. It reads it afresh at every refresh
// of a slot in battle, and the battle unit dialog edits it in place.
#pragma once

#include <QWidget>

#include "model/SaveFile.h"
#include "pages/PageContext.h"

class CDropList;

class CBattlePage : public QWidget {
    Q_OBJECT
public:
    CBattlePage(const CPageContext& context, QWidget* parent);

    // After every slot load: picks the view by the slot's battle phase and,
    // in battle, loads the slot's battle file.
    void RefreshBattlePage();
    // Battle preparation: the typed deployable unit count into the slot.
    void StoreDeployableUnits();
    // Battle: turn, season and weather into the battle file; the document's
    // Save writes it with the slot's other files. A battle file that could
    // not be loaded stores nothing and is not written.
    void StoreBattleState();
    const CSaveFile& GetBattleFile() const { return m_battleFile; }
    CSaveFile& GetBattleFile() { return m_battleFile; }

private:
    void ShowBattleGroup(bool shown);
    void ShowPreparationGroup(bool shown);
    void ShowNote(const QString& text);
    void FillWeatherList(int season);
    void OnSeasonPicked(int season);
    void OnDetailEdit();

    const CPageContext& m_context;
    CSaveFile m_battleFile;
    CDropList* m_seasonList = nullptr;    // 1111
    CDropList* m_weatherList = nullptr;   // 1112
};
