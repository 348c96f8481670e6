#include "officers/OfficerPage.h"

#include <QPushButton>

#include <vector>

#include "model/FieldRules.h"
#include "model/FieldTable.h"
#include "model/ItemSlot.h"
#include "model/NameTables.h"
#include "model/SaveFile.h"
#include "officers/FocusIfShown.h"
#include "widgets/DialogTemplate.h"
#include "widgets/DropList.h"
#include "widgets/NiceSliderCtrl.h"
#include "widgets/NumericEdit.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"
#include "widgets/UpDown.h"

namespace {

constexpr TemplateSpec kTemplate{134, nullptr, 219, 198};

constexpr unsigned kNumber = kStyleRightAlign | kStyleDigits;
constexpr unsigned kArrows = kStyleWrap | kStyleArrowKeys | kStyleBuddyRight;

// Each up-down sits at the right end of its edit, which gives up that room.
// The arrows are 7 units wide, narrower than the system's, so that three
// digits still fit beside them in the dialog font.
constexpr CtlSpec kControls[] = {
    {-1, CtlKind::Static, "장수", 113, 13, 20, 8},
    {1027, CtlKind::DropList, "", 134, 11, 65, 144},
    {-1, CtlKind::Static, "부대속성", 101, 30, 33, 8},
    {1028, CtlKind::DropList, "", 135, 28, 65, 126},

    {-1, CtlKind::Static, "렙", 15, 11, 7, 8},
    {11001, CtlKind::Edit, "", 22, 9, 26, 12, kNumber},
    {12000, CtlKind::UpDown, "", 41, 9, 7, 12, kArrows, 11001},
    {-1, CtlKind::Static, "경험치", 53, 12, 24, 8},
    {11000, CtlKind::Edit, "", 77, 11, 26, 12, kStyleRightAlign | kStyleNoTabStop},
    {1120, CtlKind::UpDown, "", 96, 11, 7, 12, kArrows, 11000},

    {-1, CtlKind::Static, "체력", 8, 36, 15, 8},
    {11002, CtlKind::Edit, "", 23, 34, 26, 12, kNumber},
    {12001, CtlKind::UpDown, "", 42, 34, 7, 12, kArrows, 11002},
    {1117, CtlKind::PushButton, "Max", 62, 41, 26, 12},
    {-1, CtlKind::Static, "기력", 8, 50, 15, 8},
    {11003, CtlKind::Edit, "", 23, 48, 26, 12, kNumber},
    {12002, CtlKind::UpDown, "", 42, 48, 7, 12, kArrows, 11003},

    {-1, CtlKind::Static, "공격력", 1, 68, 22, 8},
    {11004, CtlKind::Edit, "", 23, 66, 26, 12, kNumber},
    {12003, CtlKind::UpDown, "", 42, 66, 7, 12, kArrows, 11004},
    {-1, CtlKind::Static, "방어력", 1, 81, 22, 8},
    {11005, CtlKind::Edit, "", 23, 79, 26, 12, kNumber},
    {12004, CtlKind::UpDown, "", 42, 79, 7, 12, kArrows, 11005},
    {-1, CtlKind::Static, "정신력", 1, 96, 22, 8},
    {11006, CtlKind::Edit, "", 23, 94, 26, 12, kNumber},
    {12005, CtlKind::UpDown, "", 42, 94, 7, 12, kArrows, 11006},
    {-1, CtlKind::Static, "순발력", 1, 110, 22, 8},
    {11007, CtlKind::Edit, "", 23, 108, 26, 12, kNumber},
    {12006, CtlKind::UpDown, "", 42, 108, 7, 12, kArrows, 11007},
    {-1, CtlKind::Static, "사기", 8, 124, 15, 8},
    {11008, CtlKind::Edit, "", 23, 122, 26, 12, kNumber},
    {12007, CtlKind::UpDown, "", 42, 122, 7, 12, kArrows, 11008},
    {1118, CtlKind::PushButton, "Max", 23, 138, 26, 12},

    // 통솔 (11010) sits below 지력 (11011) although its id is lower.
    {-1, CtlKind::Static, "무력", 52, 68, 19, 8},
    {11009, CtlKind::Edit, "", 71, 66, 26, 12, kNumber},
    {12008, CtlKind::UpDown, "", 90, 66, 7, 12, kArrows, 11009},
    {-1, CtlKind::Static, "지력", 52, 83, 19, 8},
    {11011, CtlKind::Edit, "", 71, 81, 26, 12, kNumber},
    {12010, CtlKind::UpDown, "", 90, 81, 7, 12, kArrows, 11011},
    {-1, CtlKind::Static, "통솔", 52, 97, 19, 8},
    {11010, CtlKind::Edit, "", 71, 95, 26, 12, kNumber},
    {12009, CtlKind::UpDown, "", 90, 95, 7, 12, kArrows, 11010},
    {-1, CtlKind::Static, "민첩", 52, 110, 19, 8},
    {11012, CtlKind::Edit, "", 71, 108, 26, 12, kNumber},
    {12011, CtlKind::UpDown, "", 90, 108, 7, 12, kArrows, 11012},
    {-1, CtlKind::Static, "운", 56, 126, 15, 8},
    {11013, CtlKind::Edit, "", 71, 122, 26, 12, kNumber},
    {12012, CtlKind::UpDown, "", 90, 122, 7, 12, kArrows, 11013},
    {1119, CtlKind::PushButton, "Max", 71, 138, 26, 12},

    {-1, CtlKind::Static, "Lv", 177, 58, 12, 8},
    {-1, CtlKind::Static, "Exp", 198, 57, 18, 8},
    {-1, CtlKind::Static, "무기", 108, 68, 19, 8},
    {1029, CtlKind::DropList, "", 128, 66, 47, 94},
    {11014, CtlKind::Edit, "", 175, 67, 21, 12, kNumber},
    {12013, CtlKind::UpDown, "", 189, 67, 7, 12, kArrows, 11014},
    {11016, CtlKind::Edit, "", 197, 67, 21, 12, kNumber},
    {1171, CtlKind::UpDown, "", 211, 67, 7, 12, kArrows, 11016},
    {-1, CtlKind::Static, "갑옷", 108, 83, 19, 8},
    {1030, CtlKind::DropList, "", 128, 81, 47, 78},
    {11015, CtlKind::Edit, "", 175, 81, 21, 12, kNumber},
    {12014, CtlKind::UpDown, "", 189, 81, 7, 12, kArrows, 11015},
    {11017, CtlKind::Edit, "", 197, 81, 21, 12, kNumber},
    {1172, CtlKind::UpDown, "", 211, 81, 7, 12, kArrows, 11017},
    {-1, CtlKind::Static, "보조도구", 98, 99, 30, 8},
    {1031, CtlKind::DropList, "", 128, 97, 56, 96},

    {11031, CtlKind::PushButton, "<이전장수", 116, 133, 47, 19},
    {1003, CtlKind::PushButton, "다음장수>", 164, 133, 47, 19, kStyleDefault},
    {11030, CtlKind::Slider, "", 7, 167, 144, 18},
};

constexpr int kLevelEdit = 11001;
constexpr int kExpEdit = 11000;
constexpr int kHpEdit = 11002;
constexpr int kMpEdit = 11003;
// Edits 11004..11013 hold the characteristics in the record's order.
constexpr int kFirstStatEdit = 11004;
// The slider follows the edits 11001..11015, whose up-downs are id + 999.
constexpr int kFirstSliderEdit = 11001;
constexpr int kLastSliderEdit = 11015;
constexpr int kUpDownOffset = 999;

// One equipment slot: its list, its level and experience edits and the codes
// the list offers; the entry after the items is "없음".
struct EquipmentRow {
    int list;
    int levelEdit;   // 0: no edits
    int expEdit;
    int firstCode;
    int items;
};

constexpr EquipmentRow kEquipment[] = {
    {1029, 11014, 11016, 0, kFirstArmourCode},
    {1030, 11015, 11017, kFirstArmourCode, kFirstAccessoryCode - kFirstArmourCode},
    {1031, 0, 0, kFirstAccessoryCode, kItemCount - kFirstAccessoryCode},
};

// Codes from here on are "없음" in every list; a code below it but outside
// the list's own range shows no entry at all.
constexpr int kNoItemCodes = 88;

// The entry that shows the code in the row's list, -1 for none.
int EntryOfCode(const EquipmentRow& row, int code)
{
    if (code >= kNoItemCodes)
        return row.items;
    if (code >= row.firstCode && code < row.firstCode + row.items)
        return code - row.firstCode;
    return -1;
}

const ItemSlot kNoItem{};

// The bounds and ties of the values are the field table's (model/FieldRules.h),
// which the command-line tool's import and check hold the same fields to.
int Lowest(const CAllowedValues& values)
{
    return static_cast<int>(values.Lowest());
}

int Highest(const CAllowedValues& values)
{
    return static_cast<int>(values.Highest());
}

// Force to luck are stored in units of two points and shown doubled.
int ShownStat(int k, int stored)
{
    return field_rules::IsHalvedOfficerStat(k) ? stored * 2 : stored;
}

int StoredStat(int k, int shown)
{
    return field_rules::IsHalvedOfficerStat(k) ? shown / 2 : shown;
}

int TopOfficerLevel()
{
    return Highest(field_rules::OfficerLevel());
}

// The experience an officer below the top level gathers; at the top level
// the level ties the experience to none.
const CAllowedValues& GatheredExp()
{
    return field_rules::OfficerExp(Lowest(field_rules::OfficerLevel()));
}

struct UpDownRange {
    int id;
    int lower;
    int upper;
};

std::vector<UpDownRange> UpDownRanges()
{
    using namespace field_rules;
    std::vector<UpDownRange> ranges = {
        {kLevelEdit + kUpDownOffset, Lowest(OfficerLevel()), Highest(OfficerLevel())},
        {1120, 1, Highest(GatheredExp())},   // the arrows start at 1; a typed 0 is stored
        {kHpEdit + kUpDownOffset, Lowest(OfficerHp()), Highest(OfficerHp())},
        {kMpEdit + kUpDownOffset, Lowest(OfficerMp()), Highest(OfficerMp())},
    };
    for (int k = 0; k < kOfficerStatCount; ++k)
        ranges.push_back({kFirstStatEdit + k + kUpDownOffset, ShownStat(k, Lowest(OfficerStat(k))),
                          ShownStat(k, Highest(OfficerStat(k)))});
    // The weapon's and the armour's level and experience, for an item of the
    // slot; the experience arrows do not follow the edits' numbering.
    constexpr int kExpUpDowns[] = {1171, 1172};
    for (int s = 0; s < 2; ++s) {
        const CAllowedValues& levels = EquipmentLevel(s, kEquipment[s].firstCode);
        ranges.push_back({kEquipment[s].levelEdit + kUpDownOffset, Lowest(levels), Highest(levels)});
    }
    for (int s = 0; s < 2; ++s) {
        const CAllowedValues& exps = EquipmentExp(s, kEquipment[s].firstCode);
        ranges.push_back({kExpUpDowns[s], Lowest(exps), Highest(exps)});
    }
    return ranges;
}

}   // namespace

