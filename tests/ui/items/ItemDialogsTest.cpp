// The add-item and modify-item dialogs, run from the warehouse page as a user
// runs them: what each shows after each step, the row it hands back, the
// choice it carries into its next run, and its sound cues.
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <optional>

#include "items/ModifyItemDlg.h"
#include "model/NameTables.h"
#include "ui/items/ItemsTestSupport.h"
#include "widgets/NumericEdit.h"
#include "widgets/UpDown.h"

namespace {

using namespace items_test;

enum class Act { Pick, Level, Exp, Max, LevelUp, LevelDown, Accept, Close, Escape };

struct Step {
    Act act;
    int item = 0;            // Pick
    const char* text = "";   // Level, Exp: typed
};

// What the dialog shows: the item chosen (and its picture), the level and
// experience texts and which controls are open.
struct Shown {
    int item;
    const char* level;
    bool levelOn;
    const char* exp;
    bool expOn;
    bool maxOn;
};

struct DialogRun {
    std::optional<Shown> atOpen;
    std::vector<Step> steps;   // the last one ends the dialog
    Shown beforeEnd;           // after every step but the last
    QStringList row;           // the row it leaves ({}: none added or changed)
    std::vector<int> sounds;   // from the click that opens it to its end
};

struct DialogCase {
    const char* what;
    int modifyRow;   // -1: the add dialog from "추가"; else a double-click on this row
    std::vector<DialogRun> runs;
    int lastAddCode = -1;   // after the runs, when the case is about it
    int lastAddLevel = -1;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.what;
}

// The ids of one dialog's controls.
struct DialogIds {
    int templateId, icon, items, level, max, levelUpDown, exp, accept, close;
};
constexpr DialogIds kAddIds{139, 1078, 1055, 1057, 1059, 1065, 1121, 1056, 1066};
constexpr DialogIds kModifyIds{140, 1079, 1060, 1061, 1062, 1064, 1122, 1063, 1002};

const Step kAccept{Act::Accept};
const Step kClose{Act::Close};
const Step kEscape{Act::Escape};
const Step kMax{Act::Max};
Step Pick(int item)
{
    return {Act::Pick, item};
}
Step Level(const char* text)
{
    return {Act::Level, 0, text};
}
Step Exp(const char* text)
{
    return {Act::Exp, 0, text};
}

// The seven rows of slot 0 in these tests: 0 철갑옷 2 50, 1 옥새 - -,
// 2 철 곤봉 3 MAX, 3 "철보검 " 1 0, 4 철궁 3 MAX, 5 가죽방패 - -, 6 철투석기 2 10.
const DialogCase kCases[] = {
    // ---- add ----
    {"add opens on the first item with level 1 and takes the typed experience",
     -1,
     {{Shown{0, "1", true, "0", true, true},
       {Exp("42"), kAccept},
       {0, "1", true, "42", true, true},
       {"단검", "1", "42"},
       {162, 161}}},
     0,
     1},
    {"add: a weapon picked proposes its cap; a lower level opens the experience at 0",
     -1,
     {{std::nullopt,
       {Pick(5), Level("2"), Exp("7"), kAccept},
       {5, "2", true, "7", true, true},
       {"강창", "2", "7"},
       {162, 159, 161}}},
     5,
     2},
    {"add: a weapon at its cap gathers no experience",
     -1,
     {{std::nullopt, {Pick(5), kAccept}, {5, "3", true, "-", false, true}, {"강창", "3", "MAX"}, {162, 159, 161}}}},
    {"add: a treasure weapon proposes level 9",
     -1,
     {{std::nullopt,
       {Pick(25), kAccept},
       {25, "9", true, "-", false, true},
       {"청룡언월도", "9", "MAX"},
       {162, 159, 161}}}},
    {"add: MAX gives level 28 with experience 0, not MAX",
     -1,
     {{std::nullopt,
       {Pick(25), kMax, kAccept},
       {25, "28", true, "0", false, true},
       {"청룡언월도", "28", "0"},
       {162, 159, 162, 161}}},
     25,
     28},
    {"add: a typed level above 28 becomes 28",
     -1,
     {{std::nullopt, {Level("45"), kAccept}, {0, "45", true, "-", false, true}, {"단검", "28", "MAX"}, {162, 161}}},
     0,
     28},
    {"add: a typed level 0 is kept, with experience",
     -1,
     {{std::nullopt,
       {Level("0"), Exp("5"), kAccept},
       {0, "0", true, "5", true, true},
       {"단검", "0", "5"},
       {162, 161}}}},
    {"add: experience text that is no number reads up to its first non-digit",
     -1,
     {{std::nullopt, {Exp("7x"), kAccept}, {0, "1", true, "7x", true, true}, {"단검", "1", "7"}, {162, 161}}}},
    {"add: the level up-down wraps at both ends and the rule follows",
     -1,
     {{std::nullopt,
       {Level("28"), {Act::LevelUp}, {Act::LevelDown}, {Act::LevelDown}, kAccept},
       {0, "27", true, "-", false, true},
       {"단검", "27", "MAX"},
       {162, 161}}}},
    {"add: an item without level hands back 255 for both and remembers 255",
     -1,
     {{std::nullopt, {Pick(82), kAccept}, {82, "-", false, "-", false, false}, {"옥새", "-", "-"}, {162, 159, 161}}},
     82,
     255},
    {"add: the next run opens on the item and level of the last, a later pick survives 닫기",
     -1,
     {{std::nullopt, {Pick(82), kAccept}, {82, "-", false, "-", false, false}, {"옥새", "-", "-"}, {162, 159, 161}},
      {Shown{82, "-", false, "-", false, false},
       {Pick(0), kClose},
       {0, "3", true, "-", false, true},
       {},
       {162, 159, 162}},
      // Level 255 from the item without level: shown as set, beyond the edit's two characters.
      {Shown{0, "255", true, "-", false, true},
       {kAccept},
       {0, "255", true, "-", false, true},
       {"단검", "28", "MAX"},
       {162, 161}}},
     0,
     28},
    {"add: Escape closes silently and the pick is still remembered",
     -1,
     {{std::nullopt, {Pick(30), kEscape}, {30, "9", true, "-", false, true}, {}, {162, 159}},
      {Shown{30, "1", true, "0", true, true},
       {kAccept},
       {30, "1", true, "0", true, true},
       {"유성추", "1", "0"},
       {162, 161}}},
     30,
     1},

    // ---- modify ----
    {"modify opens on the row's item and values and keeps the typed experience",
     0,
     {{Shown{40, "2", true, "50", true, true},
       {Exp("60"), kAccept},
       {40, "2", true, "60", true, true},
       {"철갑옷", "2", "60"},
       {162, 161}}}},
    {"modify: a row at its cap shows a closed 0 and keeps MAX",
     2,
     {{Shown{11, "3", true, "0", false, true},
       {kAccept},
       {11, "3", true, "0", false, true},
       {"철 곤봉", "3", "MAX"},
       {162, 161}}}},
    {"modify: a name with its trailing blank finds its own item",
     3,
     {{Shown{20, "1", true, "0", true, true},
       {Level("2"), kAccept},
       {20, "2", true, "0", true, true},
       {"철보검 ", "2", "0"},
       {162, 161}}}},
    {"modify: MAX gives level 28 and experience MAX",
     0,
     {{std::nullopt, {kMax, kAccept}, {40, "28", true, "-", false, true}, {"철갑옷", "28", "MAX"}, {162, 162, 161}}}},
    {"modify: a typed level above 28 is kept as typed",
     0,
     {{std::nullopt, {Level("45"), kAccept}, {40, "45", true, "-", false, true}, {"철갑옷", "45", "MAX"}, {162, 161}}}},
    {"modify: picking a weapon shows its cap with a closed 0",
     0,
     {{std::nullopt,
       {Pick(21), kAccept},
       {21, "9", true, "0", false, true},
       {"자웅일대검", "9", "MAX"},
       {162, 159, 161}}}},
    {"modify: switching to an item without level hands back dashes",
     0,
     {{std::nullopt, {Pick(82), kAccept}, {82, "-", false, "-", false, false}, {"옥새", "-", "-"}, {162, 159, 161}}}},
    {"modify: a row without level opens closed; a weapon picked opens the level",
     1,
     {{Shown{82, "-", false, "-", false, false},
       {Pick(0), Level("1"), Exp("5"), kAccept},
       {0, "1", true, "5", true, true},
       {"단검", "1", "5"},
       {162, 159, 161}}}},
    {"modify: the level up-down wraps from 1 to 28",
     3,
     {{std::nullopt,
       {{Act::LevelDown}, kAccept},
       {20, "28", true, "-", false, true},
       {"철보검 ", "28", "MAX"},
       {162, 161}}}},
    {"modify: 닫기 leaves the row as it was",
     3,
     {{std::nullopt, {Pick(5), kClose}, {5, "3", true, "0", false, true}, {}, {162, 159, 162}}}},
    {"modify: Escape leaves the row as it was, silently",
     6,
     {{std::nullopt, {Level("1"), kEscape}, {14, "1", true, "0", true, true}, {}, {162}}}},
};

class ItemDialogRules : public ItemsTest, public ::testing::WithParamInterface<DialogCase> {};

// Everything the dialog shows, as one comparable text.
std::string Describe(const QDialog& dialog, const DialogIds& ids, const CIconLists& icons)
{
    const auto* items = FindControl<QComboBox>(&dialog, ids.items);
    const auto* level = FindControl<CNumericEdit>(&dialog, ids.level);
    const auto* exp = FindControl<CNumericEdit>(&dialog, ids.exp);
    const auto* max = FindControl<QAbstractButton>(&dialog, ids.max);
    const auto* icon = FindControl<QLabel>(&dialog, ids.icon);
    const int item = items->currentIndex();
    const bool pictured = item >= 0 && item < icons.m_imgItemLarge.size()
                          && icon->pixmap().toImage() == icons.m_imgItemLarge[item].toImage();
    return QStringLiteral("item %1%2, level \"%3\" %4, exp \"%5\" %6, MAX %7")
        .arg(item)
        .arg(pictured ? QString() : QStringLiteral(" (wrong picture)"))
        .arg(level->text(), level->isEnabled() ? "on" : "off", exp->text(), exp->isEnabled() ? "on" : "off",
             max->isEnabled() ? "on" : "off")
        .toStdString();
}

std::string Describe(const Shown& shown)
{
    return QStringLiteral("item %1, level \"%2\" %3, exp \"%4\" %5, MAX %6")
        .arg(shown.item)
        .arg(QString::fromUtf8(shown.level), shown.levelOn ? "on" : "off", QString::fromUtf8(shown.exp),
             shown.expOn ? "on" : "off", shown.maxOn ? "on" : "off")
        .toStdString();
}

void Perform(QDialog& dialog, const DialogIds& ids, const Step& step)
{
    switch (step.act) {
    case Act::Pick:
        PickEntry(FindControl<QComboBox>(&dialog, ids.items), step.item);
        break;
    case Act::Level:
        TypeInto(FindControl<QLineEdit>(&dialog, ids.level), QString::fromUtf8(step.text));
        break;
    case Act::Exp:
        TypeInto(FindControl<QLineEdit>(&dialog, ids.exp), QString::fromUtf8(step.text));
        break;
    case Act::Max:
        ClickButton(FindControl<QAbstractButton>(&dialog, ids.max));
        break;
    case Act::LevelUp:
        QTest::mouseClick(FindControl<CUpDown>(&dialog, ids.levelUpDown)->UpButton(), Qt::LeftButton);
        break;
    case Act::LevelDown:
        QTest::mouseClick(FindControl<CUpDown>(&dialog, ids.levelUpDown)->DownButton(), Qt::LeftButton);
        break;
    case Act::Accept:
        ClickButton(FindControl<QAbstractButton>(&dialog, ids.accept));
        break;
    case Act::Close:
        ClickButton(FindControl<QAbstractButton>(&dialog, ids.close));
        break;
    case Act::Escape:
        QTest::keyClick(&dialog, Qt::Key_Escape);
        break;
    }
}

TEST_P(ItemDialogRules, ShowsAndHandsBack)
{
    const DialogCase& c = GetParam();
    PlantSevenItemsInSlot0();
    Open(0, 1);
    CReportList* list = WarehouseList();
    const DialogIds& ids = c.modifyRow < 0 ? kAddIds : kModifyIds;

    for (size_t r = 0; r < c.runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        const DialogRun& run = c.runs[r];
        const QList<QStringList> before = RowsOf(list);
        const size_t soundsBefore = m_prompts.Sounds().size();
        bool ran = false;
        m_prompts.OnNextModal([&](QDialog& dialog) {
            ran = true;
            EXPECT_EQ(dialog.property("templateId").toInt(), ids.templateId);
            if (run.atOpen) {
                EXPECT_EQ(Describe(dialog, ids, Icons()), Describe(*run.atOpen)) << "at opening";
            }
            for (size_t s = 0; s + 1 < run.steps.size(); ++s)
                Perform(dialog, ids, run.steps[s]);
            EXPECT_EQ(Describe(dialog, ids, Icons()), Describe(run.beforeEnd)) << "before the last step";
            Perform(dialog, ids, run.steps.back());
            EXPECT_FALSE(dialog.isVisible()) << "the last step ends the dialog";
        });
        if (c.modifyRow < 0)
            ClickButton(FindControl<QAbstractButton>(&Warehouse(), 1006));
        else
            DoubleClickRow(list, c.modifyRow);
        ASSERT_TRUE(ran);

        QList<QStringList> expected = before;
        if (!run.row.isEmpty()) {
            if (c.modifyRow < 0)
                expected.append(run.row);
            else
                expected[c.modifyRow] = run.row;
        }
        EXPECT_EQ(RowsOf(list), expected);
        if (c.modifyRow >= 0 && !run.row.isEmpty()) {
            EXPECT_FALSE(list->SelectedRows().contains(c.modifyRow)) << "the changed row is not selected";
        }
        EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + soundsBefore, m_prompts.Sounds().end()), run.sounds);
    }
    if (c.lastAddCode >= 0) {
        EXPECT_EQ(LastAddCode, c.lastAddCode);
    }
    if (c.lastAddLevel >= 0) {
        EXPECT_EQ(LastAddLevel, c.lastAddLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Warehouse, ItemDialogRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             return (info.param.modifyRow < 0 ? "Add" : "Modify") + std::to_string(info.index);
                         });

