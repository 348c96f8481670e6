#include "shell/UsagePage.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "shell/HelpText.h"
#include "shell/TitleLine.h"
#include "widgets/DialogTemplate.h"

namespace {

constexpr TemplateSpec kTemplate{136, nullptr, 224, 216};
constexpr CtlSpec kControls[] = {
    {1100, CtlKind::Edit, "", 3, 5, 130, 10, kStyleReadOnly},
    {1058, CtlKind::Edit, "", 3, 21, 213, 188, kStyleMultiLine | kStyleReadOnly | kStyleVScroll | kStyleHScroll},
};

}   // namespace

CUsagePage::CUsagePage(QWidget* parent) : QWidget(parent)
{
    BuildFromTemplate(this, kTemplate, kControls);
    m_title = FindControl<QLineEdit>(this, 1100);
    m_help = FindControl<QPlainTextEdit>(this, 1058);
}

void CUsagePage::RefreshPage()
{
    // The text carries Windows line ends; the edit shows plain line breaks.
    QString text = HelpText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_help->setPlainText(text);
    m_help->moveCursor(QTextCursor::Start);
    m_help->ensureCursorVisible();
    m_help->horizontalScrollBar()->setValue(0);
    m_title->setText(TitleLine());
    m_title->setCursorPosition(0);
}
