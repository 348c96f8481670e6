// Shared helpers of the UI tests.
//
// PromptRecorder stands in for the user at every prompt while it lives:
// it records each message box (text, caption, buttons, icon) and each sound
// cue in order, answers message boxes from a queue (Ok when the queue is
// empty), and runs each modal dialog by showing it, handing it to the next
// queued callback (which clicks and types like a user) and returning the
// dialog's result; a dialog the callback leaves open is rejected. Recorders
// nest: the innermost one answers, and the outer one is back when it ends.
//
// Example:
//
//     PromptRecorder prompts;
//     prompts.AnswerMessages({QMessageBox::Cancel});        // the next box: Cancel
//     prompts.OnNextModal([](QDialog& dialog) {             // the next dialog
//         ClickButton(FindControl<QAbstractButton>(&dialog, 1056));
//     });
//     QTest::mouseClick(FindControl<QPushButton>(page, 1006), Qt::LeftButton);
//     EXPECT_EQ(prompts.Sounds(), (std::vector<int>{162, 161}));
//     EXPECT_EQ(prompts.Log(), (QStringList{"sound 162", "modal 139", "sound 161"}));
//
// Outside any recorder, the test main installs guards: a message box or a
// modal dialog nobody expected fails the test (and is answered Ok / rejected),
// an address is not opened, and sounds and beeps are silent.
#pragma once

#include "widgets/Prompts.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <iosfwd>
#include <vector>

class QAbstractButton;
class QColor;
class QComboBox;
class QDialog;
class QLineEdit;
class QPoint;
class QRect;
class QSize;
class QWidget;

class PromptRecorder {
public:
    PromptRecorder();
    ~PromptRecorder();
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    // Answers for the next message boxes, in order (QMessageBox::Ok or
    // QMessageBox::Cancel); after them every box is answered Ok.
    void AnswerMessages(std::initializer_list<int> answers);
    // The callback for the next modal dialog; several queue up in order.
    void OnNextModal(std::function<void(QDialog&)> callback);
    // What the next address openings report (true by default).
    void SetOpenResult(bool opened) { m_bOpenResult = opened; }

    const std::vector<MessageRecord>& Messages() const { return m_messages; }
    QStringList MessageTexts() const;
    const std::vector<int>& Sounds() const { return m_sounds; }
    // The templateId of each modal dialog run, in order (-1 without one).
    const std::vector<int>& Modals() const { return m_modals; }
    const QList<QUrl>& OpenedUrls() const { return m_urls; }
    int Beeps() const { return m_nBeeps; }
    // Everything in order: "message <text>", "sound <cue>", "modal <templateId>",
    // "url <address>", "beep".
    const QStringList& Log() const { return m_log; }
    // Callbacks queued but not used yet.
    int PendingModals() const { return int(m_modalCallbacks.size()); }

private:
    std::vector<MessageRecord> m_messages;
    std::vector<int> m_sounds;
    std::vector<int> m_modals;
    QList<QUrl> m_urls;
    int m_nBeeps = 0;
    QStringList m_log;
    std::deque<int> m_answers;
    std::deque<std::function<void(QDialog&)>> m_modalCallbacks;
    bool m_bOpenResult = true;

    MessageHandler m_prevMessage;
    SoundHandler m_prevSound;
    ModalHandler m_prevModal;
    UrlHandler m_prevUrl;
    BeepHandler m_prevBeep;
};

// Installs the guards described above; the test main calls it once.
void InstallPromptGuards();

// Shows a top-level widget, waits until it is exposed and makes it active,
// so that focus and keyboard input behave as on a desktop.
bool ShowAndActivate(QWidget* window);

// A left click in the middle of the button, as a user makes it.
void ClickButton(QAbstractButton* button);

// Replaces the edit's text by typing: focus, select all, type.
void TypeInto(QLineEdit* edit, const QString& text);

// Opens the drop-down list, clicks the entry and lets the popup close.
void PickEntry(QComboBox* combo, int index);

// Readable failure messages: GoogleTest prints these Qt values as text
// instead of raw bytes.
void PrintTo(const QString& text, std::ostream* os);
void PrintTo(const QStringList& texts, std::ostream* os);
void PrintTo(const QList<int>& values, std::ostream* os);
void PrintTo(const QRect& rect, std::ostream* os);
void PrintTo(const QSize& size, std::ostream* os);
void PrintTo(const QPoint& point, std::ostream* os);
void PrintTo(const QColor& colour, std::ostream* os);
