// The editor and the command-line tool hold every edited value to the same
// bounds. For each bound the editor is driven to it the way a player would:
// typing past it where the store clamps, pressing an arrow past it, a Max
// button or the slider's end where a typed value is stored as it is. The
// saved file holds the bound. The tool, on the demo folder's file, imports
// the bound and refuses the next value out with exit code 2.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <ostream>
#include <vector>

#include "model/FieldRules.h"
#include "model/FieldTable.h"
#include "model/GameLimits.h"
#include "ui/items/ItemsTestSupport.h"
#include "ui/officers/OfficerUi.h"

namespace {

using namespace officer_field;
using items_test::ByteAt;
using items_test::Int32At;
using items_test::kConsumableOffset;
using items_test::kMoneyOffset;
using items_test::kShareOffset;
using items_test::kWarehouseOffset;
using items_test::ListedItems;
using items_test::WarehouseOf;

enum Tab { kFirstTab = 0, kWarehouseTab = 1, kConsumablesTab = 2, kOfficerTab = 3, kBattleTab = 4 };

const QString kSlot0 = QStringLiteral("SV00D.E5S");
const QString kSlot1 = QStringLiteral("SV01D.E5S");   // preparing a battle, money below 0

// An ordinary officer of slot 0, away from every bound, with a weapon below
// its level cap.
constexpr int kOfficer = 10;

constexpr int kDeployableUnitsOffset = 65;

// Controls of the pages and of the add dialog.
constexpr int kMoneyEdit = 1083, kShareEdit = 1084;
constexpr int kAddButton = 1006, kAddLevelEdit = 1057, kAddConfirm = 1056;
constexpr int kAllPlus10 = 1094, kAllMinus10 = 1172;
constexpr int kOfficerList = 1027, kSlider = 11030;
constexpr int kLevelEdit = 11001, kExpEdit = 11000, kWeaponLevelEdit = 11014, kWeaponExpEdit = 11016;
constexpr int kMaxHpMp = 1117, kMaxLeftColumn = 1118, kMaxRightColumn = 1119;
constexpr int kDeployableEdit = 1202;

const ItemSlot kSomeWeapon{0, 1, 0};

int OfficerByte(const QByteArray& file, int field)
{
    return ByteAt(file, OfficerOffset(kOfficer, field));
}

QByteArray Json(const QString& key, const QJsonValue& value)
{
    return QJsonDocument(QJsonObject{{key, value}}).toJson(QJsonDocument::Compact);
}

// An import that changes fields of the officer and nothing else.
QByteArray OfficerJson(QJsonObject fields)
{
    fields.insert(QStringLiteral("index"), kOfficer);
    return Json(QStringLiteral("officers"), QJsonArray{fields});
}

// The officer's weapon with one field changed.
QByteArray WeaponJson(const QString& key, int value)
{
    return OfficerJson({{QStringLiteral("weapon"), QJsonObject{{key, value}}}});
}

// The file's warehouse with these items after it.
QByteArray WarehouseJson(const QByteArray& file, const std::vector<ItemSlot>& added)
{
    QJsonArray items;
    std::vector<ItemSlot> all = ListedItems(file);
    all.insert(all.end(), added.begin(), added.end());
    for (const ItemSlot& item : all)
        items.append(QJsonObject{{QStringLiteral("code"), item.Code},
                                 {QStringLiteral("level"), item.Level},
                                 {QStringLiteral("exp"), item.Exp}});
    return Json(QStringLiteral("warehouse"), items);
}

// The officer's characteristics as stored, characteristic k set to value.
QByteArray StatsJson(const QByteArray& file, int k, int value)
{
    QJsonArray stats;
    for (int s = 0; s < kOfficerStatCount; ++s)
        stats.append(s == k ? value : OfficerByte(file, s));
    return OfficerJson({{QStringLiteral("stats"), stats}});
}

// The consumable counts as the file holds them, the first set to value.
QByteArray ConsumablesJson(const QByteArray& file, int value)
{
    QJsonArray counts;
    for (int k = 0; k < kConsumableCount; ++k)
        counts.append(k == 0 ? value : qint8(ByteAt(file, kConsumableOffset + k)));
    return Json(QStringLiteral("consumables"), counts);
}

// A field as a slot file holds it, and an import that sets it to a value
// and leaves the rest of the file as it is.
struct Field {
    std::function<int(const QByteArray& file)> read;
    std::function<QByteArray(const QByteArray& file, int value)> json;
};

const Field kMoney{[](const QByteArray& f) { return Int32At(f, kMoneyOffset); },
                   [](const QByteArray&, int v) { return Json(QStringLiteral("money"), v); }};
const Field kShare{[](const QByteArray& f) { return ByteAt(f, kShareOffset); },
                   [](const QByteArray&, int v) { return Json(QStringLiteral("historicalPercent"), v); }};
const Field kDeployableUnits{[](const QByteArray& f) { return ByteAt(f, kDeployableUnitsOffset); },
                             [](const QByteArray&, int v) { return Json(QStringLiteral("deployableUnits"), v); }};
const Field kFirstConsumable{[](const QByteArray& f) { return int(qint8(ByteAt(f, kConsumableOffset))); },
                             ConsumablesJson};
const Field kWarehouseCount{[](const QByteArray& f) { return int(ListedItems(f).size()); },
                            [](const QByteArray& f, int v) {
                                const std::size_t more = std::size_t(v) - ListedItems(f).size();
                                return WarehouseJson(f, std::vector<ItemSlot>(more, kSomeWeapon));
                            }};
const Field kLastItemLevel{[](const QByteArray& f) { return int(ListedItems(f).back().Level); },
                           [](const QByteArray& f, int v) {
                               return WarehouseJson(f, {{kSomeWeapon.Code, quint8(v), quint8(kNoValue)}});
                           }};
// The experience goes with the level as the level ties it (none at the top).
const Field kOfficerLevel{[](const QByteArray& f) { return OfficerByte(f, kLevel); },
                          [](const QByteArray&, int v) {
                              const int exp = field_rules::SuggestedOfficerExp(v);
                              return OfficerJson({{QStringLiteral("level"), v}, {QStringLiteral("exp"), exp}});
                          }};
const Field kOfficerExp{[](const QByteArray& f) { return OfficerByte(f, kExp); },
                        [](const QByteArray&, int v) {
                            return OfficerJson({{QStringLiteral("exp"), v}});
                        }};
const Field kOfficerHp{[](const QByteArray& f) { return OfficerByte(f, kHp) | OfficerByte(f, kHp + 1) << 8; },
                       [](const QByteArray&, int v) {
                           return OfficerJson({{QStringLiteral("hp"), v}});
                       }};
const Field kOfficerMp{[](const QByteArray& f) { return OfficerByte(f, kMp); },
                       [](const QByteArray&, int v) {
                           return OfficerJson({{QStringLiteral("mp"), v}});
                       }};
const Field kAttackStat{[](const QByteArray& f) { return OfficerByte(f, kAttack); },
                        [](const QByteArray& f, int v) { return StatsJson(f, kAttack, v); }};
const Field kForceStat{[](const QByteArray& f) { return OfficerByte(f, kForce); },
                       [](const QByteArray& f, int v) { return StatsJson(f, kForce, v); }};
const Field kWeaponLevel{[](const QByteArray& f) { return OfficerByte(f, kWeapon + 1); },
                         [](const QByteArray&, int v) { return WeaponJson(QStringLiteral("level"), v); }};
const Field kWeaponExp{[](const QByteArray& f) { return OfficerByte(f, kWeapon + 2); },
                       [](const QByteArray&, int v) { return WeaponJson(QStringLiteral("exp"), v); }};

// What the tool did to a fresh copy of a file of the demo folder.
struct ImportOutcome {
    int exitCode = -1;
    QString errors;
    QByteArray file;   // the copy after the run
};

ImportOutcome ImportIntoFixtureCopy(const QString& name, const QByteArray& json)
{
    ImportOutcome outcome;
    QTemporaryDir dir;
    if (!dir.isValid() || !QFile::copy(QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).filePath(name), dir.filePath(name))) {
        outcome.errors = QStringLiteral("no copy of %1").arg(name);
        return outcome;
    }
    QProcess tool;
    tool.setProgram(QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli"));
    tool.setArguments({QStringLiteral("import"), name, QStringLiteral("-")});
    tool.setWorkingDirectory(dir.path());
    tool.start();
    if (!tool.waitForStarted(10000)) {
        outcome.errors = QStringLiteral("talvenor-cli did not start: build it beside this suite");
        return outcome;
    }
    tool.write(json);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit) {
        tool.kill();
        tool.waitForFinished();
        outcome.errors = QStringLiteral("talvenor-cli did not end normally");
        return outcome;
    }
    outcome.exitCode = tool.exitCode();
    outcome.errors = QString::fromUtf8(tool.readAllStandardError());
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::ReadOnly))
        outcome.file = file.readAll();
    return outcome;
}

