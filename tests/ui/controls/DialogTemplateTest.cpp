#include "widgets/DialogTemplate.h"
#include "ui/UiTestSupport.h"
#include "widgets/DropList.h"
#include "widgets/NiceSliderCtrl.h"
#include "widgets/NumericEdit.h"
#include "widgets/ReportList.h"
#include "widgets/UpDown.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>

namespace {

// A dialog with one control of every kind, laid out like a battle unit dialog.
const TemplateSpec kTemplate{164, "전투편집", 231, 250};
const CtlSpec kControls[] = {
    {-1, CtlKind::Static, "여러개선택가능:\n 컨트롤(Ctrl),\n 쉬프트(Shift)키", 140, 2, 56, 24},
    {1051, CtlKind::ListView, "", 1, 2, 133, 100, kStyleNoHeader | kStyleSingleSel},
    {1107, CtlKind::Static, "제한턴", 139, 30, 22, 8, kStyleRightAlign},
    {-1, CtlKind::GroupBox, "엔딩경험", 136, 40, 90, 40},
    {1191, CtlKind::CheckBox, "사실 엔딩", 141, 52, 46, 10},
    {1057, CtlKind::Edit, "", 140, 84, 51, 12, kStyleDigits | kStyleRightAlign},
    {1065, CtlKind::UpDown, "", 113, 28, 9, 12, kStyleWrap | kStyleArrowKeys | kStyleBuddyRight, 1057},
    {1055, CtlKind::DropList, "", 140, 100, 77, 98},
    {1500, CtlKind::RadioButton, "감소", 4, 110, 24, 10, kStyleGroupStart},
    {1503, CtlKind::RadioButton, "정상", 30, 110, 25, 10},
    {1506, CtlKind::RadioButton, "증가", 56, 110, 26, 10},
    {1510, CtlKind::RadioButton, "감소", 4, 124, 24, 10, kStyleGroupStart},
    {1513, CtlKind::RadioButton, "정상", 30, 124, 25, 10},
    {1082, CtlKind::Slider, "", 4, 140, 144, 18, kStyleNoTabStop},
    {1085, CtlKind::Edit, "", 150, 140, 25, 12, kStyleReadOnly | kStyleNoTabStop},
    {1129, CtlKind::Edit, "", 150, 156, 72, 12, kStyleDisabled},
    {1058, CtlKind::Edit, "", 4, 160, 140, 40, kStyleMultiLine | kStyleReadOnly | kStyleVScroll | kStyleHScroll},
    {1078, CtlKind::Icon, "", 200, 180, 20, 21},
    {1003, CtlKind::TabControl, "", 150, 172, 40, 30, kStyleNoTabStop | kStyleHidden},
    {1, CtlKind::PushButton, "확인", 62, 220, 50, 20},
    {2, CtlKind::PushButton, "닫기", 118, 220, 50, 20, kStyleDefault},
};

class DialogTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog = std::make_unique<QDialog>();
        BuildFromTemplate(m_dialog.get(), kTemplate, kControls);
    }

    template <class T> T* Control(int id) const { return FindControl<T>(m_dialog.get(), id); }

    std::unique_ptr<QDialog> m_dialog;
};

TEST(DialogUnitsTest, DialogFontIsGulimElseNanumGothicAtNinePoints)
{
    const QFont font = DialogFont();
    EXPECT_EQ(font.pointSize(), 9);
    const QString expected = QFontDatabase::hasFamily(QStringLiteral("굴림"))          ? QStringLiteral("굴림")
                             : QFontDatabase::hasFamily(QStringLiteral("Gulim"))       ? QStringLiteral("Gulim")
                             : QFontDatabase::hasFamily(QStringLiteral("NanumGothic")) ? QStringLiteral("NanumGothic")
                                                                                       : QFont().family();
    EXPECT_EQ(font.family(), expected);
}

