// The treasure catalogue opened from the first page: what it shows from the
// common file, and that "확인" followed by File > Save changes exactly the 50
// treasure flags and the 3 ending flags of SVCMN.E5S.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "model/CommonFile.h"
#include "model/NameTables.h"
#include "ui/items/ItemsTestSupport.h"

namespace {

using namespace items_test;

// The common file the catalogue reads and Save writes; the tests index its bytes as 0..2 for the
// three endings and 3 + code for the treasure flag of each item code.
const QString kCommon = QStringLiteral("SVCMN.E5S");

// The 50 treasure codes in catalogue order.
std::vector<int> TreasureCodes()
{
    // Walks codes 0..kItemCount-1 upward and keeps those IsTreasure accepts, so row r of the
    // catalogue is expected to show codes[r]; the count of 50 is asserted by the tests, not
    // checked here.
    std::vector<int> codes;
    for (int code = 0; code < kItemCount; ++code) {
        if (IsTreasure(code))
            codes.push_back(code);
    }
    return codes;
}

// Fixture helpers that open the catalogue as a modal dialog, click in its list, and read back its
// check boxes and ending buttons.
class TreasureCatalogTest : public ItemsTest {
public:
    // Runs the catalogue from the first page's button with the answer.
    void RunCatalogue(const std::function<void(QDialog&, CReportList*)>& answer)
    {
        // The answer is queued with OnNextModal before the click because the dialog runs its own
        // loop and the click returns only after it closes, so the answer must close it; ran stays
        // false when no modal opened, which fails the ASSERT.
        bool ran = false;
        m_prompts.OnNextModal([&](QDialog& dialog) {
            ran = true;
            answer(dialog, FindControl<CReportList>(&dialog, 1184));
        });
        ClickButton(FindControl<QAbstractButton>(&First(), 1182));
        ASSERT_TRUE(ran);
    }

    // A click on the row's check box.
    static void ClickCheckBox(CReportList* list, int row)
    {
        // The click point follows the style's metrics instead of fixed pixels: with a margin
        // metric of 1 and an indicator width of 13 it lands at left + 2 + 6, the middle of the
        // box.
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + margin + box / 2, cell.center().y()));
    }

    // A click on the row's number, which selects the row and makes its check
    // box the one Space toggles.
    static void ClickNumber(CReportList* list, int row)
    {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        // Four pixels in from the right edge of column 0 keeps the click away from the check box
        // at the left, so the row is selected without being toggled.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 4, cell.center().y()));
    }

    static QAbstractButton* Button(QDialog& dialog, int id) { return FindControl<QAbstractButton>(&dialog, id); }

    // Check states in row order, used to compare one opening of the catalogue with the next.
    static QList<bool> Checks(CReportList* list)
    {
        QList<bool> checks;
        for (int row = 0; row < list->RowCount(); ++row)
            checks.append(list->IsChecked(row));
        return checks;
    }
    // The three ending buttons, in the order the store test expects them at bytes 0, 1 and 2.
    static QList<bool> Endings(QDialog& dialog)
    {
        return {Button(dialog, 1191)->isChecked(), Button(dialog, 1192)->isChecked(),
                Button(dialog, 1193)->isChecked()};
    }
};

