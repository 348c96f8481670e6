// The consumables page and its quantity prompt through the real main window:
// the counts shown as signed bytes, the three buttons, the prompt, and the
// counts a save stores (at most 99).
#include <QLabel>
#include <QToolButton>

#include <array>

#include "model/NameTables.h"
#include "ui/items/ItemsTestSupport.h"
#include "widgets/NumericEdit.h"
#include "widgets/UpDown.h"

namespace {

using namespace items_test;

using ConsumablesPageTest = ItemsTest;

using Counts = std::array<int, 17>;

// Bytes around every edge: 9/10 and 89/90 for the steps of ten, 99/100 for
// the cap, 127/128 for the sign, 200 and 255.
constexpr Counts kBytes = {0, 9, 10, 89, 90, 99, 100, 127, 128, 200, 255, 5, 50, 98, 1, 11, 12};

// Turns expected counts into the list's cell texts in the given order, so a case can write signed
// values such as -56 as plain ints.
QStringList Texts(std::initializer_list<int> values)
{
    QStringList texts;
    for (int value : values)
        texts.append(QString::number(value));
    return texts;
}

// Before each test, this fixture writes the 17 bytes of kBytes into slot 1's consumable field on
// disk and keeps that image in m_start. A test can then build the expected save from it and
// restore the file between cases.
class ConsumablesWithEdges : public ConsumablesPageTest {
public:
    void SetUp() override
    {
        ConsumablesPageTest::SetUp();
        m_start = FixtureBytes(SlotName(1));
        for (int k = 0; k < 17; ++k)
            PutBytes(m_start, kConsumableOffset + k, {kBytes[k]});
        // The file is written before any Open, so the page reads these edge bytes when slot 1 is
        // opened.
        WriteFile(SlotName(1), m_start);
    }

    // Collects the count column (column 1) of every row, top to bottom, to compare with a case's
    // shown texts.
    QStringList CountTexts()
    {
        QStringList texts;
        for (int row = 0; row < ConsumableList()->RowCount(); ++row)
            texts.append(ConsumableList()->Text(row, 1));
        return texts;
    }

    QByteArray m_start;
};

TEST_F(ConsumablesPageTest, ListsTheSeventeenConsumablesWithTheirPictures)
{
    Open(0, 2);
    CReportList* list = ConsumableList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Consumables().property("templateId").toInt(), 133);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("아이템"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("갯수"));
    // Each of the two columns is half the list's contents width less 2, so both must match the
    // same value.
    const int half = list->contentsRect().width() / 2 - 2;
    EXPECT_EQ(list->columnWidth(0), half);
    EXPECT_EQ(list->columnWidth(1), half);
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(200, 200, 255));

    ASSERT_EQ(list->RowCount(), 17);
    const QByteArray file = FixtureBytes(SlotName(0));
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(list->Text(k, 0), QString::fromUtf8(GetConsumableName(k))) << k;
        // The count cell shows the stored byte read as a signed char. Slot 0's byte 200 shows as
        // 200 - 256 = -56, and in the edge fixture 128 shows as -128 and 255 as -1.
        EXPECT_EQ(list->Text(k, 1), QString::number(static_cast<signed char>(file[kConsumableOffset + k]))) << k;
        EXPECT_EQ(list->topLevelItem(k)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                  Icons().m_imgConsumableSmall[k].toImage().convertToFormat(QImage::Format_ARGB32))
            << k;
    }
    EXPECT_EQ(list->Text(3, 1), QStringLiteral("-56")) << "the demo's 200";
    EXPECT_EQ(list->Text(7, 1), QStringLiteral("120"));
}

// The buttons change only the list, silently; the save stores each count's
// byte, 99 for anything from 100 up.
struct ButtonCase {
    const char* what;
    std::vector<int> buttons;
    QStringList shown;
    Counts stored;
};

