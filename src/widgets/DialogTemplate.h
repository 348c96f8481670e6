// Pages and dialogs are built from tables like the resource templates they
// come from: every control with its kind, text, id and rectangle in dialog
// units. Dialog units follow the dialog font, so windows keep their
// proportions whatever font the system has.
//
// A host built here carries its template number as the property
// "templateId"; every control with an id carries it as "controlId".
#pragma once

#include <QLabel>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <span>

// The dialogs' font: 굴림 9 pt, else on Windows 맑은 고딕 9 pt, else
// NanumGothic 9 pt, else the default font.
QFont DialogFont();

// The dialog font's base units: the average width of the letters A..Z and
// a..z, rounded, and the font's height, in pixels.
QSize DialogBaseUnits();

// Dialog units to pixels: x and widths in quarters of the base width, y and
// heights in eighths of the base height, each rounded to the nearest pixel
// (halves away from zero).
QRect DluToPixels(int x, int y, int w, int h);
QSize DluToPixels(int w, int h);

enum class CtlKind {
    Static,        // QLabel, top-left aligned plain text; "\n" breaks lines
    Icon,          // QLabel showing a picture; text is its resource path, may be empty
    Picture,       // as Icon
    GroupBox,      // QGroupBox, kept behind the other controls
    Edit,          // CNumericEdit, or a read-only-capable QPlainTextEdit with kStyleMultiLine
    PushButton,    // QPushButton
    CheckBox,      // QCheckBox
    RadioButton,   // QRadioButton, exclusive within its group (kStyleGroupStart)
    ListView,      // CReportList
    DropList,      // CDropList; the height is that of the opened list
    UpDown,        // CUpDown; buddy names the edit's id
    Slider,        // CNiceSliderCtrl
    TabControl,    // QTabWidget
};

enum : unsigned {
    kStyleCentered = 1u << 0,     // text centred (statics, edits)
    kStyleRightAlign = 1u << 1,   // text right-aligned (statics, edits)
    kStyleReadOnly = 1u << 2,     // edits
    kStyleDigits = 1u << 3,       // edits: only 0..9 may be typed
    kStyleMultiLine = 1u << 4,    // edits: several lines; statics: word wrap
    kStyleDefault = 1u << 5,      // push button: the default button
    kStyleDisabled = 1u << 6,
    kStyleNoTabStop = 1u << 7,       // not reached with Tab (a click still focuses)
    kStyleWrap = 1u << 8,            // up-down: wraps around at both ends
    kStyleBuddyLeft = 1u << 9,       // up-down: docks at the left edge of its buddy
    kStyleBuddyRight = 1u << 10,     // up-down: docks at the right edge of its buddy
    kStyleArrowKeys = 1u << 11,      // up-down: Up and Down in the buddy step
    kStyleGroupStart = 1u << 12,     // starts a new group of radio buttons
    kStyleVScroll = 1u << 13,        // multi-line edit: vertical scroll bar
    kStyleHScroll = 1u << 14,        // multi-line edit: horizontal scroll bar, no wrapping
    kStyleNoHeader = 1u << 15,       // list view: no column headings
    kStyleSingleSel = 1u << 16,      // list view: one row at a time
    kStyleNoSortHeader = 1u << 17,   // list view: headings cannot be clicked
    kStyleHidden = 1u << 18,
};

struct CtlSpec {
    int id;   // 0 or -1: a control without id
    CtlKind kind;
    const char* text;   // UTF-8; nullptr or "" for none
    int x, y, w, h;     // dialog units
    unsigned style = 0;
    int buddy = 0;   // up-down: the id of its edit
};

struct TemplateSpec {
    int templateId;
    const char* title;   // UTF-8; nullptr or "" leaves the title alone
    int w, h;            // dialog units
};

// Creates the controls of the table as children of host, in table order
// (which is also the Tab order), and gives host the template's fixed size,
// the dialog font and its title. Enter presses the push button that has the
// focus, else the kStyleDefault button, on any host (a page as well as a
// dialog); a QDialog host is cancelled by Escape.
void BuildFromTemplate(QWidget* host, const TemplateSpec& tmpl, std::span<const CtlSpec> controls);

// The controls with id that BuildFromTemplate made on host and that still
// carry that id there, in table order; empty for any other widget.
QList<QWidget*> TemplateControls(const QWidget* host, int id);

// The first descendant of root (in creation order) of type T whose
// controlId is id, or nullptr.
template <class T> T* FindControl(const QWidget* root, int id)
{
    if (!root)
        return nullptr;
    // A template's own controls are the first children of its host, so the
    // first of them that is a T is the one a search would find. Looked up
    // by id: reading every descendant's dynamic property cost a third of
    // building the officer page.
    for (QWidget* control : TemplateControls(root, id)) {
        if (T* match = qobject_cast<T*>(control))
            return match;
    }
    const QList<T*> candidates = root->findChildren<T*>();
    for (T* candidate : candidates) {
        const QVariant controlId = candidate->property("controlId");
        if (controlId.isValid() && controlId.toInt() == id)
            return candidate;
    }
    return nullptr;
}

// Shows a picture in an Icon or Picture static: drawn at its top-left
// corner, and the static takes the picture's size, as picture statics do.
void SetPicture(QLabel* label, const QPixmap& pixmap);
