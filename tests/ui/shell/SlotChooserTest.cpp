// The slot chooser: its rows for every kind of slot, the confirmation and
// the failure message.
#include <QAbstractButton>
#include <QFile>

#include <functional>

#include "shell/SlotChooserDlg.h"
#include "text/Cp949.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"

namespace {

using SlotChooserTest = DemoFolderTest;

// The exact failure text the chooser shows when a click cannot load a slot; tests compare recorded
// messages against it whole.
const QString kLoadFailed = QStringLiteral("파일로딩에 문제가 발생했습니다.");

// Gives a row's three columns in order (number, level, description), so unused rows can be checked
// by comparing columns 1 and 2 together through mid(1).
QStringList RowTexts(CReportList* list, int row)
{
    return {list->Text(row, 0), list->Text(row, 1), list->Text(row, 2)};
}

TEST_F(SlotChooserTest, ListsTheTenSlotsByPhase)
{
    CSlotChooserDlg chooser;
    auto* list = FindControl<CReportList>(&chooser, 1051);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(chooser.property("templateId").toInt(), 137);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("세이브파일열기"));
    ASSERT_EQ(list->RowCount(), 10);
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("위치 정보 "));

    // The %2d field pads to two characters: row 0 reads "No.  1" and row 9 reads "No. 10".
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(list->Text(row, 0), QString::asprintf("No. %2d", row + 1));

    struct Case {
        int slot;
        const char* ending;   // how the description ends
        bool used;
    };
    // A null ending covers two kinds of row: unused rows, and used rows without a battle part,
    // which are checked for the four-blank separator instead.
    const Case cases[] = {
        {1, nullptr, true},                              // preparation: "%s    %s"
        {2, "- (제 25턴)", true},                        // battle under way: the battle file's turn
        {3, "- 전투 종료", true},                        // battle over
        {4, nullptr, false},                             // no file
        {5, "- (제 0턴)", true},                         // battle file missing: turn 0
        {6, "- (제 3턴)", true},  {9, nullptr, false},   // shorter than a header
    };
    for (const Case& c : cases) {
        const QStringList texts = RowTexts(list, c.slot);
        // An unused row shows placeholders in both the level and description columns, so both are
        // compared as one pair.
        if (!c.used) {
            EXPECT_EQ(texts.mid(1), (QStringList{"--", "미사용저장데이터"})) << c.slot;
            continue;
        }
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Lv. "))) << c.slot;
        // With an ending, the description holds the "  -  " separator, and the ending must come
        // straight after the text before it with no blank in between.
        if (c.ending) {
            EXPECT_TRUE(texts[2].endsWith(QString::fromUtf8(c.ending))) << c.slot << texts[2].toStdString();
            EXPECT_TRUE(texts[2].contains(QStringLiteral("  -  "))) << c.slot;
            EXPECT_FALSE(texts[2].contains(QStringLiteral(" ") + QString::fromUtf8(c.ending))) << c.slot;
        } else {
            EXPECT_TRUE(texts[2].contains(QStringLiteral("    "))) << c.slot;
        }
    }
}

TEST_F(SlotChooserTest, LevelIsPaddedToTwoCharacters)
{
    CSaveFile slot;
    ASSERT_EQ(slot.LoadSlotFile("SV01D.E5S"), kLoadOk);
    // The level is read from SV01D.E5S on its own, so the row's "%2d" padding can be checked: a
    // level of 7 must show as "Lv.  7".
    const int level = slot.GetDisplayLevel();
    CSlotChooserDlg chooser;
    EXPECT_EQ(FindControl<CReportList>(&chooser, 1051)->Text(1, 1), QString::asprintf("Lv. %2d", level));
}

TEST_F(SlotChooserTest, ClicksThatCannotLoadShowTheFailureAndStayOpen)
{
    // Rows 4 and 9 are unused, and -1 clicks below the last row. Each click must show only the
    // failure message, with no icon, keep the dialog open and load nothing.
    for (int row : {4, 9, -1}) {
        CSlotChooserDlg chooser;
        ASSERT_TRUE(ShowAndActivate(&chooser));
        PromptRecorder prompts;
        ClickRow(FindControl<CReportList>(&chooser, 1051), row);
        EXPECT_EQ(prompts.MessageTexts(), QStringList{kLoadFailed}) << row;
        EXPECT_EQ(prompts.Messages().front().icon, MsgIcon::None);
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_FALSE(SlotLoaded);
    }
}

