#include "officers/BattleUnitDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "model/GameLimits.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"
#include "widgets/DialogTemplate.h"
#include "widgets/NumericEdit.h"
#include "widgets/ReportList.h"
#include "widgets/UpDown.h"

namespace {

constexpr TemplateSpec kTemplate{164, "전투편집", 231, 250};

constexpr unsigned kArrows = kStyleWrap | kStyleArrowKeys | kStyleBuddyLeft;
constexpr unsigned kFirstOfGroup = kStyleGroupStart;

// The up-downs dock at the left end of their edits; 7 units wide, so that
// three digits fit beside them in the dialog font. "/ 500" needs 17 units.
constexpr CtlSpec kControls[] = {
    {1190, CtlKind::ListView, "", 1, 2, 133, 191, kStyleSingleSel | kStyleNoSortHeader},
    {-1, CtlKind::Static, "이름", 139, 8, 15, 8},
    {1129, CtlKind::Edit, "", 156, 5, 72, 12, kStyleDisabled},
    {1130, CtlKind::CheckBox, "행동완료", 154, 21, 39, 10},
    {-1, CtlKind::Static, "HP", 139, 42, 10, 8},
    {1131, CtlKind::Edit, "", 150, 40, 25, 13, kStyleRightAlign},
    {1155, CtlKind::Static, "", 177, 42, 17, 8},
    {1164, CtlKind::PushButton, "max", 196, 40, 19, 14},
    {1161, CtlKind::UpDown, "", 218, 41, 7, 13, kArrows, 1131},
    {-1, CtlKind::Static, "MP", 139, 60, 12, 8},
    {1132, CtlKind::Edit, "", 150, 57, 25, 13, kStyleRightAlign},
    {1156, CtlKind::Static, "", 177, 59, 17, 8},
    {1163, CtlKind::PushButton, "max", 196, 58, 19, 14},
    {1162, CtlKind::UpDown, "", 218, 70, 7, 13, kArrows, 1132},

    {-1, CtlKind::GroupBox, "공격력", 140, 76, 87, 25},
    {1500, CtlKind::RadioButton, "감소", 144, 87, 24, 10, kFirstOfGroup},
    {1503, CtlKind::RadioButton, "정상", 170, 87, 25, 10},
    {1506, CtlKind::RadioButton, "증가", 196, 87, 26, 10},
    {-1, CtlKind::GroupBox, "방어력", 140, 100, 86, 26},
    {1510, CtlKind::RadioButton, "감소", 144, 109, 24, 10, kFirstOfGroup},
    {1513, CtlKind::RadioButton, "정상", 170, 109, 25, 10},
    {1516, CtlKind::RadioButton, "증가", 196, 109, 26, 10},
    {-1, CtlKind::GroupBox, "정신력", 140, 124, 86, 26},
    {1520, CtlKind::RadioButton, "감소", 144, 135, 24, 10, kFirstOfGroup},
    {1523, CtlKind::RadioButton, "정상", 170, 136, 25, 10},
    {1526, CtlKind::RadioButton, "증가", 196, 136, 26, 10},
    {-1, CtlKind::GroupBox, "순발력", 140, 148, 86, 26},
    {1530, CtlKind::RadioButton, "감소", 144, 161, 24, 10, kFirstOfGroup},
    {1533, CtlKind::RadioButton, "정상", 170, 161, 25, 10},
    {1536, CtlKind::RadioButton, "증가", 196, 161, 26, 10},
    {-1, CtlKind::GroupBox, "사기", 140, 172, 86, 27},
    {1540, CtlKind::RadioButton, "감소", 144, 187, 24, 10, kFirstOfGroup},
    {1543, CtlKind::RadioButton, "정상", 170, 187, 25, 10},
    {1546, CtlKind::RadioButton, "증가", 196, 187, 28, 10},

    {1170, CtlKind::PushButton, "▲", 144, 203, 22, 12},
    {1171, CtlKind::PushButton, "▲", 172, 203, 22, 12},
    {1172, CtlKind::PushButton, "▲", 199, 204, 22, 12},
    {1165, CtlKind::CheckBox, "독", 4, 201, 20, 10},
    {1168, CtlKind::CheckBox, "혼란", 26, 201, 27, 10},
    {1167, CtlKind::CheckBox, "봉책", 53, 201, 27, 10},
    {1166, CtlKind::CheckBox, "부동", 82, 201, 26, 10},
    {1, CtlKind::PushButton, "확인", 62, 220, 50, 20},
    {2, CtlKind::PushButton, "닫기", 118, 220, 50, 20, kStyleDefault},
};

// The controls that show the unit; the name edit is never enabled.
constexpr int kUnitViewIds[] = {1130, 1131, 1132, 1155, 1156, 1161, 1162, 1163, 1164, 1170, 1171,
                                1172, 1165, 1166, 1167, 1168, 1500, 1503, 1506, 1510, 1513, 1516,
                                1520, 1523, 1526, 1530, 1533, 1536, 1540, 1543, 1546};

// The five level groups: group g has the buttons 1500 + 10g + 3c for the
// columns c = 0 "감소", 1 "정상", 2 "증가".
using LevelGetter = int (CSaveFile::*)(int) const;
using LevelSetter = void (CSaveFile::*)(int, int);

struct LevelField {
    LevelGetter get;
    LevelSetter set;
    int raised;   // what "증가" writes
};

constexpr LevelField kLevelFields[] = {
    {&CSaveFile::GetUnitAttackLevel, &CSaveFile::SetUnitAttackLevel, kRaisedStrongUnitLevel},
    {&CSaveFile::GetUnitDefenceLevel, &CSaveFile::SetUnitDefenceLevel, kRaisedStrongUnitLevel},
    {&CSaveFile::GetUnitSpiritLevel, &CSaveFile::SetUnitSpiritLevel, kRaisedUnitLevel},
    {&CSaveFile::GetUnitAgilityLevel, &CSaveFile::SetUnitAgilityLevel, kRaisedUnitLevel},
    {&CSaveFile::GetUnitMoraleLevel, &CSaveFile::SetUnitMoraleLevel, kRaisedUnitLevel},
};

constexpr int kReduced = 0;
constexpr int kNormal = 1;
constexpr int kRaised = 2;
// Stored levels from here on are none the buttons write.
constexpr int kUnusualLevel = 10;

constexpr int LevelButtonId(int g, int column)
{
    return 1500 + 10 * g + 3 * column;
}

int ColumnOfLevel(int level)
{
    return level < kNormalUnitLevel ? kReduced : level == kNormalUnitLevel ? kNormal : kRaised;
}

// The ailment boxes and the flags they stand for.
struct Ailment {
    int id;
    int flag;
};

constexpr Ailment kAilments[] = {{1165, kPoisonedFlag}, {1168, kConfusedFlag}, {1167, kSealedFlag}, {1166, kStuckFlag}};

constexpr int kNotActed = 0;
constexpr int kCountsAsNotActed = 8;

bool HasActed(int actionState)
{
    return actionState != kNotActed && actionState != kCountsAsNotActed;
}

}   // namespace