COfficerPage::COfficerPage(const CPageContext& /*context*/, QWidget* parent) : QWidget(parent)
{
    BuildFromTemplate(this, kTemplate, kControls);

    m_officerList = FindControl<CDropList>(this, 1027);
    m_unitClassList = FindControl<CDropList>(this, 1028);
    m_weaponList = FindControl<CDropList>(this, 1029);
    m_armourList = FindControl<CDropList>(this, 1030);
    m_accessoryList = FindControl<CDropList>(this, 1031);
    m_slider = FindControl<CNiceSliderCtrl>(this, 11030);

    QStringList names;
    for (int i = 0; i < kOfficerCount; ++i)
        names << QString::fromUtf8(GetOfficerName(i));
    m_officerList->addItems(names);
    names.clear();
    for (int c = 0; c < kUnitClassCount; ++c)
        names << QString::fromUtf8(GetUnitClassName(c));
    m_unitClassList->addItems(names);
    for (const EquipmentRow& row : kEquipment) {
        names.clear();
        for (int code = row.firstCode; code < row.firstCode + row.items; ++code)
            names << QString::fromUtf8(GetItemName(code));
        names << QStringLiteral("없음");
        FindControl<CDropList>(this, row.list)->addItems(names);
    }
    for (CDropList* list : {m_officerList, m_unitClassList, m_weaponList, m_armourList, m_accessoryList})
        list->SetSelection(0);

    for (const UpDownRange& range : UpDownRanges())
        FindControl<CUpDown>(this, range.id)->SetRange(range.lower, range.upper);
    m_slider->setRange(0, 100);
    m_slider->SetPageSize(1);

    connect(m_officerList, &CDropList::userPicked, this, &COfficerPage::OnOfficerPicked);
    connect(FindControl<QPushButton>(this, 11031), &QPushButton::clicked, this, [this] { OnStepOfficer(-1); });
    connect(FindControl<QPushButton>(this, 1003), &QPushButton::clicked, this, [this] { OnStepOfficer(+1); });
    connect(FindControl<QPushButton>(this, 1117), &QPushButton::clicked, this, &COfficerPage::OnMaxHpMp);
    connect(FindControl<QPushButton>(this, 1118), &QPushButton::clicked, this, &COfficerPage::OnMaxLeftColumn);
    connect(FindControl<QPushButton>(this, 1119), &QPushButton::clicked, this, &COfficerPage::OnMaxRightColumn);

    // The binding hears an edit before the edit's own rules do.
    for (int id = kFirstSliderEdit; id <= kLastSliderEdit; ++id)
        connect(Edit(id), &CNumericEdit::notified, this, [this, id] { BindSlider(id); });
    connect(Edit(kLevelEdit), &QLineEdit::textChanged, this, &COfficerPage::OnLevelChanged);
    for (int slot : {kWeapon, kArmour}) {
        connect(EquipmentList(slot), &CDropList::userPicked, this, [this, slot] { OnEquipmentPicked(slot); });
        connect(Edit(kEquipment[slot].levelEdit), &QLineEdit::textChanged, this,
                [this, slot] { ApplyEquipmentLevelRule(slot); });
    }
    connect(m_slider, &CNiceSliderCtrl::scrolled, this, &COfficerPage::OnSliderMoved);
}

