#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <ostream>

PromptRecorder::PromptRecorder()
{
    m_prevMessage = SetMessageHandler([this](const MessageRecord& message) {
        m_messages.push_back(message);
        m_log.append(QStringLiteral("message ") + message.text);
        if (m_answers.empty())
            return int(QMessageBox::Ok);
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    });
    m_prevSound = SetSoundHandler([this](int cue) {
        m_sounds.push_back(cue);
        m_log.append(QStringLiteral("sound %1").arg(cue));
    });
    m_prevModal = SetModalHandler([this](QDialog& dialog) {
        const QVariant templateId = dialog.property("templateId");
        const int id = templateId.isValid() ? templateId.toInt() : -1;
        m_modals.push_back(id);
        m_log.append(QStringLiteral("modal %1").arg(id));
        // Take the callback off the queue before running it: it may run a
        // dialog of its own.
        std::function<void(QDialog&)> callback;
        if (!m_modalCallbacks.empty()) {
            callback = std::move(m_modalCallbacks.front());
            m_modalCallbacks.pop_front();
        }
        dialog.setResult(QDialog::Rejected);
        ShowAndActivate(&dialog);
        if (callback)
            callback(dialog);
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    });
    m_prevUrl = SetUrlHandler([this](const QUrl& url) {
        m_urls.append(url);
        m_log.append(QStringLiteral("url ") + url.toString());
        return m_bOpenResult;
    });
    m_prevBeep = SetBeepHandler([this] {
        ++m_nBeeps;
        m_log.append(QStringLiteral("beep"));
    });
}

PromptRecorder::~PromptRecorder()
{
    SetMessageHandler(std::move(m_prevMessage));
    SetSoundHandler(std::move(m_prevSound));
    SetModalHandler(std::move(m_prevModal));
    SetUrlHandler(std::move(m_prevUrl));
    SetBeepHandler(std::move(m_prevBeep));
}

void PromptRecorder::AnswerMessages(std::initializer_list<int> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

void PromptRecorder::OnNextModal(std::function<void(QDialog&)> callback)
{
    m_modalCallbacks.push_back(std::move(callback));
}

QStringList PromptRecorder::MessageTexts() const
{
    QStringList texts;
    for (const MessageRecord& message : m_messages)
        texts.append(message.text);
    return texts;
}

void InstallPromptGuards()
{
    SetMessageHandler([](const MessageRecord& message) {
        ADD_FAILURE() << "unexpected message box: " << message.text.toStdString();
        return int(QMessageBox::Ok);
    });
    SetModalHandler([](QDialog& dialog) {
        ADD_FAILURE() << "unexpected modal dialog: " << dialog.windowTitle().toStdString();
        return int(QDialog::Rejected);
    });
    SetUrlHandler([](const QUrl&) { return false; });
    SetSoundHandler([](int) {});
    SetBeepHandler([] {});
}

bool ShowAndActivate(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void ClickButton(QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QLineEdit* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void PickEntry(QComboBox* combo, int index)
{
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex entry = view->model()->index(index, combo->modelColumn(), view->rootIndex());
    view->scrollTo(entry);
    const QPoint at = view->visualRect(entry).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([view] { return !view->window()->isVisible(); }))
        << "the list did not close after the click";
}

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : "");
        PrintTo(texts[i], os);
    }
    *os << '}';
}

void PrintTo(const QList<int>& values, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < values.size(); ++i)
        *os << (i ? ", " : "") << values[i];
    *os << '}';
}

void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}

void PrintTo(const QSize& size, std::ostream* os)
{
    *os << "QSize(" << size.width() << " x " << size.height() << ')';
}

void PrintTo(const QPoint& point, std::ostream* os)
{
    *os << "QPoint(" << point.x() << ", " << point.y() << ')';
}

void PrintTo(const QColor& colour, std::ostream* os)
{
    *os << "RGB(" << colour.red() << ", " << colour.green() << ", " << colour.blue() << ')';
}
