// A clickable address in a dialog: it takes the place of a static text,
// draws the text in blue underlined Arial and opens it with the desktop's
// default handler when clicked, beeping when that fails.
//
// A dialog keeps its link as a member; the link window becomes the dialog's
// child when it is attached.
#pragma once

#include <QString>
#include <QWidget>

class CHyperLink : public QWidget {
    Q_OBJECT

public:
    explicit CHyperLink(QWidget* parent = nullptr);

    // Replaces the dialog's control with this controlId by the link: takes
    // its text, position and size, and deletes it. Returns whether the link
    // is in place afterwards (also when it was attached before and no such
    // control is left).
    bool AttachToStatic(int id, QWidget* dialog);
    // Shows the link with this text at rect of parent.
    bool CreateLink(const QRect& rect, const QString& text, QWidget* parent);

    QString Url() const { return m_strUrl; }

    // The link's font: Arial (or a look-alike where Arial is missing),
    // 16 pixels, underlined.
    static QFont LinkFont();
    static QColor LinkColor() { return QColor(0, 0, 200); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_strUrl;
    bool m_bCreated = false;
};
