#include "widgets/HyperLink.h"

#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

CHyperLink::CHyperLink(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    hide();
}

bool CHyperLink::AttachToStatic(int id, QWidget* dialog)
{
    QWidget* control = dialog ? FindControl<QWidget>(dialog, id) : nullptr;
    if (!control || control == this)
        return m_bCreated;
    const QVariant text = control->property("text");
    const QRect rect(control->mapTo(dialog, QPoint(0, 0)), control->size());
    if (!CreateLink(rect, text.toString(), dialog))
        return m_bCreated;
    delete control;
    // The link takes the static's place and its id, so that it is found as the static was.
    setProperty("controlId", id);
    return m_bCreated;
}

bool CHyperLink::CreateLink(const QRect& rect, const QString& text, QWidget* parent)
{
    m_strUrl = text;
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    setFont(LinkFont());
    show();
    update();
    m_bCreated = true;
    return true;
}

QFont CHyperLink::LinkFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    font.setUnderline(true);
    return font;
}

void CHyperLink::paintEvent(QPaintEvent*)
{
    if (!m_bCreated)
        return;
    QPainter painter(this);
    painter.setFont(LinkFont());
    painter.setPen(LinkColor());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strUrl);
}

void CHyperLink::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    if (!OpenUrl(QUrl::fromUserInput(m_strUrl)))
        Beep();
}

void CHyperLink::mouseMoveEvent(QMouseEvent* event)
{
    // Nothing else happens while the pointer moves over the link.
    event->accept();
}