CNumericEdit* COfficerPage::Edit(int id) const
{
    return FindControl<CNumericEdit>(this, id);
}

CDropList* COfficerPage::EquipmentList(int slot) const
{
    return slot == kWeapon ? m_weaponList : slot == kArmour ? m_armourList : m_accessoryList;
}

int COfficerPage::ShownItemCode(int slot) const
{
    const EquipmentRow& row = kEquipment[slot];
    const int entry = EquipmentList(slot)->Selection();
    return entry >= 0 && entry < row.items ? row.firstCode + entry : -1;
}

void COfficerPage::ResetToFirstOfficer()
{
    m_officer = 0;
    for (CDropList* list : {m_officerList, m_unitClassList, m_weaponList, m_armourList, m_accessoryList})
        list->SetSelection(0);
    ShowOfficer(0);
}

void COfficerPage::ShowOfficer(int index)
{
    const CSaveFile& file = theSlotFile;
    for (int k = 0; k < kOfficerStatCount; ++k)
        Edit(kFirstStatEdit + k)->SetText(QString::number(ShownStat(k, file.GetOfficerStat(index, k))));
    Edit(kHpEdit)->SetText(QString::number(file.GetOfficerHp(index)));
    Edit(kMpEdit)->SetText(QString::number(file.GetOfficerMp(index)));
    // Each level before its experience: the level rules reset the experience.
    Edit(kLevelEdit)->SetText(QString::number(file.GetOfficerLevel(index)));
    Edit(kExpEdit)->SetText(QString::number(file.GetOfficerExp(index)));

    const std::array<ItemSlot, 3> equipment = file.GetOfficerEquipment(index);
    for (int slot : {kWeapon, kArmour, kAccessory}) {
        EquipmentList(slot)->SetSelection(EntryOfCode(kEquipment[slot], equipment[slot].Code));
        EnableEquipmentEdits(slot);
    }
    for (int slot : {kWeapon, kArmour}) {
        Edit(kEquipment[slot].levelEdit)->SetText(QString::number(equipment[slot].Level));
        Edit(kEquipment[slot].expEdit)->SetText(QString::number(equipment[slot].Exp));
    }
    m_unitClassList->SetSelection(file.GetOfficerUnitClass(index));

    FocusOfficerList();
    BindSlider(kHpEdit);

    CNumericEdit* exp = Edit(kExpEdit);
    if (Edit(kLevelEdit)->Value() >= TopOfficerLevel()) {
        exp->SetText(QStringLiteral("-"));
        exp->setEnabled(false);
    } else {
        exp->setEnabled(true);
    }
}

