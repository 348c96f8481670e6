#include "widgets/DialogTemplate.h"

#include "widgets/DropList.h"
#include "widgets/NiceSliderCtrl.h"
#include "widgets/NumericEdit.h"
#include "widgets/ReportList.h"
#include "widgets/ResourceImage.h"
#include "widgets/UpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <vector>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QString Utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

Qt::Alignment HorizontalAlignment(unsigned style)
{
    if (style & kStyleCentered)
        return Qt::AlignHCenter;
    if (style & kStyleRightAlign)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget* MakeStatic(QWidget* host, const CtlSpec& ctl)
{
    auto* label = new QLabel(Utf8(ctl.text), host);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(HorizontalAlignment(ctl.style) | Qt::AlignTop);
    label->setWordWrap((ctl.style & kStyleMultiLine) || label->text().contains(u'\n'));
    return label;
}

QWidget* MakePicture(QWidget* host, const CtlSpec& ctl)
{
    auto* label = new QLabel(host);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString path = Utf8(ctl.text);
    if (!path.isEmpty())
        label->setPixmap(QPixmap::fromImage(LoadResourceImage(path)));
    return label;
}

QWidget* MakeEdit(QWidget* host, const CtlSpec& ctl)
{
    if (ctl.style & kStyleMultiLine) {
        auto* edit = new QPlainTextEdit(host);
        edit->setReadOnly(ctl.style & kStyleReadOnly);
        edit->setVerticalScrollBarPolicy((ctl.style & kStyleVScroll) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy((ctl.style & kStyleHScroll) ? Qt::ScrollBarAlwaysOn
                                                                       : Qt::ScrollBarAlwaysOff);
        edit->setLineWrapMode((ctl.style & kStyleHScroll) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setPlainText(Utf8(ctl.text));
        return edit;
    }
    auto* edit = new CNumericEdit(host);
    edit->setAlignment(HorizontalAlignment(ctl.style) | Qt::AlignVCenter);
    edit->setReadOnly(ctl.style & kStyleReadOnly);
    edit->SetDigitsOnly(ctl.style & kStyleDigits);
    // A new edit is empty; setting "" would lay out its text all the same.
    if (ctl.text && *ctl.text)
        edit->setText(Utf8(ctl.text));
    return edit;
}

QWidget* MakeListView(QWidget* host, const CtlSpec& ctl)
{
    auto* list = new CReportList(host);
    list->SetHeaderVisible(!(ctl.style & kStyleNoHeader));
    list->SetMultiSelect(!(ctl.style & kStyleSingleSel));
    list->SetHeaderClickable(!(ctl.style & kStyleNoSortHeader));
    return list;
}

// Radio buttons exclude each other within a run that starts at a control
// marked kStyleGroupStart, as in the resource templates.
class CRadioGroups {
public:
    explicit CRadioGroups(QWidget* host) : m_host(host) {}

    void Add(QWidget* control, const CtlSpec& ctl)
    {
        auto* radio = qobject_cast<QRadioButton*>(control);
        if (ctl.style & kStyleGroupStart)
            m_group = nullptr;
        if (!radio)
            return;
        if (!m_group)
            m_group = new QButtonGroup(m_host);
        m_group->addButton(radio);
    }

private:
    QWidget* m_host;
    QButtonGroup* m_group = nullptr;
};

QWidget* MakeControl(QWidget* host, const CtlSpec& ctl)
{
    switch (ctl.kind) {
    case CtlKind::Static:
        return MakeStatic(host, ctl);
    case CtlKind::Icon:
    case CtlKind::Picture:
        return MakePicture(host, ctl);
    case CtlKind::GroupBox:
        return new QGroupBox(Utf8(ctl.text), host);
    case CtlKind::Edit:
        return MakeEdit(host, ctl);
    case CtlKind::PushButton: {
        // A push button with the focus takes Enter itself, as in dialogs.
        auto* button = new QPushButton(Utf8(ctl.text), host);
        button->setAutoDefault(true);
        button->setDefault(ctl.style & kStyleDefault);
        return button;
    }
    case CtlKind::CheckBox:
        return new QCheckBox(Utf8(ctl.text), host);
    case CtlKind::RadioButton:
        return new QRadioButton(Utf8(ctl.text), host);
    case CtlKind::ListView:
        return MakeListView(host, ctl);
    case CtlKind::DropList:
        return new CDropList(host);
    case CtlKind::UpDown: {
        auto* upDown = new CUpDown(host);
        upDown->SetWrap(ctl.style & kStyleWrap);
        upDown->SetArrowKeys(ctl.style & kStyleArrowKeys);
        upDown->SetAlignment((ctl.style & kStyleBuddyLeft)    ? UdAlign::Left
                             : (ctl.style & kStyleBuddyRight) ? UdAlign::Right
                                                              : UdAlign::None);
        return upDown;
    }
    case CtlKind::Slider:
        return new CNiceSliderCtrl(host);
    case CtlKind::TabControl:
        return new QTabWidget(host);
    }
    return new QWidget(host);
}

void PlaceControl(QWidget* control, const CtlSpec& ctl)
{
    const QRect rect = DluToPixels(ctl.x, ctl.y, ctl.w, ctl.h);
    if (auto* drop = qobject_cast<CDropList*>(control)) {
        // A drop-down list's height in the table is that of the opened list;
        // the closed box is as high as its font needs.
        drop->setGeometry(rect.x(), rect.y(), rect.width(), drop->sizeHint().height());
        drop->SetDroppedHeight(rect.height());
        return;
    }
    control->setGeometry(rect);
    if (auto* label = qobject_cast<QLabel*>(control); label && !label->pixmap().isNull())
        SetPicture(label, label->pixmap());
}

// Enter pressed anywhere on a page that is not a QDialog (a tab page, a
// form) presses the page's default button, as QDialog does for dialogs.
class CDefaultButtonKey : public QObject {
public:
    CDefaultButtonKey(QWidget* host, QPushButton* button) : QObject(host), m_button(button)
    {
        host->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & ~Qt::KeypadModifier);
        const bool enter = plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (!enter || !m_button->isVisible())
            return false;
        if (m_button->isEnabled())
            m_button->click();
        return true;
    }

private:
    QPushButton* m_button;
};

// What BuildFromTemplate made on a host, by id; a child of the host.
class CTemplateIndex : public QObject {
public:
    explicit CTemplateIndex(QWidget* host) : QObject(host) {}

    void Add(int id, QWidget* control) { m_controls[id].append(control); }

    QList<QWidget*> Find(const QWidget* host, int id) const
    {
        QList<QWidget*> found;
        for (const QPointer<QWidget>& control : m_controls.value(id)) {
            // One deleted, moved elsewhere or given another id since is not
            // where a search would find it.
            if (control && control->parentWidget() == host && control->property("controlId").toInt() == id)
                found.append(control);
        }
        return found;
    }

private:
    QHash<int, QList<QPointer<QWidget>>> m_controls;
};

}   // namespace

QList<QWidget*> TemplateControls(const QWidget* host, int id)
{
    for (const QObject* child : host->children()) {
        if (const auto* index = dynamic_cast<const CTemplateIndex*>(child))
            return index->Find(host, id);
    }
    return {};
}

QFont DialogFont()
{
    static const QFont font = [] {
        // 굴림 comes with Korean Windows. Other Windows systems have 맑은 고딕
        // (asked for by both its names, as either may be listed); Linux has
        // NanumGothic (fonts-nanum). Asking Linux for 맑은 고딕 could give
        // whatever font fontconfig stands in for it.
        const QString families[] = {QStringLiteral("굴림"), QStringLiteral("Gulim"),
#ifdef Q_OS_WIN
                                    QStringLiteral("맑은 고딕"), QStringLiteral("Malgun Gothic"),
#endif
                                    QStringLiteral("NanumGothic")};
        // One list of the installed families: asking for each name on its
        // own has fontconfig resolve it as an alias, close to a million
        // instructions apiece.
        const QStringList installed = QFontDatabase::families();
        for (const QString& family : families) {
            if (installed.contains(family, Qt::CaseInsensitive))
                return QFont(family, 9);
        }
        QFont fallback;
        fallback.setPointSize(9);
        return fallback;
    }();
    return font;
}

QSize DialogBaseUnits()
{
    static const QSize units = [] {
        const QFontMetrics metrics(DialogFont());
        const int letters =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        return QSize((letters / 26 + 1) / 2, metrics.height());
    }();
    return units;
}

QRect DluToPixels(int x, int y, int w, int h)
{
    const QSize base = DialogBaseUnits();
    return QRect(MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8), MulDiv(w, base.width(), 4),
                 MulDiv(h, base.height(), 8));
}