CBattleUnitDlg::CBattleUnitDlg(CSaveFile& battleFile, QWidget* parent) : QDialog(parent), m_battleFile(battleFile)
{
    BuildFromTemplate(this, kTemplate, kControls);

    m_list = FindControl<CReportList>(this, 1190);
    m_list->SetColors(m_list->palette().color(QPalette::Base), QColor(0, 0, 255));
    m_list->AddColumn(QStringLiteral("이름"), 73);
    m_list->AddColumn(QStringLiteral("Lv"), 28);
    m_list->AddColumn(QStringLiteral("HP"), 35);
    m_list->AddColumn(QStringLiteral("MP"), 35);
    m_list->AddColumn(QStringLiteral("행동"), 40);
    m_list->AddColumn(QStringLiteral("id"), 0);
    FillUnitList();
    ShowUnit(0);

    connect(m_list, &CReportList::rowClicked, this, &CBattleUnitDlg::OnRowClicked);
    connect(FindControl<QPushButton>(this, 1164), &QPushButton::clicked, this, &CBattleUnitDlg::OnMaxHp);
    connect(FindControl<QPushButton>(this, 1163), &QPushButton::clicked, this, &CBattleUnitDlg::OnMaxMp);
    for (int column : {kReduced, kNormal, kRaised})
        connect(FindControl<QPushButton>(this, 1170 + column), &QPushButton::clicked, this,
                [this, column] { OnSetAllLevels(column); });
    connect(FindControl<QPushButton>(this, 1), &QPushButton::clicked, this, &CBattleUnitDlg::OnOk);
    connect(FindControl<QPushButton>(this, 2), &QPushButton::clicked, this, &QDialog::reject);
}

