// The first page through the real main window: the title line, the numbers
// and their storing, the slider bound to the edit touched last, and the
// treasure catalogue button.
#include <QLabel>
#include <QToolButton>

#include "items/FirstPage.h"
#include "shell/SlotChooserDlg.h"
#include "text/Cp949.h"
#include "ui/items/ItemsTestSupport.h"
#include "widgets/NiceSliderCtrl.h"
#include "widgets/NumericEdit.h"
#include "widgets/UpDown.h"

namespace {

using namespace items_test;

using FirstPageTest = ItemsTest;

// Control ids of the page's three edits; the fiction edit shows 100 minus the share.
constexpr int kMoneyEdit = 1083;
constexpr int kShareEdit = 1084;
constexpr int kFictionEdit = 1085;

// Fixture helpers for the first page: the edits by id, title label 1101, slider 1082, and mouse
// actions placed at a fraction of the slider's channel.
class FirstPageDriver : public ItemsTest {
public:
    CNumericEdit* Edit(int id) { return FindControl<CNumericEdit>(&First(), id); }
    QString Title() { return FindControl<QLabel>(&First(), 1101)->text(); }
    CNiceSliderCtrl* Slider() { return FindControl<CNiceSliderCtrl>(&First(), 1082); }

    // A press and release of the left button at fraction f of the channel,
    // with the slider's posted notices delivered in between, as a user's
    // click is.
    void ClickSlider(double f)
    {
        PressSlider(f);
        ReleaseSlider(f);
    }
    void PressSlider(double f)
    {
        QTest::mousePress(Slider(), Qt::LeftButton, {}, SliderPoint(f));
        // Processing events after each mouse event delivers what the slider posted, so the bound
        // edit is updated before the test reads it.
        QCoreApplication::processEvents();
    }
    void DragSlider(double f)
    {
        QTest::mouseMove(Slider(), SliderPoint(f));
        QCoreApplication::processEvents();
    }
    void ReleaseSlider(double f)
    {
        QTest::mouseRelease(Slider(), Qt::LeftButton, {}, SliderPoint(f));
        QCoreApplication::processEvents();
    }
    QPoint SliderPoint(double f)
    {
        const QRect channel = Slider()->ChannelRect();
        // Maps f linearly across the channel, rounding to the nearest pixel, at the channel's
        // vertical centre. For a channel from x 10 to 210, f 0.5 gives 10 + int(100 + 0.5) = 110.
        return QPoint(channel.left() + int(f * (channel.right() - channel.left()) + 0.5), channel.center().y());
    }
};

TEST_F(FirstPageDriver, ShowsTheSlotAsItStands)
{
    struct Case {
        int slot;
        const char* money;
        const char* share;
        const char* fiction;
        const char* title;
    };
    // Slot 0's first text and slot 3's second text fill their fields without
    // a NUL: each is read to the end of its field and no further.
    const Case cases[] = {
        {0, "1234567", nullptr, nullptr, "제12장 호로관 전투준비     사수관 앞 평원"},
        {1, "-500", nullptr, nullptr, "제5장 황건적 토벌     영천 부근"},
        {2, nullptr, nullptr, nullptr, "제8장 서주 공방전     하비성 - (제 25턴)"},
        {3, nullptr, "100", "0", "제15장 적벽     적벽대전 후 형주 평정전 - 전투종료"},
        {5, nullptr, nullptr, nullptr, "제9장 관도     백마 나루 - (제 0턴)"},
        {6, nullptr, nullptr, nullptr, "제20장 한중 공략     정군산 - (제 3턴)"},
        {8, nullptr, "0", "100", "제3장 낙양     도성 안"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        Open(c.slot, 0);
        const QByteArray file = FixtureBytes(SlotName(c.slot));
        // Money is the file's signed 32-bit value shown as is, so slot 1's debt shows -500. The
        // fiction edit shows 100 minus the share byte.
        const int share = ByteAt(file, kShareOffset);
        EXPECT_EQ(Edit(kMoneyEdit)->text(), QString::number(Int32At(file, kMoneyOffset)));
        EXPECT_EQ(Edit(kShareEdit)->text(), QString::number(share));
        EXPECT_EQ(Edit(kFictionEdit)->text(), QString::number(100 - share));
        if (c.money) {
            EXPECT_EQ(Edit(kMoneyEdit)->text(), QString::fromUtf8(c.money));
        }
        if (c.share) {
            EXPECT_EQ(Edit(kShareEdit)->text(), QString::fromUtf8(c.share));
            EXPECT_EQ(Edit(kFictionEdit)->text(), QString::fromUtf8(c.fiction));
        }
        EXPECT_EQ(Title(), QString::fromUtf8(c.title));
        // Label 1088 shows the slot's name.
        EXPECT_EQ(FindControl<QLabel>(&First(), 1088)->text(), SlotName(c.slot));
        // After a refresh the slider follows the share.
        EXPECT_EQ(First().m_nSliderTarget, kShareEdit);
        // With the share bound, the slider spans 0 to 100 and sits at the share.
        EXPECT_EQ(Slider()->maximum(), 100);
        EXPECT_EQ(Slider()->value(), share);
    }
}

TEST_F(FirstPageDriver, TheTitleLineIsBlueAndTheOtherTextsAreNot)
{
    Open(0, 0);
    EXPECT_EQ(First().property("templateId").toInt(), 131);
    // Label 1101, the title line, must have blue text; every other label, 1088 included, must not.
    EXPECT_EQ(FindControl<QLabel>(&First(), 1101)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_NE(FindControl<QLabel>(&First(), 1088)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    for (QLabel* label : First().findChildren<QLabel*>()) {
        if (label != FindControl<QLabel>(&First(), 1101)) {
            EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << label->text().toStdString();
        }
    }
}

TEST_F(FirstPageDriver, LocationTextsStopAtTheirFieldAndAtAWholeCharacter)
{
    // Both fields full, each ending in the first byte of a double-byte
    // character whose second byte the field cut off; money follows at 50.
    QByteArray file = FixtureBytes(SlotName(0));
    // Bytes 5 to 26 become 21 'A's plus a lead byte, and bytes 27 to 49 become 22 'B's plus
    // another. The money at 50 is filled with nonzero bytes, so a reader running past the second
    // field would pick them up.
    file.replace(5, 22, QByteArray(21, 'A') + char(0xB0));
    file.replace(27, 23, QByteArray(22, 'B') + char(0xC1));
    PutInt32(file, kMoneyOffset, 0x41414141);
    WriteFile(SlotName(0), file);
    // The chooser is built after the file is written, so it reads the same altered bytes the page
    // will.
    CSlotChooserDlg chooser;
    const QString description = FindControl<CReportList>(&chooser, 1051)->Text(0, 2);
    Open(0, 0);
    // Each lead byte that lost its second byte is dropped. The title joins the two texts with five
    // spaces, the chooser with four.
    EXPECT_EQ(Title(), QString(21, u'A') + QStringLiteral("     ") + QString(22, u'B'));
    EXPECT_EQ(description, QString(21, u'A') + QStringLiteral("    ") + QString(22, u'B')) << "the chooser agrees";
}

TEST_F(FirstPageDriver, TheChooserAndThePageShowTheSameLocationTexts)
{
    for (int slot : {0, 3}) {
        CSlotChooserDlg chooser;
        const QString description = FindControl<CReportList>(&chooser, 1051)->Text(slot, 2);
        Open(slot, 0);
        // The title splits at its five-space join. The second text is cut at " - ", which drops
        // the turn or status suffix so the rest can be found in the chooser's description.
        const QStringList parts = Title().split(QStringLiteral("     "));
        ASSERT_GE(parts.size(), 2);
        EXPECT_TRUE(description.startsWith(parts[0])) << slot;
        const QString text2 = parts[1].section(QStringLiteral(" - "), 0, 0);
        EXPECT_TRUE(description.contains(text2)) << slot;
    }
}

// Typed values and what the save stores. The share edit takes digits only,
// so "12abc" arrives as "12".
struct StoreCase {
    const char* money;   // typed, or nullptr
    const char* share;   // typed, or nullptr
    // Expected stored money. The test caps it at 999999 again, so a case may list a larger value.
    std::int32_t storedMoney;
    int storedShare;       // -1: the file's share stays
    const char* fiction;   // shown after typing the share
};

TEST_F(FirstPageDriver, SaveStoresMoneyWithin0To999999AndAShareUpTo100)
{
    // "1000000" saves 999999. "99999999999" in the share shows fiction -2147483547, that is 100 -
    // 2147483647, and a share outside 0 to 100 leaves the file's share byte. "12abc" in the money
    // saves 12. With no money typed, slot 0's 1234567 saves as 999999.
    const StoreCase cases[] = {
        {"999999", nullptr, 999999, -1, nullptr},
        {"999998", nullptr, 999998, -1, nullptr},
        {"1000000", nullptr, 999999, -1, nullptr},
        {"99999999999", "99999999999", 999999, -1, "-2147483547"},
        {"0", "30", 0, 30, "70"},
        {"12abc", "150", 12, -1, "-50"},
        {"77", "100", 77, 100, "0"},
        {nullptr, "0", 1234567, 0, "100"},
    };
    const QByteArray start = FixtureBytes(SlotName(0));
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(std::string(c.money ? c.money : "-") + " / " + (c.share ? c.share : "-"));
        Open(0, 0);
        if (c.money)
            TypeInto(Edit(kMoneyEdit), QString::fromUtf8(c.money));
        if (c.share) {
            TypeInto(Edit(kShareEdit), QString::fromUtf8(c.share));
            EXPECT_EQ(Edit(kFictionEdit)->text(), QString::fromUtf8(c.fiction));
        }
        Save();
        QByteArray expected = SavedUnchanged(start);
        // The save caps money at 999999, so the case with no money typed, which lists 1234567,
        // expects 999999.
        PutInt32(expected, kMoneyOffset, std::min(c.storedMoney, 999999));
        if (c.storedShare >= 0)
            PutBytes(expected, kShareOffset, {c.storedShare});
        EXPECT_TRUE(SameBytes(DiskBytes(SlotName(0)), expected));
        // Restores slot 0 so each case opens the same start.
        WriteFile(SlotName(0), start);
    }
}

TEST_F(FirstPageDriver, MoneyFromTheFileIsStoredWithinRange)
{
    struct Case {
        int slot;
        std::int32_t stored;
    };
    // Slot 0 holds 1234567, slot 1 a debt of -500: never saved as 999999.
    for (const Case& c : {Case{0, 999999}, Case{1, 0}}) {
        Open(c.slot, 0);
        Save();
        QByteArray expected = SavedUnchanged(FixtureBytes(SlotName(c.slot)));
        PutInt32(expected, kMoneyOffset, c.stored);
        EXPECT_TRUE(SameBytes(DiskBytes(SlotName(c.slot)), expected)) << c.slot;
        // Also reads the stored money directly, so a failure shows the value itself.
        EXPECT_EQ(Int32At(DiskBytes(SlotName(c.slot)), kMoneyOffset), c.stored) << c.slot;
    }
}

TEST_F(FirstPageDriver, TheSliderDrivesTheEditTouchedLast)
{
    Open(0, 0);
    // Bound to the share after the refresh, even though the window, on
    // coming back from the chooser, put the caret into the money edit.
    EXPECT_TRUE(Edit(kMoneyEdit)->hasFocus());
    struct Click {
        double at;
        const char* share;
        const char* fiction;
    };
    // Clicks at the left end, right end and middle set the share to 0, 100 and 50, and the fiction
    // edit follows. The money edit is left alone.
    for (const Click& click : {Click{0.0, "0", "100"}, Click{1.0, "100", "0"}, Click{0.5, "50", "50"}}) {
        ClickSlider(click.at);
        EXPECT_EQ(Edit(kShareEdit)->text(), QString::fromUtf8(click.share)) << click.at;
        EXPECT_EQ(Edit(kFictionEdit)->text(), QString::fromUtf8(click.fiction)) << click.at;
    }
    EXPECT_EQ(Edit(kMoneyEdit)->text(), QStringLiteral("1234567"));

    // A click into the money edit binds the slider to the money.
    QTest::mouseClick(Edit(kMoneyEdit), Qt::LeftButton);
    // A mouse click into an edit rebinds the slider and sets its maximum to that edit's range.
    EXPECT_EQ(First().m_nSliderTarget, kMoneyEdit);
    EXPECT_EQ(Slider()->maximum(), 999999);
    EXPECT_EQ(Slider()->value(), 999999) << "1234567 sits at the end";
    TypeInto(Edit(kMoneyEdit), QStringLiteral("250000"));
    // Typing into the bound edit moves the thumb as well.
    EXPECT_EQ(Slider()->value(), 250000);

    // The edit follows the thumb while the button is held.
    PressSlider(0.0);
    EXPECT_EQ(Edit(kMoneyEdit)->text(), QStringLiteral("0"));
    DragSlider(1.0);
    EXPECT_EQ(Edit(kMoneyEdit)->text(), QStringLiteral("999999"));
    DragSlider(0.5);
    const int middle = Slider()->value();
    // The middle may miss 500000 by one pixel's worth of the money range: 999999 divided by the
    // channel width.
    EXPECT_NEAR(middle, 500000, 999999 / (Slider()->ChannelRect().width()));
    EXPECT_EQ(Edit(kMoneyEdit)->text(), QString::number(middle));
    ReleaseSlider(0.5);
    EXPECT_EQ(Edit(kShareEdit)->text(), QStringLiteral("50")) << "the share stays";

    Save();
    // The save stores the dragged money, and the share set earlier through the slider stays 50.
    EXPECT_EQ(Int32At(DiskBytes(SlotName(0)), kMoneyOffset), middle);
    EXPECT_EQ(ByteAt(DiskBytes(SlotName(0)), kShareOffset), 50);

    // Back to the share: its range again.
    QTest::mouseClick(Edit(kShareEdit), Qt::LeftButton);
    EXPECT_EQ(First().m_nSliderTarget, kShareEdit);
    EXPECT_EQ(Slider()->maximum(), 100);
    // Returning to the share restores the range 0 to 100, with the thumb at its value 50.
    EXPECT_EQ(Slider()->value(), 50);
}

TEST_F(FirstPageDriver, TheUpDownsHaveTheirRangesAndSteps)
{
    Open(0, 0);
    auto* money = FindControl<CUpDown>(&First(), 1086);
    auto* share = FindControl<CUpDown>(&First(), 1087);
    EXPECT_EQ(money->Buddy(), Edit(kMoneyEdit));
    EXPECT_EQ(share->Buddy(), Edit(kShareEdit));
    // StepAfter of 0, 2000 and 4000 gives 100, 1000 and 5000, so the money arrow's step grows with
    // the value.
    EXPECT_EQ((std::pair{money->Lower(), money->Upper()}), (std::pair{0, 999999}));
    EXPECT_EQ((std::pair{share->Lower(), share->Upper()}), (std::pair{0, 100}));
    EXPECT_EQ((std::vector<int>{money->StepAfter(0), money->StepAfter(2000), money->StepAfter(4000)}),
              (std::vector<int>{100, 1000, 5000}));

    TypeInto(Edit(kMoneyEdit), QStringLiteral("5"));
    QTest::mouseClick(money->UpButton(), Qt::LeftButton);
    // From 5 the step is 100, giving 105.
    EXPECT_EQ(Edit(kMoneyEdit)->text(), QStringLiteral("105"));
    EXPECT_EQ(Slider()->value(), 105) << "the arrows' change binds the slider as typing does";
    QTest::mouseClick(share->DownButton(), Qt::LeftButton);
    // The share's down arrow lowers the file's share by one, and the slider is bound to the share
    // afterwards.
    EXPECT_EQ(Edit(kShareEdit)->text(), QString::number(ByteAt(FixtureBytes(SlotName(0)), kShareOffset) - 1));
    EXPECT_EQ(First().m_nSliderTarget, kShareEdit);
}

TEST_F(FirstPageDriver, TheSliderDrivesTheEditWhoseArrowWasPressedLast)
{
    // The player clicks into one edit, then into the other, then presses the
    // first one's up arrow: that edit takes the focus back, and the slider,
    // clicked in its middle next, moves it and not the edit clicked last.
    struct Case {
        const char* name;
        int first;
        int second;
        int upDown;
    };
    const Case cases[] = {
        {"share's arrow after the money", kShareEdit, kMoneyEdit, 1087},
        {"money's arrow after the share", kMoneyEdit, kShareEdit, 1086},
    };
    const QByteArray start = FixtureBytes(SlotName(0));
    const int share = ByteAt(start, kShareOffset);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(0, 0);
        QTest::mouseClick(Edit(c.first), Qt::LeftButton);
        QTest::mouseClick(Edit(c.second), Qt::LeftButton);
        // After two clicks, the slider is bound to the edit clicked second, before any arrow is
        // pressed.
        ASSERT_EQ(First().m_nSliderTarget, c.second);
        QTest::mouseClick(FindControl<CUpDown>(&First(), c.upDown)->UpButton(), Qt::LeftButton);
        EXPECT_TRUE(Edit(c.first)->hasFocus());
        EXPECT_EQ(First().m_nSliderTarget, c.first);
        const QString secondText = Edit(c.second)->text();

        ClickSlider(0.5);
        const int middle = Slider()->value();
        EXPECT_EQ(Edit(c.first)->text(), QString::number(middle));
        // The other edit keeps its text, since the slider moved only the first.
        EXPECT_EQ(Edit(c.second)->text(), secondText);
        EXPECT_EQ(Slider()->maximum(), c.first == kShareEdit ? 100 : 999999);

        Save();
        QByteArray expected = SavedUnchanged(start);
        // Money saves as the slider's middle only when the slider moved it; otherwise slot 0's
        // 1234567 is capped to 999999. The share saves as the middle or keeps the file's byte.
        PutInt32(expected, kMoneyOffset, c.first == kMoneyEdit ? middle : 999999);
        PutBytes(expected, kShareOffset, {c.first == kShareEdit ? middle : share});
        EXPECT_TRUE(SameBytes(DiskBytes(SlotName(0)), expected));
        // Restores slot 0 for the next case.
        WriteFile(SlotName(0), start);
    }
}

TEST_F(FirstPageDriver, PageKeysOnTheSliderMoveAFifthOfTheEditsRange)
{
    Open(0, 0);
    // A click on the thumb where it stands gives the slider the keyboard
    // without moving it.
    TypeInto(Edit(kShareEdit), QStringLiteral("10"));
    // The share is 10, so a click at 0.1 of the channel lands on the thumb.
    ClickSlider(0.1);
    ASSERT_TRUE(Slider()->hasFocus());
    ASSERT_EQ(Edit(kShareEdit)->text(), QStringLiteral("10"));
    struct Step {
        Qt::Key key;
        const char* text;
    };
    // A fifth of the share's range 0 to 100 is 20. So 10 goes to 30, then 50, then back to 30, and
    // the fiction edit shows 100 minus the share each time.
    for (const Step& step : {Step{Qt::Key_PageDown, "30"}, Step{Qt::Key_PageDown, "50"}, Step{Qt::Key_PageUp, "30"}}) {
        QTest::keyClick(Slider(), step.key);
        EXPECT_EQ(Edit(kShareEdit)->text(), QString::fromUtf8(step.text)) << step.text;
        EXPECT_EQ(Edit(kFictionEdit)->text(), QString::number(100 - QString::fromUtf8(step.text).toInt()));
    }

    TypeInto(Edit(kMoneyEdit), QStringLiteral("0"));
    ClickSlider(0.0);
    ASSERT_TRUE(Slider()->hasFocus());
    for (const Step& step :
         {Step{Qt::Key_PageDown, "199999"}, Step{Qt::Key_PageDown, "399998"}, Step{Qt::Key_PageUp, "199999"}}) {
        QTest::keyClick(Slider(), step.key);
        EXPECT_EQ(Edit(kMoneyEdit)->text(), QString::fromUtf8(step.text)) << step.text;
    }

    Save();
    // The save stores both edits' last values: money 199999 and share 30.
    EXPECT_EQ(Int32At(DiskBytes(SlotName(0)), kMoneyOffset), 199999);
    EXPECT_EQ(ByteAt(DiskBytes(SlotName(0)), kShareOffset), 30);
}

TEST_F(FirstPageTest, TheSliderDrivesNothingBeforeASlotIsOpened)
{
    // Before any Open, the slider's target is 0 and the money edit is empty.
    EXPECT_EQ(First().m_nSliderTarget, 0);
    EXPECT_TRUE(FindControl<CNumericEdit>(&First(), kMoneyEdit)->text().isEmpty());
}

TEST_F(FirstPageTest, TheCatalogueButtonOpensTheCatalogueSilently)
{
    Open(0, 0);
    const size_t sounds = m_prompts.Sounds().size();
    ClickButton(FindControl<QAbstractButton>(&First(), 1182));
    // The catalogue is recorded as modal 169 after Open's 137, and the click adds no sound.
    EXPECT_EQ(m_prompts.Modals(), (std::vector<int>{137, 169}));
    EXPECT_EQ(m_prompts.Sounds().size(), sounds);
}

TEST_F(FirstPageTest, TheCatalogueButtonRefusesWhenTheCommonFileDidNotLoad)
{
    // Deleting the common file before opening makes its load fail, which the catalogue button then
    // reports.
    ASSERT_TRUE(QFile::remove(PathOf("SVCMN.E5S")));
    Open(0, 0);
    ASSERT_FALSE(CommonFileLoaded);
    const size_t messages = m_prompts.Messages().size();
    ClickButton(FindControl<QAbstractButton>(&First(), 1182));
    // One message is added: the refusal, with only an Ok button and no icon.
    ASSERT_EQ(m_prompts.Messages().size(), messages + 1);
    const MessageRecord& refusal = m_prompts.Messages().back();
    EXPECT_EQ(refusal.text, QStringLiteral("보물도감 열기실패"));
    EXPECT_EQ(refusal.caption, QStringLiteral("Talvenor"));
    EXPECT_EQ(refusal.buttons, MsgButtons::Ok);
    EXPECT_EQ(refusal.icon, MsgIcon::None);
    // No catalogue modal follows the refusal.
    EXPECT_EQ(m_prompts.Modals(), std::vector<int>{137}) << "no catalogue";
    Save();
    // Saving the slot does not write the deleted common file back.
    EXPECT_FALSE(QFile::exists(PathOf("SVCMN.E5S")));
}

}   // namespace
