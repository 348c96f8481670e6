/*
 * Tests the prompt layer in two modes. While a PromptRecorder lives, ShowMessage, PlaySoundCue,
 * Beep, OpenUrl and RunModal are recorded in order. Message answers come from a queue, and modal
 * dialogs are handed to queued callbacks. Without a recorder, any message box or modal dialog is
 * reported as a nonfatal test failure, and OpenUrl returns false. RealPromptTest swaps in empty
 * message and modal handlers and restores the old ones afterwards. Its tests drive the real boxes
 * and dialog loops from a zero-delay timer.
 */
#include "widgets/Prompts.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// A dialog whose "OK" button accepts it.
class TinyDialog : public QDialog {
public:
    // Modals() lists the ids given here, so the templateId property is how a dialog is told apart
    // in the recorder's list.
    explicit TinyDialog(int templateId)
    {
        setProperty("templateId", templateId);
        m_ok = new QPushButton(QStringLiteral("확인"), this);
        connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    // Owned by the dialog through its parent; callbacks click it to accept the dialog.
    QPushButton* m_ok;
};

// The queue holds one answer, Cancel, so the first message takes it and the second, finding the
// queue empty, gets Ok. A message shown without a caption is recorded with the default caption,
// while a given caption is kept as is.
TEST(PromptRecorderTest, RecordsMessagesAndAnswersFromTheQueue)
{
    PromptRecorder prompts;
    prompts.AnswerMessages({QMessageBox::Cancel});
    EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("No.  3 - 들판 \n데이터를 불러옵니다."), MsgButtons::OkCancel,
                          MsgIcon::Information),
              QMessageBox::Cancel);
    EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("그만좀 넣어."), MsgButtons::Ok, MsgIcon::None,
                          QStringLiteral("창고 입력 초과")),
              QMessageBox::Ok)
        << "an empty queue answers Ok";
    ASSERT_EQ(prompts.Messages().size(), 2u);
    const MessageRecord& first = prompts.Messages()[0];
    EXPECT_EQ(first.caption, QStringLiteral("Talvenor"));
    EXPECT_EQ(first.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(first.icon, MsgIcon::Information);
    const MessageRecord& second = prompts.Messages()[1];
    EXPECT_EQ(second.caption, QStringLiteral("창고 입력 초과"));
    EXPECT_EQ(second.buttons, MsgButtons::Ok);
    EXPECT_EQ(second.icon, MsgIcon::None);
    EXPECT_EQ(prompts.MessageTexts(), (QStringList{"No.  3 - 들판 \n데이터를 불러옵니다.", "그만좀 넣어."}));
}

// Log interleaves every kind of prompt in call order as short strings, while Sounds, Beeps and
// OpenedUrls keep each kind separately.
TEST(PromptRecorderTest, LogsEverythingInOrder)
{
    PromptRecorder prompts;
    PlaySoundCue(162);
    ShowMessage(nullptr, QStringLiteral("저장되었습니다."));
    PlaySoundCue(159);
    OpenUrl(QUrl(QStringLiteral("http://quendrel.example")));
    Beep();
    EXPECT_EQ(prompts.Sounds(), (std::vector<int>{162, 159}));
    EXPECT_EQ(prompts.Beeps(), 1);
    EXPECT_EQ(prompts.OpenedUrls(), (QList<QUrl>{QUrl(QStringLiteral("http://quendrel.example"))}));
    EXPECT_EQ(prompts.Log(), (QStringList{"sound 162", "message 저장되었습니다.", "sound 159",
                                          "url http://quendrel.example", "beep"}));
}

// Callbacks are consumed one per RunModal, in order. The first sees the dialog already visible and
// clicks OK, so the result is Accepted. The second leaves the dialog open, yet RunModal still
// returns Rejected and hides it. The third dialog finds the queue empty and is rejected. All three
// runs are listed in Modals, and no callback is left pending.
TEST(PromptRecorderTest, RunsModalDialogsThroughQueuedCallbacks)
{
    PromptRecorder prompts;
    bool sawItShown = false;
    prompts.OnNextModal([&](QDialog& dialog) {
        sawItShown = dialog.isVisible();
        QTest::mouseClick(static_cast<TinyDialog&>(dialog).m_ok, Qt::LeftButton);
    });
    prompts.OnNextModal([](QDialog&) {});   // leaves the dialog open
    TinyDialog accepted(139), leftOpen(140), unanswered(142);
    EXPECT_EQ(RunModal(accepted), QDialog::Accepted);
    EXPECT_TRUE(sawItShown);
    EXPECT_FALSE(accepted.isVisible());
    EXPECT_EQ(RunModal(leftOpen), QDialog::Rejected);
    EXPECT_FALSE(leftOpen.isVisible());
    EXPECT_EQ(RunModal(unanswered), QDialog::Rejected);
    EXPECT_EQ(prompts.Modals(), (std::vector<int>{139, 140, 142}));
    EXPECT_EQ(prompts.PendingModals(), 0);
}

