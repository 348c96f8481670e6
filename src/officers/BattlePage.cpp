#include "officers/BattlePage.h"

#include <QLabel>
#include <QPushButton>

#include "model/GameLimits.h"
#include "model/NameTables.h"
#include "officers/BattleUnitDlg.h"
#include "officers/FocusIfShown.h"
#include "widgets/DialogTemplate.h"
#include "widgets/DropList.h"
#include "widgets/NumericEdit.h"
#include "widgets/Prompts.h"
#include "widgets/UpDown.h"

namespace {

constexpr TemplateSpec kTemplate{135, nullptr, 216, 212};

constexpr unsigned kNumber = kStyleRightAlign | kStyleDigits;

constexpr CtlSpec kControls[] = {
    // While a battle is under way.
    {1107, CtlKind::Static, "제한턴", 7, 27, 22, 8},
    {1106, CtlKind::Edit, "", 32, 27, 29, 12, kNumber | kStyleReadOnly},
    {1108, CtlKind::Static, "진행턴", 7, 45, 22, 8},
    {1105, CtlKind::Edit, "", 32, 42, 29, 12, kNumber},
    {1104, CtlKind::UpDown, "", 63, 40, 8, 15, kStyleWrap | kStyleArrowKeys | kStyleBuddyLeft, 1105},
    {1110, CtlKind::Static, "계절", 8, 69, 15, 8},
    {1111, CtlKind::DropList, "", 32, 66, 49, 104},
    {1109, CtlKind::Static, "날씨", 8, 83, 15, 8},
    {1112, CtlKind::DropList, "", 32, 82, 49, 87},
    {1125, CtlKind::PushButton, "상세 편집", 109, 66, 60, 17},
    // While a battle is prepared.
    {1204, CtlKind::Static, "현재출진가능 부대수", 90, 30, 65, 8, kStyleRightAlign},
    {1205, CtlKind::Edit, "", 159, 27, 30, 12, kNumber | kStyleReadOnly},
    {1201, CtlKind::Static, "출전가능 부대수", 104, 45, 51, 8, kStyleRightAlign},
    {1202, CtlKind::Edit, "", 159, 43, 30, 12, kNumber},
    {1203, CtlKind::UpDown, "", 188, 42, 9, 14, kStyleArrowKeys | kStyleBuddyLeft, 1202},
    // Otherwise.
    {1200, CtlKind::Static, "", 37, 101, 123, 26},
};

// The views are shown and hidden by id ranges, as the template numbers them.
constexpr int kBattleGroupFirst = 1104;
constexpr int kBattleGroupLast = 1113;
constexpr int kDetailButton = 1125;
constexpr int kPreparationFirst = 1201;
constexpr int kPreparationLast = 1206;

const QString kNotInBattle = QStringLiteral("전투중이 아닙니다. \n\n전투중 세이브파일만 편집가능합니다.");

void ShowRange(const QWidget* page, int first, int last, bool shown)
{
    for (int id = first; id <= last; ++id)
        if (QWidget* control = FindControl<QWidget>(page, id))
            control->setVisible(shown);
}

}   // namespace

CBattlePage::CBattlePage(const CPageContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_seasonList = FindControl<CDropList>(this, 1111);
    m_weatherList = FindControl<CDropList>(this, 1112);
    FindControl<CUpDown>(this, 1203)->SetRange(kMinDeployableUnits, kMaxDeployableUnits);

    connect(m_seasonList, &CDropList::userPicked, this, &CBattlePage::OnSeasonPicked);
    connect(FindControl<QPushButton>(this, kDetailButton), &QPushButton::clicked, this, &CBattlePage::OnDetailEdit);
}

void CBattlePage::ShowBattleGroup(bool shown)
{
    ShowRange(this, kBattleGroupFirst, kBattleGroupLast, shown);
    FindControl<QWidget>(this, kDetailButton)->setVisible(shown);
}

void CBattlePage::ShowPreparationGroup(bool shown)
{
    ShowRange(this, kPreparationFirst, kPreparationLast, shown);
}

