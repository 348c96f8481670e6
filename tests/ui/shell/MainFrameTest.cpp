// The main window before and after a slot is opened, its menu, status bar,
// tabs and the usage page.
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QWheelEvent>

#include "shell/HelpText.h"
#include "shell/TitleLine.h"
#include "shell/UsagePage.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"

namespace {

using MainFrameTest = DemoFolderTest;

const QStringList kTabCaptions{"처음", "창고아이템", "기타아이템", "장수편집", "전투상황", "사용설명"};

QStringList TabCaptions(const CPageTabCtrl& tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs.count(); ++i)
        texts << tabs.tabText(i);
    return texts;
}

TEST_F(MainFrameTest, StartsWithThePictureTitleMenuAndStatusBar)
{
    CMainFrame frame;
    frame.show();
    CTalvenorView& view = frame.GetActiveView();

    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Velmora 에디터 by Quendrel  (버젼 1.6)"));
    EXPECT_TRUE(view.m_picture->isVisible());
    EXPECT_FALSE(view.m_tabPages->isVisible());
    EXPECT_EQ(view.m_picture->pixmap().size(), QSize(343, 264));
    EXPECT_EQ(view.property("templateId").toInt(), 101);
    EXPECT_EQ(view.m_tabPages->property("controlId").toInt(), 1003);
    EXPECT_EQ(view.m_picture->property("controlId").toInt(), 1087);

    QStringList menus;
    for (QAction* menu : frame.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"파일(&F)", "도움말(&H)"}));
    EXPECT_EQ(frame.m_actOpen->text(), QStringLiteral("열기(&O)...\tCtrl+O"));
    EXPECT_EQ(frame.m_actSave->text(), QStringLiteral("저장(&S)...\tCtrl+S"));
    EXPECT_EQ(frame.m_actExit->text(), QStringLiteral("종료(&X)"));
    EXPECT_EQ(frame.m_actAbout->text(), QStringLiteral("Talvenor 정보(&A)..."));
    EXPECT_EQ(frame.m_actOpen->statusTip(), QStringLiteral("기존 문서를 엽니다"));
    EXPECT_EQ(frame.m_actSave->statusTip(), QStringLiteral("현재 열려진 문서를 저장합니다."));
    EXPECT_EQ(frame.m_actOpen->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(frame.m_actSave->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(frame.statusBar()->isVisible());
}

TEST_F(MainFrameTest, WindowHasAFixedSizeAndCanOnlyBeMinimised)
{
    CMainFrame frame;
    frame.show();
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    const Qt::WindowFlags flags = frame.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // The form fits the window: the view is not squeezed by menu or status bar.
    EXPECT_EQ(frame.GetActiveView().size(), DluToPixels(228, 232));
}

TEST_F(MainFrameTest, PagesAndIconsAreMadeBeforeTheWindowShows)
{
    // Every control exists, with its id, before any slot is opened, and the
    // tab captions are in place although they are given after the tabs.
    CMainFrame frame;
    CTalvenorView& view = frame.GetActiveView();
    CPageTabCtrl& tabs = *view.m_tabPages;
    ASSERT_EQ(tabs.count(), 6);
    EXPECT_TRUE(tabs.isHidden());
    EXPECT_EQ(TabCaptions(tabs), kTabCaptions);
    EXPECT_EQ(tabs.widget(3)->property("templateId").toInt(), 134);
    EXPECT_NE(FindControl<QWidget>(&frame, 1082), nullptr);
    EXPECT_EQ(view.m_icons.m_imgItemSmall.size(), 87);
    EXPECT_EQ(view.m_icons.m_imgConsumableLarge.size(), 17);
}

TEST_F(MainFrameTest, SixTabsInOrderAndSwitchingByClick)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    CPageTabCtrl& tabs = Pages(frame);
    ASSERT_TRUE(tabs.isVisible());

    EXPECT_EQ(TabCaptions(tabs), kTabCaptions);
    const QList<int> templates{131, 132, 133, 134, 135, 136};
    for (int i = 0; i < tabs.count(); ++i)
        EXPECT_EQ(tabs.widget(i)->property("templateId").toInt(), templates[i]) << i;

    EXPECT_EQ(tabs.m_nCurPage, 0);
    EXPECT_TRUE(tabs.widget(0)->isVisible());
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(tabs.m_nCurPage, 3);
    EXPECT_TRUE(tabs.widget(3)->isVisible());
    EXPECT_FALSE(tabs.widget(0)->isVisible());

    // A click on the tab already shown, or right of the last tab, changes nothing.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(tabs.m_nCurPage, 3);
    ASSERT_LT(bar->width(), tabs.width());
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(tabs.width() - 3, bar->height() / 2));
    EXPECT_EQ(tabs.m_nCurPage, 3);
    EXPECT_TRUE(tabs.widget(3)->isVisible());
}

TEST_F(MainFrameTest, OnlyAClickOnATabChangesThePage)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    CPageTabCtrl& tabs = Pages(frame);
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(tabs.m_nCurPage, 2);
    // A control of the page, which the keys below reach first.
    QWidget* control = nullptr;
    for (QWidget* child : tabs.widget(2)->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus && !control)
            control = child;
    ASSERT_NE(control, nullptr);

    // The wheel over the tab strip, and the keys a tab widget would take
    // from a control inside a page, leave the page as it is.
    const QPoint overTab = bar->tabRect(2).center();
    for (int delta : {120, -120}) {
        QWheelEvent wheel(overTab, bar->mapToGlobal(overTab), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        EXPECT_EQ(tabs.currentIndex(), 2) << "wheel " << delta;
    }
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Tab, Qt::ControlModifier},
                {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                {Qt::Key_PageDown, Qt::ControlModifier},
                {Qt::Key_PageUp, Qt::ControlModifier}};
    for (const auto& k : keys) {
        QTest::keyClick(control, Qt::Key(k.key), k.modifiers);
        EXPECT_EQ(tabs.currentIndex(), 2) << "key " << k.key;
    }
    EXPECT_EQ(tabs.m_nCurPage, 2);
    EXPECT_TRUE(tabs.widget(2)->isVisible());

    // The tab strip is no stop of the Tab key, so the arrow keys never reach it.
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
}