using ItemDialogTest = ItemsTest;

TEST_F(ItemDialogTest, TheDialogsAreBuiltFromTheirTemplates)
{
    Open(0, 1);
    struct Expected {
        const DialogIds& ids;
        const char* title;
        int expUpDown;
    };
    for (const Expected& e : {Expected{kAddIds, "새 아이템 추가", 1067}, Expected{kModifyIds, "아이템 수정", 1123}}) {
        m_prompts.OnNextModal([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(e.title));
            EXPECT_EQ(dialog.size(), DluToPixels(139, e.ids.templateId == 139 ? 83 : 85));
            auto* items = FindControl<QComboBox>(&dialog, e.ids.items);
            ASSERT_EQ(items->count(), kItemCount);
            for (int code = 0; code < kItemCount; ++code)
                EXPECT_EQ(items->itemText(code), QString::fromUtf8(GetItemName(code))) << code;
            auto* levelUpDown = FindControl<CUpDown>(&dialog, e.ids.levelUpDown);
            auto* expUpDown = FindControl<CUpDown>(&dialog, e.expUpDown);
            EXPECT_EQ(levelUpDown->Buddy(), FindControl<CNumericEdit>(&dialog, e.ids.level));
            EXPECT_EQ((std::pair{levelUpDown->Lower(), levelUpDown->Upper()}), (std::pair{1, 28}));
            EXPECT_EQ(expUpDown->Buddy(), FindControl<CNumericEdit>(&dialog, e.ids.exp));
            EXPECT_EQ((std::pair{expUpDown->Lower(), expUpDown->Upper()}), (std::pair{0, 99}));
            EXPECT_TRUE(levelUpDown->Wrap());
            EXPECT_TRUE(FindControl<CNumericEdit>(&dialog, e.ids.level)->IsDigitsOnly());
            EXPECT_FALSE(FindControl<CNumericEdit>(&dialog, e.ids.exp)->IsDigitsOnly());
            EXPECT_EQ(FindControl<CNumericEdit>(&dialog, e.ids.level)->MaxChars(), 2);
            EXPECT_EQ(FindControl<CNumericEdit>(&dialog, e.ids.exp)->MaxChars(), 2);
            EXPECT_TRUE(FindControl<QPushButton>(&dialog, e.ids.accept)->isDefault());
        });
        if (e.ids.templateId == 139)
            ClickButton(FindControl<QAbstractButton>(&Warehouse(), 1006));
        else
            DoubleClickRow(WarehouseList(), 0);
    }
    EXPECT_EQ(m_prompts.PendingModals(), 0);
}