TEST(DialogUnitsTest, BaseUnitsComeFromTheDialogFont)
{
    const QSize base = DialogBaseUnits();
    const QFontMetrics metrics(DialogFont());
    EXPECT_EQ(base.height(), metrics.height());
    // The average letter width, rounded to whole pixels.
    const double average =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    EXPECT_LE(std::abs(base.width() - average), 0.5 + 1.0 / 52) << average;
    EXPECT_GE(base.width(), 4);
    EXPECT_LE(base.width(), 12);
}

TEST(DialogUnitsTest, DialogUnitsScaleByQuartersAndEighthsRounded)
{
    const QSize base = DialogBaseUnits();
    for (int v = -12; v <= 300; ++v) {
        const QRect r = DluToPixels(v, v, v, v);
        EXPECT_EQ(r.x(), std::lround(v * base.width() / 4.0)) << v;
        EXPECT_EQ(r.width(), std::lround(v * base.width() / 4.0)) << v;
        EXPECT_EQ(r.y(), std::lround(v * base.height() / 8.0)) << v;
        EXPECT_EQ(r.height(), std::lround(v * base.height() / 8.0)) << v;
    }
    EXPECT_EQ(DluToPixels(4, 8, 4, 8), QRect(base.width(), base.height(), base.width(), base.height()));
    EXPECT_EQ(DluToPixels(228, 232), DluToPixels(19, 25, 228, 232).size());
}

TEST_F(DialogTemplateTest, HostGetsSizeTitleFontAndTemplateId)
{
    EXPECT_EQ(m_dialog->property("templateId").toInt(), 164);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("전투편집"));
    EXPECT_EQ(m_dialog->minimumSize(), DluToPixels(231, 250));
    EXPECT_EQ(m_dialog->maximumSize(), DluToPixels(231, 250));
    EXPECT_EQ(m_dialog->font(), DialogFont());
}