class LimitsAgreementTest;

struct LimitCase {
    const char* name;
    int bound;
    int outward;   // +1 for an upper bound, -1 for a lower one
    QString file;
    Field field;
    // Drives the editor to the bound and saves.
    std::function<void(LimitsAgreementTest&)> reach;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class LimitsAgreementTest : public OfficerUiTest, public ::testing::WithParamInterface<LimitCase> {
public:
    using OfficerUiTest::OpenOnTab;
    using OfficerUiTest::PatchOnDisk;
    using OfficerUiTest::Save;

    QWidget* Page() { return Tabs().currentWidget(); }
    CNumericEdit* Edit(int id) { return Control<CNumericEdit>(Page(), id); }

    void Type(int edit, const char* text) { TypeInto(Edit(edit), QString::fromUtf8(text)); }

    void Click(int button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            ClickButton(Control<QAbstractButton>(Page(), button));
    }

    // Arrow keys in an edit whose up-down takes them.
    void Press(int edit, Qt::Key key, int times)
    {
        Edit(edit)->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(Edit(edit), key);
    }

    // Slot 0 on the officer tab, showing the officer.
    void OpenOfficer()
    {
        OpenOnTab(0, kOfficerTab);
        PickEntry(Control<CDropList>(Page(), kOfficerList), kOfficer);
    }

    // A click into the edit binds the officer page's slider to it; End moves
    // the slider to the end of the edit's range.
    void SlideToEnd(int edit)
    {
        QTest::mouseClick(Edit(edit), Qt::LeftButton);
        QTest::keyClick(Control<CNiceSliderCtrl>(Page(), kSlider), Qt::Key_End);
    }

    // The next dialog gets the text typed into its edit (none for nullptr)
    // and a click on its button.
    void AnswerNextDialog(int edit, const char* text, int button)
    {
        m_prompts.OnNextModal([edit, text, button](QDialog& dialog) {
            if (text)
                TypeInto(FindControl<CNumericEdit>(&dialog, edit), QString::fromUtf8(text));
            ClickButton(FindControl<QAbstractButton>(&dialog, button));
        });
    }

    // Slot 0's warehouse full but for its last slot.
    void LeaveOneWarehouseSlot()
    {
        const QByteArray warehouse = WarehouseOf(std::vector<ItemSlot>(kWarehouseSlots - 1, kSomeWeapon));
        BytePatches bytes;
        for (int i = 0; i < warehouse.size(); ++i)
            bytes[kWarehouseOffset + i] = quint8(warehouse[i]);
        PatchOnDisk(kSlot0, bytes);
    }
};

// The bounds are the field table's, which the editor's pages and the tool's
// import both read.
int Lowest(const CAllowedValues& values)
{
    return int(values.Lowest());
}

int Highest(const CAllowedValues& values)
{
    return int(values.Highest());
}

// The experience of an officer below the top level, as the test's officer is.
const CAllowedValues& GatheredExp()
{
    return field_rules::OfficerExp(Lowest(field_rules::OfficerLevel()));
}

const std::vector<LimitCase> kLimits = {
    {"MoneyTypedAbove", Highest(field_rules::Money()), +1, kSlot0, kMoney,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(0, kFirstTab);
         t.Type(kMoneyEdit, "1000000");
         t.Save();
     }},
    // The money edit takes digits only: a debt comes from the file.
    {"MoneyBelowInTheFile", Lowest(field_rules::Money()), -1, kSlot1, kMoney,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(1, kFirstTab);
         t.Save();
     }},
    {"HistoricalShareArrowsUp", Highest(field_rules::HistoricalPercent()), +1, kSlot0, kShare,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(0, kFirstTab);
         t.Press(kShareEdit, Qt::Key_Up, 30);
         t.Save();
     }},
    {"DeployableUnitsArrowsUp", Highest(field_rules::DeployableUnits()), +1, kSlot1, kDeployableUnits,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(1, kBattleTab);
         t.Press(kDeployableEdit, Qt::Key_Up, 20);
         t.Save();
     }},
    {"DeployableUnitsArrowsDown", Lowest(field_rules::DeployableUnits()), -1, kSlot1, kDeployableUnits,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(1, kBattleTab);
         t.Press(kDeployableEdit, Qt::Key_Down, 20);
         t.Save();
     }},
    {"ConsumablesAllPlus10", Highest(field_rules::ConsumableCount()), +1, kSlot0, kFirstConsumable,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(0, kConsumablesTab);
         t.Click(kAllPlus10, 12);
         t.Save();
     }},
    {"ConsumablesAllMinus10", Lowest(field_rules::ConsumableCount()), -1, kSlot0, kFirstConsumable,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(0, kConsumablesTab);
         t.Click(kAllMinus10, 12);
         t.Save();
     }},
    // The first add fills the last slot, the second is refused.
    {"WarehouseAddsPastTheLastSlot", Highest(field_rules::WarehouseItemCount()), +1, kSlot0, kWarehouseCount,
     [](LimitsAgreementTest& t) {
         t.LeaveOneWarehouseSlot();
         t.OpenOnTab(0, kWarehouseTab);
         t.AnswerNextDialog(0, nullptr, kAddConfirm);
         t.Click(kAddButton, 2);
         t.Save();
     }},
    {"AddedItemLevelTypedAbove", Highest(field_rules::WarehouseLevel(kSomeWeapon.Code)), +1, kSlot0, kLastItemLevel,
     [](LimitsAgreementTest& t) {
         t.OpenOnTab(0, kWarehouseTab);
         t.AnswerNextDialog(kAddLevelEdit, "99", kAddConfirm);
         t.Click(kAddButton);
         t.Save();
     }},
    {"OfficerLevelTypedAbove", Highest(field_rules::OfficerLevel()), +1, kSlot0, kOfficerLevel,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Type(kLevelEdit, "60");
         t.Save();
     }},
    {"OfficerExpTypedAbove", Highest(GatheredExp()), +1, kSlot0, kOfficerExp,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Type(kExpEdit, "150");
         t.Save();
     }},
    {"OfficerExpTypedBelow", Lowest(GatheredExp()), -1, kSlot0, kOfficerExp,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Type(kExpEdit, "-5");
         t.Save();
     }},
    {"HpMaxButton", Highest(field_rules::OfficerHp()), +1, kSlot0, kOfficerHp,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Click(kMaxHpMp);
         t.Save();
     }},
    {"MpMaxButton", Highest(field_rules::OfficerMp()), +1, kSlot0, kOfficerMp,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Click(kMaxHpMp);
         t.Save();
     }},
    {"AttackMaxButton", Highest(field_rules::OfficerStat(kAttack)), +1, kSlot0, kAttackStat,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Click(kMaxLeftColumn);
         t.Save();
     }},
    // Shown doubled: the button's 100 is stored as 50.
    {"ForceMaxButton", Highest(field_rules::OfficerStat(kForce)), +1, kSlot0, kForceStat,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Click(kMaxRightColumn);
         t.Save();
     }},
    {"WeaponLevelSliderEnd", Highest(field_rules::EquipmentLevel(0, kSomeWeapon.Code)), +1, kSlot0, kWeaponLevel,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.SlideToEnd(kWeaponLevelEdit);
         t.Save();
     }},
    {"WeaponExpTypedAbove", Highest(field_rules::EquipmentExp(0, kSomeWeapon.Code)), +1, kSlot0, kWeaponExp,
     [](LimitsAgreementTest& t) {
         t.OpenOfficer();
         t.Type(kWeaponExpEdit, "150");
         t.Save();
     }},
};

