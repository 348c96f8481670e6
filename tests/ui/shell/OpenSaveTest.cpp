// File > Open and File > Save through the real main window: what is loaded,
// shown, written and reported.
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>

#include <functional>
#include <map>

#include "items/FirstPage.h"
#include "model/SafeWriteTesting.h"
#include "shell/TalvenorView.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"

namespace {

using OpenSaveTest = DemoFolderTest;

// The slot files checked byte for byte around a save; with kOtherFiles they make up the set a save
// must leave untouched, except the open slot's own file.
const QStringList kSlotFiles{"SV00D.E5S", "SV01D.E5S", "SV02D.E5S", "SV03D.E5S",
                             "SV05D.E5S", "SV06D.E5S", "SV08D.E5S", "SV09D.E5S"};
const QStringList kOtherFiles{"SV02S.E5S", "SV06S.E5S", "SVCMN.E5S"};

// Without an open slot, Save shows nothing, rewrites no file and makes no backup.
TEST_F(OpenSaveTest, SaveBeforeAnyOpenDoesNothing)
{
    CMainFrame frame;
    PromptRecorder prompts;
    frame.m_actSave->trigger();
    EXPECT_TRUE(prompts.Log().isEmpty());
    for (const QString& name : kSlotFiles + kOtherFiles)
        EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString();
    EXPECT_FALSE(QFile::exists(PathOf("SV00D.E5S.bak")));
}

// Slot 2 is the chooser's third row, so the caption starts "No.  3". The status bar repeats that
// caption, and the tabs replace the start picture.
TEST_F(OpenSaveTest, OpenShowsTheTabsSetsTheCaptionAndLoadsTheSlot)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 2);

    EXPECT_EQ(prompts.Sounds(), std::vector<int>{162});
    EXPECT_EQ(prompts.Modals(), std::vector<int>{137});
    ASSERT_GE(prompts.Log().size(), 2);
    // The order matters as well as the counts: Open's sound 162 comes before the chooser, modal
    // 137.
    EXPECT_EQ(prompts.Log().mid(0, 2), (QStringList{"sound 162", "modal 137"})) << "the cue before the chooser";
    EXPECT_TRUE(SlotLoaded);
    EXPECT_TRUE(CommonFileLoaded);
    EXPECT_EQ(frame.GetDocument().m_nSlot, 2);
    EXPECT_EQ(theSlotFile.GetSlotFilePath(), "SV02D.E5S");
    EXPECT_TRUE(frame.windowTitle().startsWith(QStringLiteral("No.  3 - ")));
    // The row's number, " - ", then the row's description as the chooser shows it.
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("No.  3 - 제8장 서주 공방전  -  하비성- (제 25턴)"));
    EXPECT_EQ(frame.statusBar()->currentMessage(), frame.windowTitle());
    EXPECT_FALSE(frame.GetActiveView().m_picture->isVisible());
    EXPECT_TRUE(frame.GetActiveView().m_tabPages->isVisible());
}

// The bytes a save may rewrite without an edit: the pages store money, share,
// deployable units, warehouse, consumables and the officer shown (officer 0),
// normalising values the pages would never write.
QByteArray MaskStoredFields(QByteArray slotFile)
{
    // Each pair is an offset and a length that a save may rewrite. For example, {50, 4} is the
    // money, which another test sees written as 07 00 00 00 at offset 50, and {87, 617} covers
    // bytes 87 to 703. Replacing each range with as many zero bytes keeps the size unchanged.
    const std::pair<int, int> stored[] = {{50, 4}, {65, 1}, {86, 1}, {87, 617}, {5344, 25}};
    for (auto [offset, length] : stored)
        slotFile.replace(offset, length, QByteArray(length, '\0'));
    return slotFile;
}

TEST_F(OpenSaveTest, SaveWithoutEditsRewritesNothingButWhatThePagesStore)
{
    // Each pass takes its baseline from the disk, not from the fixture, so an earlier pass's save
    // is what the next pass compares against.
    for (int slot : {0, 1, 2, 3, 6, 8}) {
        std::map<QString, QByteArray> before;
        for (const QString& name : kSlotFiles + kOtherFiles)
            before[name] = DiskBytes(name);

        CMainFrame frame;
        ASSERT_TRUE(ShowAndActivate(&frame));
        PromptRecorder prompts;
        OpenSlot(frame, prompts, slot);
        frame.m_actSave->trigger();
        EXPECT_EQ(prompts.MessageTexts().last(), QStringLiteral("저장되었습니다.")) << slot;
        // Save makes no sound, so only Open's cue appears in the sound list.
        EXPECT_EQ(prompts.Sounds(), std::vector<int>{162}) << slot << ": the cue of Open only; Save is silent";

        const QString slotName = QString::fromStdString(SlotFileName(slot));
        // The size is checked on its own because masking keeps the size, so a changed length would
        // not show up in the masked comparison.
        EXPECT_EQ(DiskBytes(slotName).size(), before[slotName].size()) << slot;
        EXPECT_EQ(MaskStoredFields(DiskBytes(slotName)), MaskStoredFields(before[slotName])) << slot;
        // Battle files are written with their turn, season and weather as loaded.
        for (const QString& name : kSlotFiles + kOtherFiles) {
            if (name == slotName)
                continue;
            EXPECT_EQ(DiskBytes(name), before[name]) << slot << " " << name.toStdString();
        }
    }
    // The first overwrite of each file in this run kept its previous content;
    // a file whose content did not change was not written at all.
    EXPECT_EQ(DiskBytes("SV02D.E5S.bak"), FixtureBytes("SV02D.E5S"));
    EXPECT_FALSE(QFile::exists(QStringLiteral("SVCMN.E5S.bak")));
}