TEST_F(ConsumablesWithEdges, ButtonsAndSaveKeepEveryCountWithin99)
{
    // Traced on row 9, byte 200: with no button it shows -56 and saves 99. All +10 treats it as
    // 200, so 210 is capped and shown as 99. All -10 gives 190, now shown unsigned, yet it saves
    // as 99. Low counts stop at 0: row 1's 9 reaches 0 after one -10, and row 16's 12 needs two.
    const ButtonCase cases[] = {
        {"no button",
         {},
         Texts({0, 9, 10, 89, 90, 99, 100, 127, -128, -56, -1, 5, 50, 98, 1, 11, 12}),
         {0, 9, 10, 89, 90, 99, 99, 99, 99, 99, 99, 5, 50, 98, 1, 11, 12}},
        {"All +10",
         {1094},
         Texts({10, 19, 20, 99, 99, 99, 99, 99, 99, 99, 99, 15, 60, 99, 11, 21, 22}),
         {10, 19, 20, 99, 99, 99, 99, 99, 99, 99, 99, 15, 60, 99, 11, 21, 22}},
        {"All -10",
         {1172},
         Texts({0, 0, 0, 79, 80, 89, 90, 117, 118, 190, 245, 0, 40, 88, 0, 1, 2}),
         {0, 0, 0, 79, 80, 89, 90, 99, 99, 99, 99, 0, 40, 88, 0, 1, 2}},
        {"All -10 twice",
         {1172, 1172},
         Texts({0, 0, 0, 69, 70, 79, 80, 107, 108, 180, 235, 0, 30, 78, 0, 0, 0}),
         {0, 0, 0, 69, 70, 79, 80, 99, 99, 99, 99, 0, 30, 78, 0, 0, 0}},
        {"All Max",
         {1093},
         Texts({99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}),
         {99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99}},
    };
    // Each case reopens slot 1, so the list is rebuilt from the file that the previous case
    // restored.
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(1, 2);
        // Counting the sounds before the clicks leaves out any sound from opening the slot; only
        // the growth is checked.
        const size_t sounds = m_prompts.Sounds().size();
        for (int id : c.buttons)
            ClickButton(FindControl<QAbstractButton>(&Consumables(), id));
        EXPECT_EQ(CountTexts(), c.shown);
        EXPECT_EQ(m_prompts.Sounds().size(), sounds) << "the buttons are silent";
        // Row 9 in the loaded slot still reads -56 after the clicks, so a button's change reaches
        // the slot only through the save.
        EXPECT_EQ(theSlotFile.GetConsumableCount(9), -56) << "the buttons change only the list";

        Save();
        // Starts from the save of the unchanged edge image and replaces only the 17 consumable
        // bytes, so any other byte the save altered fails the comparison.
        QByteArray expected = SavedUnchanged(m_start);
        for (int k = 0; k < 17; ++k)
            PutBytes(expected, kConsumableOffset + k, {c.stored[k]});
        EXPECT_TRUE(SameBytes(DiskBytes(SlotName(1)), expected));
        EXPECT_EQ(CountTexts(), c.shown) << "the save leaves the list alone";
        // Puts the edge bytes back on disk so the next case opens the same start.
        WriteFile(SlotName(1), m_start);
    }
}

// One click on a row opens the prompt for it; what the prompt ends with.
struct PromptCase {
    const char* what;
    int row;
    std::function<void(QDialog&)> answer;
    QString rowAfter;
    std::vector<int> sounds;
};

TEST_F(ConsumablesWithEdges, AClickOnARowAsksForItsCount)
{
    // Clicks the control with the given id inside the prompt.
    const auto button = [](QDialog& dialog, int id) { ClickButton(FindControl<QAbstractButton>(&dialog, id)); };
    const PromptCase cases[] = {
        {"MAX then 확인",
         1,
         [&](QDialog& d) {
             button(d, 1073);
             button(d, 1008);
         },
         "99",
         {162, 161}},
        {"a typed count",
         2,
         [&](QDialog& d) {
             TypeInto(FindControl<QLineEdit>(&d, 1071), "7");
             button(d, 1008);
         },
         "7",
         {162, 161}},
        {"the up arrow",
         4,
         [&](QDialog& d) {
             QTest::mouseClick(FindControl<CUpDown>(&d, 1072)->UpButton(), Qt::LeftButton);
             button(d, 1008);
         },
         "91",
         {162, 161}},
        {"확인 on a negative count keeps it", 9, [&](QDialog& d) { button(d, 1008); }, "-56", {162, 161}},
        {"닫기",
         3,
         [&](QDialog& d) {
             button(d, 1073);
             button(d, 1078);
         },
         "89",
         {162, 162}},
        {"Escape",
         3,
         [&](QDialog& d) {
             button(d, 1073);
             QTest::keyClick(&d, Qt::Key_Escape);
         },
         "89",
         {162}},
    };
    // All cases share one opened slot. Row 3 is used twice, and the 닫기 case leaves it at 89, so
    // the Escape case also starts from 89.
    Open(1, 2);
    CReportList* list = ConsumableList();
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t sounds = m_prompts.Sounds().size();
        // Queues the case's answer to run on the next modal dialog, which the row click below
        // opens.
        m_prompts.OnNextModal(c.answer);
        ClickRow(list, c.row);
        // The last modal recorded must be 142, the prompt, in every case.
        EXPECT_EQ(m_prompts.Modals().back(), 142);
        EXPECT_EQ(list->Text(c.row, 1), c.rowAfter);
        // Only the sounds added during this case are compared, sliced from the count taken before
        // the click. Escape leaves one sound, where 닫기 leaves two.
        EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + sounds, m_prompts.Sounds().end()), c.sounds);
    }
}