TEST_F(TreasureCatalogTest, ShowsTheFiftyTreasuresAndTheEndingsFromTheCommonFile)
{
    Open(0, 0);
    const QByteArray common = FixtureBytes(kCommon);
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        EXPECT_EQ(dialog.property("templateId").toInt(), 169);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("보물도감편집"));
        EXPECT_EQ(dialog.size(), DluToPixels(167, 213));
        EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("NO."));
        EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("아이템"));
        // At least the template's 50 pixels for the number, more where the
        // check box and the picture need it; the names within the list.
        const QList<int> widths{list->columnWidth(0), list->columnWidth(1)};
        EXPECT_GE(widths[0], 50);
        EXPECT_LE(widths[0] + widths[1], list->viewport()->width());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // Fitting the columns to content after the dialog's own sizing: a column that grew would
        // mean some number or name was clipped. The dialog is closed with 8 afterwards, so this
        // resizing is never stored.
        list->resizeColumnToContents(0);
        list->resizeColumnToContents(1);
        EXPECT_LE(list->columnWidth(0), widths[0]) << "every number shows in full";
        EXPECT_LE(list->columnWidth(1), widths[1]) << "every name shows in full";
        EXPECT_EQ(list->palette().color(QPalette::Base), QColor(200, 200, 255));
        // Button 8 is the default, so Return in the list closes the dialog, as the closing test
        // relies on.
        EXPECT_TRUE(FindControl<QPushButton>(&dialog, 8)->isDefault());

        const std::vector<int> codes = TreasureCodes();
        ASSERT_EQ(list->RowCount(), 50);
        for (int row = 0; row < 50; ++row) {
            const int code = codes[row];
            EXPECT_EQ(list->Text(row, 0), QString::number(row + 1));
            EXPECT_EQ(list->Text(row, 1), QString::fromUtf8(GetItemName(code)));
            // Any nonzero flag byte counts as found, not only 1.
            EXPECT_EQ(list->IsChecked(row), ByteAt(common, 3 + code) != 0) << "code " << code;
            EXPECT_EQ(list->topLevelItem(row)->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
                      Icons().m_imgItemSmall[code].toImage().convertToFormat(QImage::Format_ARGB32))
                << "code " << code;
        }
        EXPECT_EQ(list->Text(0, 1), QStringLiteral("자웅일대검"));
        EXPECT_EQ(list->Text(49, 1), QStringLiteral("백호보옥"));
        EXPECT_TRUE(list->IsChecked(4)) << "code 25 with flag byte 2 shows as found";
        // In the fixture only the first ending flag is set.
        EXPECT_EQ(Endings(dialog), (QList<bool>{true, false, false}));
        // Button 8 closes without storing anything.
        ClickButton(Button(dialog, 8));
    });
}

TEST_F(TreasureCatalogTest, AFreshCommonFileShowsEveryBoxClearAndStoresOneClick)
{
    // A player who has found nothing yet: flags 0..89 all clear. Every row
    // still needs a box to click, and only the clicked flag may change.
    QByteArray fresh = FixtureBytes(kCommon);
    // Zeroing bytes 0..89 clears the three ending bytes and the flag bytes of codes 0 to 86.
    fresh.replace(0, 90, QByteArray(90, '\0'));
    WriteFile(kCommon, fresh);
    Open(0, 0);
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        ASSERT_EQ(list->RowCount(), 50);
        for (int row = 0; row < 50; ++row) {
            EXPECT_EQ(list->Text(row, 0), QString::number(row + 1));
            // The box must exist even when unchecked, or the click below would have nothing to
            // toggle.
            EXPECT_TRUE(list->topLevelItem(row)->flags() & Qt::ItemIsUserCheckable) << row;
            EXPECT_EQ(list->topLevelItem(row)->data(0, Qt::CheckStateRole), QVariant(Qt::Unchecked)) << row;
        }
        EXPECT_EQ(Endings(dialog), (QList<bool>{false, false, false}));
        // One box click, then 1187 stores it; only the flag of the first treasure code may change,
        // from 0 to 1.
        ClickCheckBox(list, 0);
        ClickButton(Button(dialog, 1187));
    });
    Save();
    QByteArray expected = fresh;
    PutBytes(expected, 3 + TreasureCodes().front(), {1});
    EXPECT_TRUE(SameBytes(DiskBytes(kCommon), expected));
}

// What the user does in the catalogue, and the flags File > Save then
// writes: bytes 0..2 and 3 + c for the 50 treasure codes; every other byte
// of the common file stays as it was.
struct StoreCase {
    const char* what;
    std::function<void(QDialog&, CReportList*)> answer;
    // Gets the catalogue row and whether the fixture byte was nonzero, and returns the flag
    // expected on disk after Save.
    std::function<bool(int row, bool wasFound)> found;   // by catalogue row
    // The values expected at bytes 0, 1 and 2.
    std::array<int, 3> endings;
};