TEST_F(OpenSaveTest, CancellingAfterAnEarlierOpenChangesNothing)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 1);
    const QString caption = frame.windowTitle();
    Pages(frame).setCurrentIndex(2);

    // Cancel at the confirmation, then close the chooser.
    OpenSlot(frame, prompts, 3, /*confirm=*/false);
    EXPECT_EQ(frame.windowTitle(), caption);
    EXPECT_EQ(frame.GetDocument().m_nSlot, 1);
    EXPECT_EQ(theSlotFile.GetSlotFilePath(), "SV01D.E5S");
    EXPECT_EQ(Pages(frame).currentIndex(), 2);
}

TEST_F(OpenSaveTest, ASecondOpenKeepsTheTabShown)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    QTabBar* bar = Pages(frame).tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    // Reopening keeps both the tab widget's index and m_nCurPage on tab 3. Slot 8 is the ninth
    // row, so the caption starts "No.  9".
    OpenSlot(frame, prompts, 8);
    EXPECT_EQ(Pages(frame).currentIndex(), 3);
    EXPECT_EQ(Pages(frame).m_nCurPage, 3);
    EXPECT_EQ(frame.GetDocument().m_nSlot, 8);
    EXPECT_TRUE(frame.windowTitle().startsWith(QStringLiteral("No.  9 - ")));
}

TEST_F(OpenSaveTest, MissingCommonFileIsReportedOnceAndNeverCreated)
{
    ASSERT_TRUE(QFile::remove(PathOf("SVCMN.E5S")));
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    // The missing catalogue is reported exactly once per open, with caption "Talvenor" and no
    // icon. The slot still loads.
    EXPECT_EQ(prompts.MessageTexts().count(QStringLiteral("보물도감 열기실패")), 1);
    EXPECT_EQ(prompts.Messages().back().caption, QStringLiteral("Talvenor"));
    EXPECT_EQ(prompts.Messages().back().icon, MsgIcon::None);
    EXPECT_FALSE(CommonFileLoaded);
    EXPECT_TRUE(SlotLoaded);

    // Save still reports success without a catalogue, and it must not create one.
    frame.m_actSave->trigger();
    EXPECT_EQ(prompts.MessageTexts().last(), QStringLiteral("저장되었습니다."));
    EXPECT_FALSE(QFile::exists(PathOf("SVCMN.E5S")));
}

TEST_F(OpenSaveTest, AFailedWriteIsReportedByNameAndLosesNothing)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    theSlotFile.SetMoney(5);   // a change that must not reach the disk half-written

    // Injected write failure. It is reset to -1 right after the save, so later writes in the test
    // are not affected by it.
    FailWritesAfterForTesting(100);   // the disk fills up during the first write
    frame.m_actSave->trigger();
    FailWritesAfterForTesting(-1);

    const MessageRecord& report = prompts.Messages().back();
    EXPECT_NE(report.text, QStringLiteral("저장되었습니다."));
    EXPECT_TRUE(report.text.contains(QStringLiteral("SV00D.E5S"))) << report.text.toStdString();
    EXPECT_EQ(report.caption, QStringLiteral("Talvenor"));
    // The failed save leaves the old bytes in place, not the edited money, and leaves no temporary
    // file behind.
    EXPECT_EQ(DiskBytes("SV00D.E5S"), FixtureBytes("SV00D.E5S"));
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*.tmp*"}, QDir::Files), QStringList());
}

TEST_F(OpenSaveTest, ClosingAfterEditsAsksNothingAndWritesNothing)
{
    const struct {
        const char* how;
        std::function<void(CMainFrame&)> close;
    } ways[] = {
        {"종료", [](CMainFrame& frame) { frame.m_actExit->trigger(); }},
        {"close box", [](CMainFrame& frame) { frame.close(); }},
    };
    for (const auto& way : ways) {
        CMainFrame frame;
        ASSERT_TRUE(ShowAndActivate(&frame));
        PromptRecorder prompts;
        OpenSlot(frame, prompts, 0);
        // The prompt log is captured right after Open. Closing must add nothing to it: no question
        // and no sound.
        const QStringList opened = prompts.Log();
        auto* money = FindControl<QLineEdit>(Pages(frame).m_firstPage, 1083);
        ASSERT_NE(money, nullptr);
        // The edit reaches the page, and no save follows. Both ways of closing must then leave
        // every file as the fixture had it and create no backup.
        TypeInto(money, QStringLiteral("4321"));
        ASSERT_EQ(money->text(), QStringLiteral("4321"));

        way.close(frame);
        EXPECT_FALSE(frame.isVisible()) << way.how;
        EXPECT_EQ(prompts.Log(), opened) << way.how << ": no question, no sound";
        for (const QString& name : kSlotFiles + kOtherFiles)
            EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << way.how << " " << name.toStdString();
        EXPECT_FALSE(QFile::exists(PathOf("SV00D.E5S.bak"))) << way.how;
    }
}

}   // namespace