TEST_P(LimitsAgreementTest, TheEditorStopsWhereTheImportDoes)
{
    const LimitCase& c = GetParam();
    const QByteArray fixture = FixtureBytes(c.file);
    ASSERT_FALSE(fixture.isEmpty());
    // The tool accepts a value the file already holds without looking at it.
    ASSERT_NE(c.field.read(fixture), c.bound);

    const ImportOutcome atBound = ImportIntoFixtureCopy(c.file, c.field.json(fixture, c.bound));
    EXPECT_EQ(atBound.exitCode, 0) << atBound.errors.toStdString();
    ASSERT_EQ(atBound.file.size(), fixture.size()) << atBound.errors.toStdString();
    EXPECT_EQ(c.field.read(atBound.file), c.bound);

    const ImportOutcome beyond = ImportIntoFixtureCopy(c.file, c.field.json(fixture, c.bound + c.outward));
    EXPECT_EQ(beyond.exitCode, 2) << beyond.errors.toStdString();
    EXPECT_TRUE(beyond.file == fixture) << "a refused import writes nothing";

    c.reach(*this);
    const QByteArray saved = DiskBytes(c.file);
    ASSERT_EQ(saved.size(), fixture.size());
    EXPECT_EQ(c.field.read(saved), c.bound);
}

INSTANTIATE_TEST_SUITE_P(Bounds, LimitsAgreementTest, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}   // namespace