TEST_F(SlotChooserTest, CancelAtTheConfirmationLoadsNothingAndAsksAgain)
{
    CSlotChooserDlg chooser;
    ASSERT_TRUE(ShowAndActivate(&chooser));
    auto* list = FindControl<CReportList>(&chooser, 1051);
    PromptRecorder prompts;
    // Answers are used in order: the first confirmation is cancelled and the second is accepted.
    prompts.AnswerMessages({QMessageBox::Cancel, QMessageBox::Ok});
    ClickRow(list, 3);
    EXPECT_FALSE(SlotLoaded);
    EXPECT_FALSE(theSlotFile.IsLoaded());
    EXPECT_TRUE(chooser.isVisible());

    // Clicking the same row again asks again. Only after OK is the dialog accepted, with slot 3
    // chosen and SV03D.E5S loaded.
    ClickRow(list, 3);
    ASSERT_EQ(prompts.Messages().size(), 2u);
    const MessageRecord& confirm = prompts.Messages().front();
    EXPECT_EQ(confirm.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(confirm.icon, MsgIcon::Information);
    // The confirmation is the slot number, a blank, the slot text (possibly cut), then a blank and
    // a line break before the sentence.
    EXPECT_EQ(confirm.text,
              chooser.m_szSlotNo + u' ' + chooser.m_szSlotText + QStringLiteral(" \n데이터를 불러옵니다."));
    EXPECT_TRUE(list->Text(3, 2).startsWith(chooser.m_szSlotText));
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.m_nChosenSlot, 3);
    EXPECT_TRUE(SlotLoaded);
    EXPECT_EQ(theSlotFile.GetSlotFilePath(), "SV03D.E5S");
}

TEST_F(SlotChooserTest, LongTextsAreCutAt49BytesOnACharacterBoundary)
{
    // Slot 3's second location text fills its field; the description is longer
    // than 49 bytes in CP949.
    CSlotChooserDlg chooser;
    ASSERT_TRUE(ShowAndActivate(&chooser));
    auto* list = FindControl<CReportList>(&chooser, 1051);
    const QString full = list->Text(3, 2);
    // This is a precondition: if the description were 49 bytes or fewer, no cut would take place
    // and the test would prove nothing.
    ASSERT_GT(EncodeCp949(full).size(), 49);
    PromptRecorder prompts;
    ClickRow(list, 3);
    const QByteArray cut = EncodeCp949(chooser.m_szSlotText);
    EXPECT_LE(cut.size(), 49);
    // CP949 Hangul characters take two bytes. When byte 49 would split one, the cut stops at 48.
    EXPECT_GE(cut.size(), 48);   // one double-byte character may not fit
    EXPECT_TRUE(full.startsWith(chooser.m_szSlotText));
    // Decoding the cut bytes gives back the same text, which shows that no half character is left
    // at the end.
    EXPECT_EQ(DecodeCp949(std::string_view(cut.constData(), cut.size())), chooser.m_szSlotText);
}

TEST_F(SlotChooserTest, AFileThatFailsToLoadLeavesTheEditedSlotAlone)
{
    // A slot is already loaded and marked as loaded, so the test can tell whether the failed load
    // replaces it.
    ASSERT_EQ(theSlotFile.LoadSlotFile("SV00D.E5S"), kLoadOk);
    SlotLoaded = true;
    // Slot 8's file turns short between the listing and the click.
    CSlotChooserDlg chooser;
    ASSERT_TRUE(ShowAndActivate(&chooser));
    QFile file(PathOf("SV08D.E5S"));
    // The file is cut to 1000 bytes after the rows were listed, so the row still looks usable but
    // the load fails when it is clicked.
    ASSERT_TRUE(file.resize(1000));
    PromptRecorder prompts;
    ClickRow(FindControl<CReportList>(&chooser, 1051), 8);
    ASSERT_FALSE(prompts.MessageTexts().isEmpty());
    EXPECT_EQ(prompts.MessageTexts().last(), kLoadFailed);
    EXPECT_EQ(theSlotFile.GetSlotFilePath(), "SV00D.E5S");
    EXPECT_TRUE(chooser.isVisible());
}

TEST_F(SlotChooserTest, EnterEscapeAndCloseCancelWithoutLoading)
{
    // Enter presses "닫기", the default button, even on a row the pointer has
    // selected; nothing but a click loads a slot.
    const struct {
        const char* how;
        std::function<void(CSlotChooserDlg&)> leave;
    } ways[] = {
        {"Enter on a row",
         [](CSlotChooserDlg& chooser) {
             auto* list = FindControl<CReportList>(&chooser, 1051);
             list->setFocus();
             // Row 2 is made current and given focus, so Return goes to the list; even so, the
             // dialog must reject.
             list->setCurrentItem(list->topLevelItem(2));
             QTest::keyClick(list, Qt::Key_Return);
         }},
        {"Escape", [](CSlotChooserDlg& chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); }},
        {"닫기", [](CSlotChooserDlg& chooser) { ClickButton(FindControl<QAbstractButton>(&chooser, 1053)); }},
        {"close box", [](CSlotChooserDlg& chooser) { chooser.close(); }},
    };
    for (const auto& way : ways) {
        CSlotChooserDlg chooser;
        ASSERT_TRUE(ShowAndActivate(&chooser));
        PromptRecorder prompts;
        way.leave(chooser);
        // Every way out must hide the dialog, reject it, raise no prompt and leave no slot loaded.
        EXPECT_FALSE(chooser.isVisible()) << way.how;
        EXPECT_EQ(chooser.result(), QDialog::Rejected) << way.how;
        EXPECT_TRUE(prompts.Log().isEmpty()) << way.how;
        EXPECT_FALSE(SlotLoaded) << way.how;
        EXPECT_FALSE(theSlotFile.IsLoaded()) << way.how;
    }
}

}   // namespace