void COfficerPage::StoreOfficer()
{
    CSaveFile& file = theSlotFile;
    const int i = m_officer;
    for (int k = 0; k < kOfficerStatCount; ++k)
        file.SetOfficerStat(i, k, StoredStat(k, Edit(kFirstStatEdit + k)->Value()));

    // A level past the top is held to it. The experience is held to what an
    // officer below the top gathers, and then the level ties it: none at the
    // top level.
    const int topLevel = TopOfficerLevel();
    int level = Edit(kLevelEdit)->Value();
    int exp = Edit(kExpEdit)->Value();
    if (level >= topLevel) {
        level = topLevel;
        Edit(kLevelEdit)->SetText(QString::number(topLevel));
    }
    const CAllowedValues& gathered = GatheredExp();
    if (exp > Highest(gathered)) {
        exp = Highest(gathered);
        Edit(kExpEdit)->SetText(QString::number(exp));
    } else if (exp < Lowest(gathered)) {
        exp = Lowest(gathered);
        Edit(kExpEdit)->SetText(QString::number(exp));
    }
    if (!field_rules::OfficerExp(level).Contains(exp))
        exp = field_rules::SuggestedOfficerExp(level);

    file.SetOfficerHp(i, Edit(kHpEdit)->Value());
    file.SetOfficerMp(i, Edit(kMpEdit)->Value());
    file.SetOfficerLevel(i, level);
    file.SetOfficerExp(i, exp);

    // A list without a selection shows a code outside its range that the user
    // has not replaced: that slot keeps its bytes.
    for (int slot : {kWeapon, kArmour}) {
        const EquipmentRow& row = kEquipment[slot];
        const int entry = EquipmentList(slot)->Selection();
        if (entry < 0)
            continue;
        if (entry >= row.items) {
            file.SetOfficerEquipment(i, slot, kNoItem.Packed());
            continue;
        }
        const int code = row.firstCode + entry;
        const int itemLevel = Edit(row.levelEdit)->Value() & 0xFF;
        int itemExp = Edit(row.expEdit)->Value() & 0xFF;
        const int maxItemExp = Highest(field_rules::EquipmentExp(slot, code));
        if (itemExp > maxItemExp) {
            itemExp = maxItemExp;
            Edit(row.expEdit)->SetText(QString::number(maxItemExp));
        }
        const ItemSlot item{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(itemLevel),
                            static_cast<std::uint8_t>(itemExp)};
        file.SetOfficerEquipment(i, slot, item.Packed());
    }
    const int accessory = ShownItemCode(kAccessory);
    if (m_accessoryList->Selection() >= 0) {
        ItemSlot item = kNoItem;
        if (accessory >= 0)
            item.Code = static_cast<std::uint8_t>(accessory);
        file.SetOfficerEquipment(i, kAccessory, item.Packed());
    }

    if (m_unitClassList->Selection() >= 0)
        file.SetOfficerUnitClass(i, m_unitClassList->Selection());

    FocusOfficerList();
}