QSize DluToPixels(int w, int h)
{
    return DluToPixels(0, 0, w, h).size();
}

void SetPicture(QLabel* label, const QPixmap& pixmap)
{
    label->setPixmap(pixmap);
    if (!pixmap.isNull())
        label->resize(pixmap.deviceIndependentSize().toSize());
}

void BuildFromTemplate(QWidget* host, const TemplateSpec& tmpl, std::span<const CtlSpec> controls)
{
    host->setFont(DialogFont());
    host->setFixedSize(DluToPixels(tmpl.w, tmpl.h));
    if (tmpl.title && *tmpl.title)
        host->setWindowTitle(QString::fromUtf8(tmpl.title));
    host->setProperty("templateId", tmpl.templateId);

    auto* index = new CTemplateIndex(host);
    CRadioGroups radios(host);
    std::vector<std::pair<CUpDown*, int>> upDowns;
    std::vector<QWidget*> frames;
    for (const CtlSpec& ctl : controls) {
        QWidget* control = MakeControl(host, ctl);
        if (ctl.id > 0) {
            control->setProperty("controlId", ctl.id);
            index->Add(ctl.id, control);
        }
        PlaceControl(control, ctl);
        if (ctl.style & kStyleDisabled)
            control->setEnabled(false);
        if (ctl.style & kStyleNoTabStop)
            control->setFocusPolicy(Qt::FocusPolicy(control->focusPolicy() & ~Qt::TabFocus));
        if (ctl.style & kStyleHidden)
            control->setVisible(false);
        radios.Add(control, ctl);
        if (auto* upDown = qobject_cast<CUpDown*>(control))
            upDowns.emplace_back(upDown, ctl.buddy);
        if (ctl.kind == CtlKind::GroupBox)
            frames.push_back(control);
    }
    for (QWidget* frame : frames)
        frame->lower();
    if (!qobject_cast<QDialog*>(host)) {
        for (QPushButton* button : host->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
            if (button->isDefault()) {
                new CDefaultButtonKey(host, button);
                break;
            }
        }
    }
    for (const auto& [upDown, buddyId] : upDowns) {
        if (buddyId > 0)
            upDown->SetBuddy(FindControl<CNumericEdit>(host, buddyId));
    }
}
