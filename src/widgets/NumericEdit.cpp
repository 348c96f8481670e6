#include "widgets/NumericEdit.h"

#include "widgets/Decimal.h"

#include <QValidator>

#include <algorithm>

// Judges a change of the edit's text against its limits. QLineEdit asks it
// about every change; a change made by the program (setText resets the
// edit's "modified by the user" state) always passes.
class CEditLimits : public QValidator {
public:
    explicit CEditLimits(CNumericEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& /*pos*/) const override
    {
        if (!m_edit->isModified())
            return Acceptable;
        const QString& before = m_edit->m_strAccepted;
        // The characters the change put in: what lies between the common
        // start and the common end of the old and the new text.
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype head = 0;
        while (head < shorter && before[head] == input[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        const QStringView added = QStringView(input).mid(head, input.size() - head - tail);
        if (added.isEmpty())
            return Acceptable;   // only deleted
        if (m_edit->m_nMaxChars > 0 && input.size() > m_edit->m_nMaxChars)
            return Invalid;
        if (m_edit->m_bDigitsOnly
            && std::any_of(added.begin(), added.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
            return Invalid;
        return Acceptable;
    }

private:
    CNumericEdit* m_edit;
};

CNumericEdit::CNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new CEditLimits(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_strAccepted = text;
        emit notified();
    });
}

void CNumericEdit::SetDigitsOnly(bool digitsOnly)
{
    m_bDigitsOnly = digitsOnly;
}

void CNumericEdit::SetMaxChars(int maxChars)
{
    m_nMaxChars = std::max(0, maxChars);
}

void CNumericEdit::SetText(const QString& text)
{
    if (text == this->text())
        emit textChanged(text);
    else
        setText(text);
}

int CNumericEdit::Value() const
{
    return ParseInt(text());
}

void CNumericEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit notified();
}

void CNumericEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit notified();
}