TEST_F(DialogTemplateTest, EveryKindMakesItsWidgetWithItsId)
{
    struct {
        int id;
        const char* className;
    } cases[] = {{1051, "CReportList"},    {1107, "QLabel"},    {1191, "QCheckBox"},    {1057, "CNumericEdit"},
                 {1065, "CUpDown"},        {1055, "CDropList"}, {1500, "QRadioButton"}, {1082, "CNiceSliderCtrl"},
                 {1058, "QPlainTextEdit"}, {1078, "QLabel"},    {1003, "QTabWidget"},   {1, "QPushButton"},
                 {2, "QPushButton"}};
    for (const auto& c : cases) {
        QWidget* control = Control<QWidget>(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_STREQ(control->metaObject()->className(), c.className) << c.id;
        EXPECT_EQ(control->parentWidget(), m_dialog.get());
    }
    int withoutId = 0;
    for (QWidget* child : m_dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        withoutId += !child->property("controlId").isValid();
    EXPECT_EQ(withoutId, 2) << "the first static and the group box carry no id";
}

TEST_F(DialogTemplateTest, ControlsSitAtTheirRectanglesInPixels)
{
    for (int id : {1051, 1107, 1191, 1500, 1513, 1082, 1058, 1078, 1, 2})
        EXPECT_EQ(Control<QWidget>(id)->geometry(), [id] {
            for (const CtlSpec& ctl : kControls) {
                if (ctl.id == id)
                    return DluToPixels(ctl.x, ctl.y, ctl.w, ctl.h);
            }
            return QRect();
        }()) << id;
    // The list's height is that of the opened list; the box keeps its font's height.
    auto* drop = Control<CDropList>(1055);
    EXPECT_EQ(drop->geometry(), QRect(DluToPixels(140, 100, 77, 98).topLeft(),
                                      QSize(DluToPixels(77, 0).width(), drop->sizeHint().height())));
}

TEST_F(DialogTemplateTest, UpDownIsWiredAndDockedToItsBuddy)
{
    ASSERT_TRUE(ShowAndActivate(m_dialog.get()));
    auto* edit = Control<CNumericEdit>(1057);
    auto* upDown = Control<CUpDown>(1065);
    ASSERT_EQ(upDown->Buddy(), edit);
    EXPECT_TRUE(upDown->Wrap());
    const QRect editRect = DluToPixels(140, 84, 51, 12);
    EXPECT_EQ(edit->geometry(),
              QRect(editRect.topLeft(), QSize(editRect.width() - upDown->width(), editRect.height())));
    EXPECT_EQ(upDown->geometry(),
              QRect(edit->geometry().right() + 1, editRect.y(), DluToPixels(9, 0).width(), editRect.height()));

    upDown->SetRange(1, 28);
    edit->setText(QStringLiteral("28"));
    QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("28"));
    QTest::keyClicks(edit, QStringLiteral("x7"));
    EXPECT_EQ(edit->text(), QStringLiteral("287")) << "digits only";
}

TEST_F(DialogTemplateTest, StylesReachTheWidgets)
{
    EXPECT_TRUE(Control<QLabel>(1107)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Control<CNumericEdit>(1057)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Control<CNumericEdit>(1057)->IsDigitsOnly());
    EXPECT_FALSE(Control<CNumericEdit>(1129)->IsDigitsOnly());
    EXPECT_TRUE(Control<CNumericEdit>(1085)->isReadOnly());
    EXPECT_FALSE(Control<CNumericEdit>(1129)->isEnabled());
    EXPECT_FALSE(Control<QTabWidget>(1003)->isVisibleTo(m_dialog.get()));
    auto* list = Control<CReportList>(1051);
    EXPECT_TRUE(list->isHeaderHidden());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    auto* help = Control<QPlainTextEdit>(1058);
    EXPECT_TRUE(help->isReadOnly());
    EXPECT_EQ(help->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(DialogTemplateTest, StaticTextsArePlainAndBreakAtNewLines)
{
    QLabel* multi = nullptr;
    for (QLabel* label : m_dialog->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("여러개")))
            multi = label;
    }
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->text(), QStringLiteral("여러개선택가능:\n 컨트롤(Ctrl),\n 쉬프트(Shift)키"));
    EXPECT_TRUE(multi->wordWrap());
    EXPECT_EQ(multi->textFormat(), Qt::PlainText);
    EXPECT_TRUE(multi->alignment() & Qt::AlignTop);
    EXPECT_FALSE(Control<QLabel>(1107)->wordWrap());
}

TEST_F(DialogTemplateTest, TabSkipsControlsWithoutTabStop)
{
    for (int id : {1082, 1085}) {
        QWidget* control = Control<QWidget>(id);
        EXPECT_FALSE(control->focusPolicy() & Qt::TabFocus) << id;
        EXPECT_TRUE(control->focusPolicy() & Qt::ClickFocus) << id << ": a click still focuses";
    }
    EXPECT_FALSE(Control<QWidget>(1003)->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(Control<QWidget>(1057)->focusPolicy() & Qt::TabFocus);
}

TEST_F(DialogTemplateTest, GroupBoxLiesBehindWhatItFrames)
{
    ASSERT_TRUE(ShowAndActivate(m_dialog.get()));
    auto* check = Control<QCheckBox>(1191);
    const QPoint centre = check->geometry().center();
    QWidget* hit = m_dialog->childAt(centre);
    EXPECT_TRUE(hit == check || check->isAncestorOf(hit));
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(check->isChecked());
    auto* frame = m_dialog->findChild<QGroupBox*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("엔딩경험"));
}

TEST_F(DialogTemplateTest, RadioButtonsExcludeEachOtherWithinTheirGroup)
{
    ASSERT_TRUE(ShowAndActivate(m_dialog.get()));
    const auto click = [this](int id) { QTest::mouseClick(Control<QRadioButton>(id), Qt::LeftButton); };
    const auto checked = [this] {
        QList<int> ids;
        for (int id : {1500, 1503, 1506, 1510, 1513})
            if (Control<QRadioButton>(id)->isChecked())
                ids.append(id);
        return ids;
    };
    click(1503);
    click(1513);
    EXPECT_EQ(checked(), (QList<int>{1503, 1513}));
    click(1506);
    EXPECT_EQ(checked(), (QList<int>{1506, 1513}));
    click(1510);
    EXPECT_EQ(checked(), (QList<int>{1506, 1510}));
}