// The ids of the pages' controls that gain the focus, in order; 0 for a page
// itself.
class PageFocusLog : public QObject {
public:
    explicit PageFocusLog(CPageTabCtrl& tabs) : m_tabs(tabs) { qApp->installEventFilter(this); }
    ~PageFocusLog() override { qApp->removeEventFilter(this); }

    QList<int> m_gained;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn && widget && m_tabs.isAncestorOf(widget) && widget != m_tabs.tabBar())
            m_gained.append(widget->property("controlId").toInt());
        return false;
    }

private:
    CPageTabCtrl& m_tabs;
};

TEST_F(MainFrameTest, APageShownByItsTabTakesTheFocusOnItsFirstTabStop)
{
    // The first control of each page's template that Tab reaches, or 0 where
    // a page shows none: the battle page has only its note outside a battle,
    // and read-only edits first in a prepared or running battle.
    struct Case {
        int slot;
        int firstTabStop[6];
    };
    const Case cases[] = {
        {0, {1083, 1005, 1007, 1027, 0, 1100}},
        {1, {1083, 1005, 1007, 1027, 1205, 1100}},
        {2, {1083, 1005, 1007, 1027, 1106, 1100}},
    };
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    CPageTabCtrl& tabs = Pages(frame);
    QTabBar* bar = tabs.tabBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        OpenSlot(frame, prompts, c.slot);
        ASSERT_TRUE(ShowAndActivate(&frame));
        // Each page is left from a control other than its first, and every
        // page is reached from another one, the first page last.
        for (int tab : {1, 2, 3, 4, 5, 0, 3, 0}) {
            PageFocusLog log(tabs);
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            ASSERT_EQ(tabs.m_nCurPage, tab);
            QWidget* page = tabs.widget(tab);
            const int id = c.firstTabStop[tab];
            QWidget* expected = id ? FindControl<QWidget>(page, id) : page;
            ASSERT_NE(expected, nullptr) << id;
            EXPECT_EQ(QApplication::focusWidget(), expected) << "tab " << tab;
            // Straight there: no control of the page left before gets the
            // focus back on the way.
            EXPECT_EQ(log.m_gained, QList<int>{id}) << "tab " << tab;
            if (tab == 0) {
                QTest::mouseClick(FindControl<QWidget>(page, 1084), Qt::LeftButton);
            } else if (tab == 3) {
                QTest::mouseClick(FindControl<QWidget>(page, 11004), Qt::LeftButton);
            }
        }
    }

    // A click on the tab shown leaves the focus where it is.
    QWidget* share = FindControl<QWidget>(tabs.widget(0), 1084);
    ASSERT_EQ(QApplication::focusWidget(), share);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(QApplication::focusWidget(), share);
}

TEST_F(MainFrameTest, TypingRightAfterATabSwitchReplacesTheFirstEditsText)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    ASSERT_TRUE(ShowAndActivate(&frame));
    QTabBar* bar = Pages(frame).tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    auto* money = FindControl<QLineEdit>(Pages(frame).widget(0), 1083);
    EXPECT_EQ(money->text(), QStringLiteral("7"));

    frame.m_actSave->trigger();
    const QByteArray saved = DiskBytes(QStringLiteral("SV00D.E5S"));
    EXPECT_EQ(saved.mid(50, 4), QByteArray("\x07\0\0\0", 4));
}

TEST_F(MainFrameTest, UsagePageShowsTheTitleAndTheHelpTextFromItsTop)
{
    const QStringList lines = HelpText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 52);   // 51 lines, each ended by CR LF
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("1.실행방법\t"));
    for (int n : {5, 13, 15, 24, 28, 41, 42, 50})
        EXPECT_TRUE(lines[n - 1].endsWith(u' ') && !lines[n - 1].endsWith(QStringLiteral("  "))) << n;
    EXPECT_TRUE(lines[30].contains(QStringLiteral("있는데.  그정도가")));
    EXPECT_TRUE(lines[41].contains(QStringLiteral("힘들때,  이 기능을")));
    EXPECT_EQ(lines[2], QStringLiteral("    Velmora이 설치된 폴더에 옮겨놓고 실행을 시켜주시면 됩니다."));
    EXPECT_EQ(lines[50], QStringLiteral("개발자의 책임은 없습니다."));

    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    CUsagePage* usage = Pages(frame).m_usagePage;
    auto* title = FindControl<QLineEdit>(usage, 1100);
    auto* help = FindControl<QPlainTextEdit>(usage, 1058);
    ASSERT_TRUE(title && help);
    EXPECT_EQ(title->text(), TitleLine());
    EXPECT_EQ(help->toPlainText(), QString(HelpText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_TRUE(help->isReadOnly());

    // A second open scrolls the help text back to its top.
    Pages(frame).setCurrentIndex(5);
    help->moveCursor(QTextCursor::End);
    help->ensureCursorVisible();
    OpenSlot(frame, prompts, 1);
    EXPECT_EQ(help->textCursor().position(), 0);
}

}   // namespace
