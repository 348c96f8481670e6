// The about box and its link.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/AboutDlg.h"
#include "shell/TitleLine.h"
#include "ui/support/ShellDriver.h"

namespace {

TEST(AboutDlgTest, ShowsTheTitleLineAndALinkInPlaceOfItsStatic)
{
    CAboutDlg about;
    // Id 100 is the same one the recorder reports in Modals() when the frame's About action opens
    // this box.
    EXPECT_EQ(about.property("templateId").toInt(), 100);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Talvenor 정보"));
    EXPECT_EQ(FindControl<QLabel>(&about, 1118)->text(), TitleLine());
    EXPECT_EQ(FindControl<QLabel>(&about, 1119), nullptr);   // replaced by the link
    auto* link = about.findChild<CHyperLink*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->geometry(), DluToPixels(14, 49, 102, 10));
    EXPECT_FALSE(link->Url().isEmpty());
}

// Each half builds its own frame and recorder, so a sound recorded in the first cannot satisfy or
// spoil the check in the second.
TEST(AboutDlgTest, ConfirmPlaysTheCueEscapePlaysNone)
{
    {
        CMainFrame frame;
        PromptRecorder prompts;
        // The button with id 1 confirms, and the recorder presses it as soon as the modal opens.
        prompts.OnNextModal([](QDialog& about) { ClickButton(FindControl<QAbstractButton>(&about, 1)); });
        frame.m_actAbout->trigger();
        EXPECT_EQ(prompts.Modals(), std::vector<int>{100});
        EXPECT_EQ(prompts.Sounds(), std::vector<int>{162});
    }
    {
        CMainFrame frame;
        PromptRecorder prompts;
        prompts.OnNextModal([](QDialog& about) { QTest::keyClick(&about, Qt::Key_Escape); });
        frame.m_actAbout->trigger();
        EXPECT_TRUE(prompts.Sounds().empty());
    }
}

TEST(AboutDlgTest, ClickingTheLinkOpensItsAddress)
{
    CAboutDlg about;
    // The box must be shown and active for the simulated click to reach the link.
    ASSERT_TRUE(ShowAndActivate(&about));
    auto* link = about.findChild<CHyperLink*>();
    PromptRecorder prompts;
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(prompts.OpenedUrls().size(), 1);
    // The expected address is the link's text parsed by QUrl::fromUserInput.
    EXPECT_EQ(prompts.OpenedUrls().front(), QUrl::fromUserInput(link->Url()));
}

}   // namespace