TEST_F(DialogTemplateTest, EnterPressesTheDefaultButtonAndEscapeRejects)
{
    ASSERT_TRUE(ShowAndActivate(m_dialog.get()));
    auto* ok = Control<QPushButton>(1);
    auto* close = Control<QPushButton>(2);
    EXPECT_TRUE(close->isDefault());
    EXPECT_FALSE(ok->isDefault());
    QSignalSpy closeClicks(close, &QPushButton::clicked);
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    auto* edit = Control<CNumericEdit>(1057);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(closeClicks.count(), 1);
    EXPECT_EQ(okClicks.count(), 0);

    QSignalSpy rejected(m_dialog.get(), &QDialog::rejected);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
}

TEST(PageTemplateTest, EnterOnAPagePressesTheFocusedOrTheDefaultButton)
{
    const CtlSpec controls[] = {{1083, CtlKind::Edit, "", 30, 106, 56, 14, kStyleDigits},
                                {1027, CtlKind::DropList, "", 134, 11, 65, 144},
                                {1005, CtlKind::ListView, "", 3, 130, 100, 60},
                                {11031, CtlKind::PushButton, "<이전장수", 116, 133, 47, 19},
                                {1003, CtlKind::PushButton, "다음장수>", 164, 133, 47, 19, kStyleDefault}};
    QWidget window;
    auto* page = new QWidget(&window);
    BuildFromTemplate(page, {134, nullptr, 219, 198}, controls);
    ASSERT_TRUE(ShowAndActivate(&window));
    auto* previous = FindControl<QPushButton>(page, 11031);
    auto* next = FindControl<QPushButton>(page, 1003);
    QSignalSpy previousClicks(previous, &QPushButton::clicked);
    QSignalSpy nextClicks(next, &QPushButton::clicked);
    struct {
        int focusId;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int previous, next;
    } cases[] = {{1083, Qt::Key_Return, {}, 0, 1},
                 {1027, Qt::Key_Return, {}, 0, 1},
                 {1005, Qt::Key_Enter, Qt::KeypadModifier, 0, 1},
                 {11031, Qt::Key_Return, {}, 1, 0},
                 {1003, Qt::Key_Return, {}, 0, 1},
                 {1083, Qt::Key_Return, Qt::ControlModifier, 0, 0},
                 {1083, Qt::Key_Escape, {}, 0, 0}};
    for (const auto& c : cases) {
        QWidget* focus = FindControl<QWidget>(page, c.focusId);
        focus->setFocus();
        previousClicks.clear();
        nextClicks.clear();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(previousClicks.count(), c.previous) << "focus on " << c.focusId;
        EXPECT_EQ(nextClicks.count(), c.next) << "focus on " << c.focusId;
    }
    EXPECT_TRUE(page->isVisible()) << "a page is never closed by Enter or Escape";
    next->setEnabled(false);
    FindControl<QWidget>(page, 1083)->setFocus();
    QTest::keyClick(FindControl<QWidget>(page, 1083), Qt::Key_Return);
    EXPECT_EQ(previousClicks.count(), 0) << "a disabled default button swallows Enter";
}