void CBattleUnitDlg::FillUnitList()
{
    m_list->DeleteAllRows();
    for (int k = 0; k < kListedUnitRecords; ++k) {
        const int id = m_battleFile.GetUnitId(k);
        if (id < 0 || id >= kUnitIdLimit)
            continue;
        const int row = m_list->InsertRow(m_list->RowCount(), RowTexts(id, k));
        m_list->SetRowData(row, k);
    }
}

QStringList CBattleUnitDlg::RowTexts(int unitId, int record) const
{
    return {QString::fromUtf8(GetUnitName(unitId)),
            QString::number(theSlotFile.GetOfficerLevel(unitId)),
            QString::number(m_battleFile.GetUnitHp(record)),
            QString::number(m_battleFile.GetUnitMp(record)),
            HasActed(m_battleFile.GetUnitActionState(record)) ? QStringLiteral("X") : QStringLiteral("○"),
            QString::number(m_battleFile.GetUnitId(record))};
}

int CBattleUnitDlg::SlotOfRecord(int k) const
{
    // The game keeps each unit's record number in the record itself, which
    // is what FindUnitSlot reads for the first record of an id. Taking it
    // from the listed record also reaches a second record of the same id.
    // A number past the 150 records names nothing; the listed record is
    // then the only one there is.
    const int slot = m_battleFile.GetUnitSlot(k);
    return slot < kBattleUnitRecords ? slot : k;
}

void CBattleUnitDlg::ShowUnit(int k)
{
    m_unitRecord = k;
    m_unitId = m_battleFile.GetUnitId(k);
    if (m_unitId < 0 || m_unitId >= kUnitIdLimit) {
        ShowNoUnit();
        return;
    }
    m_unitSlot = SlotOfRecord(k);
    EnableUnitView(true);

    const int s = m_unitSlot;
    const int fullHp = theSlotFile.GetOfficerHp(m_unitId);
    const int fullMp = theSlotFile.GetOfficerMp(m_unitId);
    FindControl<CNumericEdit>(this, 1129)->SetText(QString::fromUtf8(GetUnitName(m_unitId)));
    FindControl<CNumericEdit>(this, 1131)->SetText(QString::number(m_battleFile.GetUnitHp(s)));
    FindControl<QLabel>(this, 1155)->setText(QStringLiteral("/ %1").arg(fullHp));
    FindControl<CNumericEdit>(this, 1132)->SetText(QString::number(m_battleFile.GetUnitMp(s)));
    FindControl<QLabel>(this, 1156)->setText(QStringLiteral("/ %1").arg(fullMp));
    FindControl<QCheckBox>(this, 1130)->setChecked(HasActed(m_battleFile.GetUnitActionState(s)));

    int status = m_battleFile.GetUnitStatus(s);
    const bool poisoned = status >= kPoisonedFlag;
    if (poisoned)
        status -= kPoisonedFlag;
    for (const Ailment& ailment : kAilments)
        FindControl<QCheckBox>(this, ailment.id)
            ->setChecked(ailment.flag == kPoisonedFlag ? poisoned : (status & ailment.flag) != 0);

    for (int g = 0; g < kLevelGroups; ++g) {
        // Through a reference: g++ 12's bounds check misreads the index of
        // a member-function call taken straight from the table in a loop.
        const LevelField& field = kLevelFields[g];
        const int level = (m_battleFile.*field.get)(s);
        CheckLevel(g, ColumnOfLevel(level));
        m_keepLevel[static_cast<std::size_t>(g)] = level >= kUnusualLevel;
    }

    FindControl<CUpDown>(this, 1161)->SetRange(0, fullHp);
    FindControl<CUpDown>(this, 1162)->SetRange(0, fullMp);
}

void CBattleUnitDlg::ShowNoUnit()
{
    m_unitSlot = -1;
    for (int id : {1129, 1131, 1132})
        FindControl<CNumericEdit>(this, id)->SetText(QString());
    for (int id : {1155, 1156})
        FindControl<QLabel>(this, id)->clear();
    FindControl<QCheckBox>(this, 1130)->setChecked(false);
    for (const Ailment& ailment : kAilments)
        FindControl<QCheckBox>(this, ailment.id)->setChecked(false);
    for (int g = 0; g < kLevelGroups; ++g)
        CheckLevel(g, -1);
    m_keepLevel.fill(false);
    EnableUnitView(false);
}