TEST_F(ItemDialogTest, EnterPressesTheDefaultButton)
{
    Open(0, 1);
    const int rows = WarehouseList()->RowCount();
    m_prompts.OnNextModal([](QDialog& dialog) {
        TypeInto(FindControl<QLineEdit>(&dialog, 1057), QStringLiteral("2"));
        QTest::keyClick(FindControl<QLineEdit>(&dialog, 1057), Qt::Key_Return);
    });
    ClickButton(FindControl<QAbstractButton>(&Warehouse(), 1006));
    ASSERT_EQ(WarehouseList()->RowCount(), rows + 1);
    EXPECT_EQ(RowOf(WarehouseList(), rows), (QStringList{"단검", "2", "0"}));

    m_prompts.OnNextModal([](QDialog& dialog) {
        TypeInto(FindControl<QLineEdit>(&dialog, 1061), QStringLiteral("1"));
        QTest::keyClick(FindControl<QLineEdit>(&dialog, 1061), Qt::Key_Return);
    });
    DoubleClickRow(WarehouseList(), 0);
    EXPECT_EQ(RowOf(WarehouseList(), 0), (QStringList{"단검", "1", "0"}));
}

TEST_F(ItemDialogTest, ModifyStartsOnTheFirstItemWhenTheNameMatchesNone)
{
    // The list never holds such a name, but the dialog must not start on an
    // unset item if it ever did.
    CModifyItemDlg dialog(Icons(), QStringLiteral("없는아이템"), QStringLiteral("2"), QStringLiteral("11"));
    ASSERT_TRUE(ShowAndActivate(&dialog));
    EXPECT_EQ(dialog.m_nInitialCode, 0);
    EXPECT_EQ(dialog.m_nCode, 0);
    EXPECT_EQ(Describe(dialog, kModifyIds, Icons()), Describe(Shown{0, "2", true, "11", true, true}));
    ClickButton(FindControl<QAbstractButton>(&dialog, 1063));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetResult(), (ItemSlot{0, 2, 11}));
}

}   // namespace
