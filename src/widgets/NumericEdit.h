// The one-line edit of the pages and dialogs: plain text edits and numeric
// edits alike.
//
// Change notification: every change of the text raises QLineEdit::textChanged,
// whether the user typed it or the program set it with setText, so a page
// that must react to both (the level rules, the slider binding) connects to
// textChanged only. SetText also notifies when the text does not change, as
// setting an edit's text always did; plain setText is silent then.
//
// notified() is the edit's general notice to its page: it comes with every
// change of the text and whenever the edit gains or loses the focus.
//
// Limits ("digits only", a maximum number of characters) refuse what the user
// types or pastes, never what the program sets: "255" set into a two-character
// edit shows "255".
#pragma once

#include <QLineEdit>

class CNumericEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CNumericEdit(QWidget* parent = nullptr);

    // Only the characters 0..9 may be typed or pasted.
    void SetDigitsOnly(bool digitsOnly);
    bool IsDigitsOnly() const { return m_bDigitsOnly; }

    // At most maxChars characters may be typed or pasted; 0 means no limit.
    // Deleting is always allowed, also from a longer text set by the program.
    void SetMaxChars(int maxChars);
    int MaxChars() const { return m_nMaxChars; }

    // Sets the text and raises textChanged (and notified) even when the text
    // stays the same.
    void SetText(const QString& text);

    // The text's decimal value (ParseInt).
    int Value() const;

signals:
    void notified();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CEditLimits;

    bool m_bDigitsOnly = false;
    int m_nMaxChars = 0;
    // The text as it was after the last accepted change; the limits judge
    // only what a user's edit adds to it.
    QString m_strAccepted;
};