TEST_F(TreasureCatalogTest, ConfirmAndSaveWriteOnlyTheTreasureAndEndingFlags)
{
    // 1187 stores the catalogue's state in every case.
    const auto confirm = [](QDialog& d) { ClickButton(Button(d, 1187)); };
    const StoreCase cases[] = {
        {"confirmed unchanged: a flag of 2 is written as 1",
         [&](QDialog& d, CReportList*) { confirm(d); },
         [](int, bool was) { return was; },
         {1, 0, 0}},
        {"도감완성",
         [&](QDialog& d, CReportList*) {
             // 1189 checks every row, as the case's all-true expectation shows.
             ClickButton(Button(d, 1189));
             confirm(d);
         },
         [](int, bool) { return true; },
         {1, 0, 0}},
        {"초기화",
         [&](QDialog& d, CReportList*) {
             // 1188 clears every row.
             ClickButton(Button(d, 1188));
             confirm(d);
         },
         [](int, bool) { return false; },
         {1, 0, 0}},
        {"a row toggled by its box, one by the keyboard, the endings changed",
         [&](QDialog& d, CReportList* list) {
             ClickCheckBox(list, 0);
             // Selecting row 2 by its number hands its box to Space, while row 0 is toggled by its
             // own box; both flip against the fixture.
             ClickNumber(list, 2);
             QTest::keyClick(list, Qt::Key_Space);
             // 1191 and 1193 each flip their ending, turning the fixture's {1, 0, 0} into {0, 0,
             // 1}.
             ClickButton(Button(d, 1191));
             ClickButton(Button(d, 1193));
             confirm(d);
         },
         [](int row, bool was) { return row == 0 || row == 2 ? !was : was; },
         {0, 0, 1}},
    };
    const QByteArray start = FixtureBytes(kCommon);
    const std::vector<int> codes = TreasureCodes();
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        Open(0, 0);
        // Sound count taken before the catalogue opens, so only sounds made inside it are
        // compared.
        const size_t sounds = m_prompts.Sounds().size();
        RunCatalogue(c.answer);
        EXPECT_EQ(m_prompts.Sounds().size(), sounds) << "no sound";
        // Confirming changes only the state in memory; the file still matches the fixture until
        // Save.
        EXPECT_EQ(DiskBytes(kCommon), start) << "nothing reaches the disk before Save";
        Save();
        QByteArray expected = start;
        PutBytes(expected, 0, {c.endings[0], c.endings[1], c.endings[2]});
        for (int row = 0; row < 50; ++row)
            PutBytes(expected, 3 + codes[row], {c.found(row, ByteAt(start, 3 + codes[row]) != 0) ? 1 : 0});
        EXPECT_TRUE(SameBytes(DiskBytes(kCommon), expected));
        // The slot file is saved exactly as a save without edits would leave it.
        EXPECT_TRUE(SameBytes(DiskBytes(SlotName(0)), SavedUnchanged(FixtureBytes(SlotName(0)))));
        // Restoring the fixture lets each case start from the same bytes it is compared against.
        WriteFile(kCommon, start);
    }
}

TEST_F(TreasureCatalogTest, ClosingWritesNothingAndEachOpeningRereadsTheFile)
{
    Open(0, 0);
    const std::vector<int> codes = TreasureCodes();
    QList<bool> before;
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        // The state read from disk, against which each later opening is compared.
        before = Checks(list);
        // Changes made only to be dropped by the close below.
        ClickButton(Button(dialog, 1189));
        ClickButton(Button(dialog, 1192));
        const size_t sounds = m_prompts.Sounds().size();
        ClickButton(Button(dialog, 8));   // 닫기
        // After 닫기 exactly one new sound is allowed, 162.
        EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + sounds, m_prompts.Sounds().end()),
                  std::vector<int>{162});
    });
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        EXPECT_EQ(Checks(list), before) << "닫기 kept the old state";
        EXPECT_EQ(Endings(dialog), (QList<bool>{true, false, false}));
        ClickButton(Button(dialog, 1189));
        const size_t sounds = m_prompts.Sounds().size();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(m_prompts.Sounds().size(), sounds) << "Escape is silent";
    });
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        EXPECT_EQ(Checks(list), before) << "Escape kept the old state";
        ClickButton(Button(dialog, 1189));
        // Clicking a number gives the list the focus, so Return reaches the dialog's default
        // button.
        ClickNumber(list, 0);
        const size_t sounds = m_prompts.Sounds().size();
        QTest::keyClick(list, Qt::Key_Return);   // the default button, 닫기
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + sounds, m_prompts.Sounds().end()),
                  std::vector<int>{162});
    });
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        EXPECT_EQ(Checks(list), before) << "Enter kept the old state";
        ClickButton(Button(dialog, 1189));
        ClickButton(Button(dialog, 1187));
    });
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        // After 1189 and 1187 all 50 rows show checked although nothing was saved.
        EXPECT_EQ(Checks(list), QList<bool>(50, true)) << "the accepted state, from memory";
        ClickButton(Button(dialog, 8));
    });

    // Opening a slot again reloads the file from disk.
    Open(0, 0);
    RunCatalogue([&](QDialog& dialog, CReportList* list) {
        EXPECT_EQ(Checks(list), before);
        ClickButton(Button(dialog, 8));
    });
    // Nothing was confirmed since the reload, so Save writes the common file back byte for byte,
    // flags of 2 included.
    Save();
    EXPECT_EQ(DiskBytes(kCommon), FixtureBytes(kCommon));
}

}   // namespace