void COfficerPage::OnOfficerPicked(int /*entry*/)
{
    StoreOfficer();
    m_officer = m_officerList->Selection();
    ShowOfficer(m_officer);
    PlaySoundCue(kSelectionCue);
}

void COfficerPage::OnStepOfficer(int direction)
{
    StoreOfficer();
    const int entry = m_officerList->Selection();
    if (direction < 0 && entry > 0)
        m_officerList->SetSelection(entry - 1);
    else if (direction > 0 && entry < kOfficerCount - 1)
        m_officerList->SetSelection(entry + 1);
    m_officer = m_officerList->Selection();
    ShowOfficer(m_officer);
    FocusOfficerList();
    PlaySoundCue(kSelectionCue);
}

void COfficerPage::OnMaxHpMp()
{
    Edit(kHpEdit)->SetText(QString::number(Highest(field_rules::OfficerHp())));
    Edit(kMpEdit)->SetText(QString::number(Highest(field_rules::OfficerMp())));
}

void COfficerPage::OnMaxLeftColumn()
{
    // Attack to morale: the characteristics shown as stored.
    for (int k = 0; k < kOfficerStatCount; ++k)
        if (!field_rules::IsHalvedOfficerStat(k))
            Edit(kFirstStatEdit + k)->SetText(QString::number(Highest(field_rules::OfficerStat(k))));
}