void CBattlePage::ShowNote(const QString& text)
{
    auto* note = FindControl<QLabel>(this, 1200);
    note->setText(text);
    note->setVisible(!text.isEmpty());
}

void CBattlePage::RefreshBattlePage()
{
    const int phase = theSlotFile.GetBattlePhase();
    if (phase == kPhasePreparation) {
        // Only a battle being fought has a battle file to keep.
        m_battleFile.Clear();
        ShowBattleGroup(false);
        ShowNote(QString());
        ShowPreparationGroup(true);
        const QString units = QString::number(theSlotFile.GetDeployableUnits());
        FindControl<CNumericEdit>(this, 1205)->SetText(units);
        FindControl<CNumericEdit>(this, 1202)->SetText(units);
        FocusIfShown(FindControl<QWidget>(this, 1202));
        return;
    }
    if (phase != kPhaseBattle) {
        m_battleFile.Clear();
        ShowBattleGroup(false);
        ShowPreparationGroup(false);
        ShowNote(kNotInBattle);
        return;
    }

    ShowPreparationGroup(false);
    // A battle file that cannot be read leaves nothing to show or to store;
    // the page says so instead of offering the battle controls.
    const int slot = m_context.slot;
    if (!m_battleFile.LoadBattleFile(slot)) {
        ShowBattleGroup(false);
        ShowNote(QStringLiteral("%1 파일을 읽을 수 없습니다.\n\n이 전투는 편집할 수 없습니다.")
                     .arg(QString::fromStdString(BattleFileName(slot))));
        return;
    }
    ShowBattleGroup(true);
    ShowNote(QString());

    const int turnLimit = m_battleFile.GetTurnLimit();
    FindControl<CNumericEdit>(this, 1106)->SetText(QString::number(turnLimit));
    FindControl<CNumericEdit>(this, 1105)->SetText(QString::number(m_battleFile.GetTurnNumber()));
    FindControl<CUpDown>(this, 1104)->SetRange(1, turnLimit);

    m_seasonList->clear();
    for (std::string_view season : SeasonName)
        m_seasonList->addItem(QString::fromUtf8(season));
    const int season = m_battleFile.GetSeason();
    m_seasonList->SetSelection(season < kSeasonCount ? season : -1);
    FillWeatherList(season);
    FocusIfShown(FindControl<QWidget>(this, 1105));
}

void CBattlePage::FillWeatherList(int season)
{
    // The names depend on the season, the codes do not; a season outside the
    // table has no names, and the list stays empty.
    m_weatherList->clear();
    if (season < 0 || season >= kSeasonCount)
        return;
    for (int w = 0; w < kWeatherPerSeason; ++w)
        m_weatherList->addItem(
            QString::fromUtf8(WeatherName[static_cast<std::size_t>(season * kWeatherPerSeason + w)]));
    const int weather = m_battleFile.GetWeather();
    m_weatherList->SetSelection(weather < kWeatherPerSeason ? weather : -1);
}

void CBattlePage::OnSeasonPicked(int season)
{
    // The stored weather, not the entry shown before, is selected again: it
    // changes only at the next store.
    FillWeatherList(season);
}

void CBattlePage::OnDetailEdit()
{
    CBattleUnitDlg dialog(m_battleFile, this);
    RunModal(dialog);
}

void CBattlePage::StoreBattleState()
{
    if (!m_battleFile.IsLoaded())
        return;
    m_battleFile.SetTurn(FindControl<CNumericEdit>(this, 1105)->Value());
    // An entry the list could not show is left as stored until one is picked.
    if (m_seasonList->Selection() >= 0)
        m_battleFile.SetSeason(m_seasonList->Selection());
    if (m_weatherList->Selection() >= 0)
        m_battleFile.SetWeather(m_weatherList->Selection());
}

void CBattlePage::StoreDeployableUnits()
{
    theSlotFile.SetDeployableUnits(FindControl<CNumericEdit>(this, 1202)->Value());
}