void CBattleUnitDlg::EnableUnitView(bool enabled)
{
    for (int id : kUnitViewIds)
        FindControl<QWidget>(this, id)->setEnabled(enabled);
}

QButtonGroup* CBattleUnitDlg::LevelGroup(int g) const
{
    return FindControl<QRadioButton>(this, LevelButtonId(g, kReduced))->group();
}

void CBattleUnitDlg::CheckLevel(int g, int column)
{
    if (column >= 0) {
        FindControl<QRadioButton>(this, LevelButtonId(g, column))->setChecked(true);
        return;
    }
    QButtonGroup* group = LevelGroup(g);
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

void CBattleUnitDlg::StoreUnit()
{
    if (m_unitSlot < 0)
        return;
    const int s = m_unitSlot;
    const int fullHp = theSlotFile.GetOfficerHp(m_unitId);
    const int fullMp = theSlotFile.GetOfficerMp(m_unitId);
    const int hp = FindControl<CNumericEdit>(this, 1131)->Value();
    const int mp = FindControl<CNumericEdit>(this, 1132)->Value();
    m_battleFile.SetUnitHp(s, hp >= fullHp ? fullHp : hp);
    m_battleFile.SetUnitMp(s, mp >= fullMp ? fullMp : mp);

    for (int g = 0; g < kLevelGroups; ++g) {
        const LevelField& field = kLevelFields[g];
        if (FindControl<QRadioButton>(this, LevelButtonId(g, kReduced))->isChecked())
            (m_battleFile.*field.set)(s, kReducedUnitLevel);
        else if (FindControl<QRadioButton>(this, LevelButtonId(g, kNormal))->isChecked())
            (m_battleFile.*field.set)(s, kNormalUnitLevel);
        else if (FindControl<QRadioButton>(this, LevelButtonId(g, kRaised))->isChecked()
                 && !m_keepLevel[static_cast<std::size_t>(g)])
            (m_battleFile.*field.set)(s, field.raised);
    }

    m_battleFile.SetUnitActed(s, FindControl<QCheckBox>(this, 1130)->isChecked());

    int status = 0;
    for (const Ailment& ailment : kAilments)
        if (FindControl<QCheckBox>(this, ailment.id)->isChecked())
            status += ailment.flag;
    m_battleFile.SetUnitStatus(s, status);
}

void CBattleUnitDlg::OnRowClicked(int row)
{
    if (row < 0)
        return;
    if (m_unitSlot >= 0) {
        StoreUnit();
        // The stored unit's row is rebuilt in place; before the first click
        // that is the row of the unit shown at opening, if it is listed.
        int shownRow = m_unitRow;
        for (int r = 0; shownRow < 0 && r < m_list->RowCount(); ++r)
            if (m_list->RowData(r).toInt() == m_unitRecord)
                shownRow = r;
        if (shownRow >= 0) {
            m_list->DeleteRow(shownRow);
            m_list->InsertRow(shownRow, RowTexts(m_unitId, m_unitSlot));
            m_list->SetRowData(shownRow, m_unitRecord);
            // The rebuilt row comes back unselected, and the list must not
            // select a neighbour in place of the row it lost.
            if (shownRow == row)
                m_list->SelectRow(-1);
        }
    }
    m_unitRow = row;
    ShowUnit(m_list->RowData(row).toInt());
}

void CBattleUnitDlg::OnOk()
{
    StoreUnit();
    accept();
}

void CBattleUnitDlg::OnMaxHp()
{
    FindControl<CNumericEdit>(this, 1131)->SetText(QString::number(theSlotFile.GetOfficerHp(m_unitId)));
}

void CBattleUnitDlg::OnMaxMp()
{
    FindControl<CNumericEdit>(this, 1132)->SetText(QString::number(theSlotFile.GetOfficerMp(m_unitId)));
}

void CBattleUnitDlg::OnSetAllLevels(int column)
{
    for (int g = 0; g < kLevelGroups; ++g)
        CheckLevel(g, column);
    m_keepLevel.fill(false);
}