// The outer callback runs the inner dialog itself. The inner dialog takes the second queued
// callback and is accepted before the outer OK click. The log shows the outer modal recorded
// before anything its callback does.
TEST(PromptRecorderTest, ModalInsideAModalTakesTheNextCallback)
{
    PromptRecorder prompts;
    int innerResult = -1;
    prompts.OnNextModal([&](QDialog& outer) {
        TinyDialog inner(169);
        PlaySoundCue(162);
        innerResult = RunModal(inner);
        QTest::mouseClick(static_cast<TinyDialog&>(outer).m_ok, Qt::LeftButton);
    });
    prompts.OnNextModal(
        [](QDialog& inner) { QTest::mouseClick(static_cast<TinyDialog&>(inner).m_ok, Qt::LeftButton); });
    TinyDialog outer(131);
    EXPECT_EQ(RunModal(outer), QDialog::Accepted);
    EXPECT_EQ(innerResult, QDialog::Accepted);
    EXPECT_EQ(prompts.Log(), (QStringList{"modal 131", "sound 162", "modal 169"}));
}

// While the inner recorder lives, it alone hears prompts and answers messages. The outer log shows
// no trace of them and picks up again once the inner recorder is destroyed.
TEST(PromptRecorderTest, InnerRecorderHearsWhileItLives)
{
    PromptRecorder outer;
    PlaySoundCue(159);
    {
        PromptRecorder inner;
        inner.AnswerMessages({QMessageBox::Cancel});
        PlaySoundCue(161);
        EXPECT_EQ(ShowMessage(nullptr, QStringLiteral("inner")), QMessageBox::Cancel);
        EXPECT_EQ(inner.Log(), (QStringList{"sound 161", "message inner"}));
    }
    PlaySoundCue(162);
    EXPECT_EQ(outer.Log(), (QStringList{"sound 159", "sound 162"}));
}

// EXPECT_NONFATAL_FAILURE, from gtest-spi, passes only if the statement raises exactly one
// nonfatal failure whose message contains the given text. The unexpected dialog is still answered
// with Rejected.
TEST(PromptGuardTest, UnexpectedPromptsFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(ShowMessage(nullptr, QStringLiteral("surprise")), "unexpected message box: surprise");
    EXPECT_NONFATAL_FAILURE(
        {
            QDialog dialog;
            dialog.setWindowTitle(QStringLiteral("세이브파일열기"));
            EXPECT_EQ(RunModal(dialog), QDialog::Rejected);
        },
        "unexpected modal dialog: 세이브파일열기");
    EXPECT_FALSE(OpenUrl(QUrl(QStringLiteral("http://quendrel.example")))) << "nothing leaves the test";
}

// The real implementations, driven through their own event loops.
class RealPromptTest : public ::testing::Test {
protected:
    // SetMessageHandler and SetModalHandler return the handler they replace. Keeping those lets
    // TearDown put them back, so other tests again run against the recorder and the guard.
    void SetUp() override
    {
        m_message = SetMessageHandler({});
        m_modal = SetModalHandler({});
    }
    void TearDown() override
    {
        SetMessageHandler(std::move(m_message));
        SetModalHandler(std::move(m_modal));
    }

    // Runs check on the modal window once it is up.
    static void WhenModalShows(std::function<void(QWidget*)> check)
    {
        QTimer::singleShot(0, [check] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            check(QApplication::activeModalWidget());
        });
    }

    MessageHandler m_message;
    ModalHandler m_modal;
};

// The icon starts as Critical, which no case expects, so a box that was never read cannot pass the
// icon check by chance. Each case presses one button and expects ShowMessage to return that
// button. The caption must be the fixed default, and the box must carry exactly the requested
// buttons and icon.
TEST_F(RealPromptTest, MessageBoxShowsExactlyWhatWasAsked)
{
    struct {
        MsgButtons buttons;
        MsgIcon icon;
        QMessageBox::StandardButton press;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon shownIcon;
    } cases[] = {{MsgButtons::OkCancel, MsgIcon::Information, QMessageBox::Cancel,
                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Information},
                 {MsgButtons::OkCancel, MsgIcon::Information, QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Information},
                 {MsgButtons::Ok, MsgIcon::None, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon}};
    for (const auto& c : cases) {
        QString caption, text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::Critical;
        WhenModalShows([&](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            icon = box->icon();
            QTest::mouseClick(box->button(c.press), Qt::LeftButton);
        });
        const int answer = ShowMessage(nullptr, QStringLiteral("파일로딩에 문제가 발생했습니다."), c.buttons, c.icon);
        EXPECT_EQ(answer, c.press);
        EXPECT_EQ(caption, QStringLiteral("Talvenor"));
        EXPECT_EQ(text, QStringLiteral("파일로딩에 문제가 발생했습니다."));
        EXPECT_EQ(buttons, c.shown);
        EXPECT_EQ(icon, c.shownIcon);
    }
}

// Escape gives Cancel when the box has a Cancel button and Ok when Ok is the only button.
TEST_F(RealPromptTest, EscapeAnswersCancelOrOk)
{
    for (MsgButtons buttons : {MsgButtons::OkCancel, MsgButtons::Ok}) {
        WhenModalShows([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        const int answer = ShowMessage(nullptr, QStringLiteral("?"), buttons);
        EXPECT_EQ(answer, buttons == MsgButtons::OkCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    }
}

// The modal window the timer finds must be this very dialog, so RunModal opens the given dialog
// itself.
TEST_F(RealPromptTest, RunModalRunsTheDialogsOwnLoop)
{
    TinyDialog dialog(100);
    WhenModalShows([&dialog](QWidget* window) {
        EXPECT_EQ(window, &dialog);
        QTest::mouseClick(dialog.m_ok, Qt::LeftButton);
    });
    EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
}

}   // namespace