TEST_F(DialogTemplateTest, FindControlTakesTheFirstOfTheRightType)
{
    // A page built into the dialog repeats id 1057; the dialog's own comes first.
    auto* page = new QWidget(m_dialog.get());
    const CtlSpec pageControls[] = {{1057, CtlKind::Static, "page", 0, 0, 10, 8},
                                    {1200, CtlKind::Static, "only here", 0, 10, 10, 8}};
    BuildFromTemplate(page, {135, nullptr, 100, 100}, pageControls);
    EXPECT_EQ(page->property("templateId").toInt(), 135);
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("전투편집"));
    EXPECT_EQ(FindControl<CNumericEdit>(m_dialog.get(), 1057), Control<CNumericEdit>(1057));
    EXPECT_EQ(FindControl<QLabel>(m_dialog.get(), 1057)->text(), QStringLiteral("page"));
    EXPECT_EQ(FindControl<QLabel>(m_dialog.get(), 1200)->parentWidget(), page);
    EXPECT_EQ(FindControl<QLabel>(m_dialog.get(), 9999), nullptr);
    EXPECT_EQ(FindControl<QLabel>(nullptr, 1057), nullptr);
}

// FindControl looks template controls up by id, faster than searching; a
// control changed after the build must be found, or not, as a search would.
TEST_F(DialogTemplateTest, FindControlSeesControlsChangedAfterTheBuild)
{
    struct Case {
        const char* change;
        void (*apply)(QDialog& dialog, QWidget& edit);
        int idToFind;
        bool editFound;
    };
    const Case cases[] = {
        {"untouched", [](QDialog&, QWidget&) {}, 1057, true},
        {"deleted", [](QDialog&, QWidget& edit) { delete &edit; }, 1057, false},
        {"given another id", [](QDialog&, QWidget& edit) { edit.setProperty("controlId", 4321); }, 1057, false},
        {"found by its new id", [](QDialog&, QWidget& edit) { edit.setProperty("controlId", 4321); }, 4321, true},
        {"moved to another window", [](QDialog&, QWidget& edit) { edit.setParent(nullptr); }, 1057, false},
        {"moved into a child of the dialog",
         [](QDialog& dialog, QWidget& edit) { edit.setParent(new QWidget(&dialog)); }, 1057, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        SetUp();
        QPointer<CNumericEdit> edit = Control<CNumericEdit>(1057);
        ASSERT_TRUE(edit);
        c.apply(*m_dialog, *edit);
        EXPECT_EQ(Control<CNumericEdit>(c.idToFind), c.editFound ? edit.data() : nullptr);
        if (edit && !edit->parent())
            delete edit;
    }
}

TEST(PictureTemplateTest, PictureFromAFileIsShownAtItsOwnSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(48, 40, QImage::Format_RGB32);
    image.fill(QColor(247, 0, 255));
    const QString path = dir.filePath(QStringLiteral("133.png"));
    ASSERT_TRUE(image.save(path));
    const QByteArray utf8 = path.toUtf8();
    const CtlSpec controls[] = {{1087, CtlKind::Picture, utf8.constData(), 19, 25, 192, 178},
                                {-1, CtlKind::Icon, "/no/such/icon.png", 11, 25, 20, 20}};
    QWidget host;
    BuildFromTemplate(&host, {101, nullptr, 228, 232}, controls);
    auto* picture = FindControl<QLabel>(&host, 1087);
    EXPECT_EQ(picture->geometry(), QRect(DluToPixels(19, 25, 0, 0).topLeft(), QSize(48, 40)));
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(5, 5), QColor(247, 0, 255));
    QLabel* missing = nullptr;
    for (QLabel* label : host.findChildren<QLabel*>()) {
        if (label != picture)
            missing = label;
    }
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->geometry(), DluToPixels(11, 25, 20, 20)) << "a missing picture keeps the rectangle";
}

TEST_F(DialogTemplateTest, PictureStaticTakesThePicturesSize)
{
    auto* icon = Control<QLabel>(1078);
    EXPECT_EQ(icon->size(), DluToPixels(20, 21)) << "no picture yet";
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    SetPicture(icon, picture);
    EXPECT_EQ(icon->geometry(), QRect(DluToPixels(200, 180, 0, 0).topLeft(), QSize(32, 32)));
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
}

}   // namespace