TEST_F(ConsumablesWithEdges, ThePromptShowsTheConsumable)
{
    Open(1, 2);
    struct Shown {
        int row;
        QString edit;
    };
    // Rows 0, 9 and 10 hold 0, 200 and 255. The edit therefore starts with the signed text, even
    // where that is longer than the two digits the edit allows.
    for (const Shown& s : {Shown{0, "0"}, Shown{9, "-56"}, Shown{10, "-1"}}) {
        m_prompts.OnNextModal([&](QDialog& dialog) {
            const QString name = QString::fromUtf8(GetConsumableName(s.row));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("몇개로 정하시겠습니까?"));
            EXPECT_EQ(FindControl<QLabel>(&dialog, 1074)->text(), name + QStringLiteral("을(를) 몇개로 하시겠습니까?"));
            EXPECT_EQ(FindControl<QLabel>(&dialog, 1075)->text(), name);
            auto* edit = FindControl<CNumericEdit>(&dialog, 1071);
            EXPECT_EQ(edit->text(), s.edit) << "the count as shown, beyond the edit's limits";
            EXPECT_TRUE(edit->IsDigitsOnly());
            EXPECT_EQ(edit->MaxChars(), 2);
            EXPECT_EQ(FindControl<QLabel>(&dialog, 1080)->pixmap().toImage(),
                      Icons().m_imgConsumableLarge[s.row].toImage());
            ClickButton(FindControl<QAbstractButton>(&dialog, 1073));
            EXPECT_EQ(edit->text(), QStringLiteral("99"));
            EXPECT_TRUE(FindControl<QWidget>(&dialog, 1008)->hasFocus()) << "MAX moves the focus to 확인";
        });
        ClickRow(ConsumableList(), s.row);
    }
    // Zero pending answers means each of the three row clicks opened a prompt and ran its queued
    // check.
    EXPECT_EQ(m_prompts.PendingModals(), 0);
}

TEST_F(ConsumablesPageTest, EveryQuestionFitsOnItsLine)
{
    Open(0, 2);
    for (int row = 0; row < 17; ++row) {
        // Uses slot 0's list. Each of the 17 names is checked in its own prompt, and the row
        // number is printed with any failure.
        m_prompts.OnNextModal([row](QDialog& dialog) {
            const QLabel* question = FindControl<QLabel>(&dialog, 1074);
            // The question must fit in the label's contents on one line, and the label must end
            // inside the dialog.
            EXPECT_LE(question->fontMetrics().horizontalAdvance(question->text()), question->contentsRect().width())
                << row;
            EXPECT_LE(question->geometry().right(), dialog.rect().right()) << row;
        });
        ClickRow(ConsumableList(), row);
    }
}

TEST_F(ConsumablesPageTest, AClickBelowTheRowsOpensNothing)
{
    Open(0, 2);
    CReportList* list = ConsumableList();
    const QRect last = list->visualItemRect(list->topLevelItem(16));
    const QPoint below(last.center().x(), last.bottom() + 4);
    // Guards the test: without empty space below the last row, there would be nothing below the
    // rows to click.
    ASSERT_TRUE(list->viewport()->rect().contains(below)) << "the list has room below its rows";
    const size_t sounds = m_prompts.Sounds().size();
    ClickRow(list, -1);
    // Modal 137 is the one recorded while Open ran. A click outside the rows adds no prompt and no
    // sound.
    EXPECT_EQ(m_prompts.Modals(), std::vector<int>{137});
    EXPECT_EQ(m_prompts.Sounds().size(), sounds);
}

}   // namespace