void COfficerPage::OnMaxRightColumn()
{
    // Force to luck: the characteristics shown doubled.
    for (int k = 0; k < kOfficerStatCount; ++k)
        if (field_rules::IsHalvedOfficerStat(k))
            Edit(kFirstStatEdit + k)->SetText(QString::number(ShownStat(k, Highest(field_rules::OfficerStat(k)))));
}

void COfficerPage::OnLevelChanged()
{
    CNumericEdit* exp = Edit(kExpEdit);
    if (Edit(kLevelEdit)->Value() < TopOfficerLevel()) {
        exp->setEnabled(true);
        exp->SetText(QStringLiteral("0"));
    } else {
        // No experience is gathered at the top level; show it as a show does.
        exp->setEnabled(false);
        exp->SetText(QStringLiteral("-"));
    }
}

void COfficerPage::OnEquipmentPicked(int slot)
{
    EnableEquipmentEdits(slot);
    if (ShownItemCode(slot) >= 0) {
        Edit(kEquipment[slot].expEdit)->setEnabled(true);
        ApplyEquipmentLevelRule(slot);
    }
}

void COfficerPage::EnableEquipmentEdits(int slot)
{
    const EquipmentRow& row = kEquipment[slot];
    if (row.levelEdit == 0)
        return;
    // The edits mean something only while the list shows an item; the
    // experience edit's state is then the level rule's.
    const bool item = ShownItemCode(slot) >= 0;
    Edit(row.levelEdit)->setEnabled(item);
    if (!item)
        Edit(row.expEdit)->setEnabled(false);
}

void COfficerPage::ApplyEquipmentLevelRule(int slot)
{
    const int code = ShownItemCode(slot);
    if (code < 0)
        return;
    CNumericEdit* exp = Edit(kEquipment[slot].expEdit);
    if (Edit(kEquipment[slot].levelEdit)->Value() < ItemLevelCap(code)) {
        exp->setEnabled(true);
        exp->SetText(QStringLiteral("0"));
    } else {
        exp->setEnabled(false);
        exp->SetText(QStringLiteral("-"));
    }
}

void COfficerPage::BindSlider(int editId)
{
    const CUpDown* upDown = FindControl<CUpDown>(this, editId + kUpDownOffset);
    // Setting the range or the value by program reports no move, so the
    // binding and the transfer never feed each other.
    m_slider->setRange(upDown->Lower(), upDown->Upper());
    m_slider->setValue(Edit(editId)->Value());
    m_sliderEdit = editId;
}

void COfficerPage::OnSliderMoved()
{
    if (m_sliderEdit != 0)
        Edit(m_sliderEdit)->SetText(QString::number(m_slider->value()));
}

void COfficerPage::FocusOfficerList()
{
    FocusIfShown(m_officerList);
}
