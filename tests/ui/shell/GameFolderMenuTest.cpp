// File > choose the game folder: the folder dialog starts in the folder in
// use; a folder chosen becomes the one the editor works and stays in, closes
// the slot read from the folder left, is shown in the status bar and
// remembered; anything else changes nothing.
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include <optional>
#include <ostream>

#include "shell/GameFolderPlace.h"
#include "shell/TitleLine.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"

namespace {

// The status bar's idle text.
QLabel* FolderPane(CMainFrame& frame)
{
    for (QLabel* label : frame.statusBar()->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("게임 폴더: ")))
            return label;
    }
    return nullptr;
}

QString PaneText(const QString& folder)
{
    return QStringLiteral("게임 폴더: ") + QDir::toNativeSeparators(folder);
}

// Rows of the slot chooser that list a save, in order.
std::vector<int> ListedSlots(CMainFrame& frame, PromptRecorder& prompts)
{
    std::vector<int> listed;
    prompts.OnNextModal([&listed](QDialog& chooser) {
        const CReportList* list = FindControl<CReportList>(&chooser, 1051);
        for (int row = 0; row < list->RowCount(); ++row) {
            if (list->Text(row, 2) != QStringLiteral("미사용저장데이터"))
                listed.push_back(row);
        }
    });
    frame.m_actOpen->trigger();
    return listed;
}

// The folders a test can choose: the demo game folder in use, another game
// folder, one without saves and one that does not exist; Cancel chooses none.
enum class Place { Cancel, Game, Other, Empty, Missing };

class GameFolderMenuTest : public DemoFolderTest {
protected:
    void SetUp() override
    {
        DemoFolderTest::SetUp();
        ASSERT_TRUE(m_places.isValid());
        m_game = QFileInfo(m_dir.path()).canonicalFilePath();
        const QDir places(QFileInfo(m_places.path()).canonicalFilePath());
        // Another game folder, with slot 6 only, and a folder without saves.
        for (const char* name : {"other", "empty"})
            ASSERT_TRUE(places.mkdir(QString::fromLatin1(name)));
        m_other = places.filePath(QStringLiteral("other"));
        m_empty = places.filePath(QStringLiteral("empty"));
        m_missing = places.filePath(QStringLiteral("missing"));
        ASSERT_TRUE(QFile::copy(PathOf(QStringLiteral("SV06D.E5S")), m_other + QStringLiteral("/SV06D.E5S")));
        m_memoryFile = places.filePath(QStringLiteral("memory.ini"));
        SetGameFolderMemoryFile(m_memoryFile);
    }

    void TearDown() override
    {
        SetGameFolderMemoryFile(QString());
        DemoFolderTest::TearDown();
    }

    QString Folder(Place place) const
    {
        switch (place) {
        case Place::Game:
            return m_game;
        case Place::Other:
            return m_other;
        case Place::Empty:
            return m_empty;
        case Place::Missing:
            return m_missing;
        case Place::Cancel:
            break;
        }
        return QString();
    }

    QString Remembered() const
    {
        return QSettings(m_memoryFile, QSettings::IniFormat).value(QStringLiteral("GameFolder")).toString();
    }

    QTemporaryDir m_places;
    QString m_game, m_other, m_empty, m_missing, m_memoryFile;
};

TEST_F(GameFolderMenuTest, ComesAfterTheFileMenusOwnItems)
{
    CMainFrame frame;
    QStringList items;
    for (QAction* action : frame.menuBar()->actions().front()->menu()->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items,
              (QStringList{"열기(&O)...\tCtrl+O", "저장(&S)...\tCtrl+S", "-", "종료(&X)", "-",
                           "이전 상태로 되돌리기(&R)...", "고친 내용 버리고 다시 읽기(&L)", "게임 폴더 선택(&G)..."}));
}

TEST_F(GameFolderMenuTest, StatusBarShowsTheFolderWhenNoMessageIs)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    QLabel* pane = FolderPane(frame);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->text(), PaneText(m_game));
    EXPECT_TRUE(pane->isVisible());

    // Open names the slot in the status bar; the folder comes back with the
    // next idle moment, as after a menu's prompt.
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    EXPECT_TRUE(frame.statusBar()->currentMessage().startsWith(QStringLiteral("No.  1 - ")));
    EXPECT_FALSE(pane->isVisible());
    frame.statusBar()->clearMessage();
    EXPECT_TRUE(pane->isVisible());

    // A long folder name does not widen the window, which is as large as
    // its form.
    const QString longName = QDir(m_places.path()).filePath(QString(80, u'가'));
    ASSERT_TRUE(QDir().mkpath(longName));
    ASSERT_TRUE(QDir::setCurrent(longName));
    CMainFrame inLongFolder;
    EXPECT_EQ(FolderPane(inLongFolder)->text(), PaneText(QFileInfo(longName).canonicalFilePath()));
    EXPECT_EQ(inLongFolder.size(), frame.size());
}

// Each case starts with slot 0 of the demo folder open.

struct FolderCase {
    const char* name;
    Place chosen;
    std::optional<int> answer;   // to the question about a folder without saves
    bool entered;
    QString message;   // the start of the one message expected, if any
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChooseGameFolderTest : public GameFolderMenuTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(ChooseGameFolderTest, WorksInTheFolderChosenOrChangesNothing)
{
    const FolderCase& c = GetParam();
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 0);
    frame.statusBar()->clearMessage();
    const QString title = frame.windowTitle();
    const QString chosen = Folder(c.chosen);
    std::vector<FolderRequest> requests;
    const FolderHandler previous = SetFolderHandler([&](const FolderRequest& request) {
        requests.push_back(request);
        return chosen;
    });
    if (c.answer)
        prompts.AnswerMessages({*c.answer});
    const int messagesBefore = int(prompts.Messages().size());

    frame.m_actGameFolder->trigger();
    SetFolderHandler(previous);

    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests.front().parent, &frame);
    EXPECT_EQ(requests.front().caption, QStringLiteral("Velmora 게임 폴더를 선택하세요"));
    EXPECT_EQ(requests.front().startFolder, m_game);
    const QStringList messages = prompts.MessageTexts().mid(messagesBefore);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    } else {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().startsWith(c.message)) << messages.front().toStdString();
    }

    const QString worksIn = c.entered ? chosen : m_game;
    EXPECT_EQ(QDir::currentPath(), worksIn);
    EXPECT_EQ(FolderPane(frame)->text(), PaneText(worksIn));
    // Only a folder with saves is remembered, as at start.
    EXPECT_EQ(Remembered(), c.entered && chosen == m_other ? m_other : QString());
    // The slot read from the folder left is closed: the picture again, and
    // Save writes nothing.
    EXPECT_EQ(SlotLoaded, !c.entered);
    EXPECT_EQ(frame.GetActiveView().m_picture->isVisible(), c.entered);
    EXPECT_EQ(Pages(frame).isVisible(), !c.entered);
    EXPECT_EQ(frame.windowTitle(), c.entered ? TitleLine() : title);
    const QByteArray before = DiskBytes(QStringLiteral("SV00D.E5S"));
    frame.m_actSave->trigger();
    EXPECT_EQ(prompts.MessageTexts().mid(messagesBefore + int(messages.size())),
              c.entered ? QStringList() : QStringList{QStringLiteral("저장되었습니다.")});
    if (c.entered) {
        EXPECT_EQ(DiskBytes(QStringLiteral("SV00D.E5S")), before);
    }

    // File > Open lists the slots of the folder in use.
    const std::vector<int> demoSlots{0, 1, 2, 3, 5, 6, 8};
    const std::vector<int> expected = worksIn == m_other   ? std::vector<int>{6}
                                      : worksIn == m_empty ? std::vector<int>()
                                                           : demoSlots;
    EXPECT_EQ(ListedSlots(frame, prompts), expected);
}

const QString kNoSaves = QStringLiteral("이 폴더에는 Velmora 저장 파일이 없습니다:\n");

INSTANTIATE_TEST_SUITE_P(
    Folders, ChooseGameFolderTest,
    ::testing::Values(FolderCase{"AnotherGameFolder", Place::Other, std::nullopt, true, {}},
                      FolderCase{"Cancelled", Place::Cancel, std::nullopt, false, {}},
                      // The folder in use again: the open slot and its edits stay.
                      FolderCase{"TheSameFolder", Place::Game, std::nullopt, false, {}},
                      // A folder without saves is used only when the player says so.
                      FolderCase{"WithoutSavesUsed", Place::Empty, QMessageBox::Ok, true, kNoSaves},
                      FolderCase{"WithoutSavesDeclined", Place::Empty, QMessageBox::Cancel, false, kNoSaves},
                      FolderCase{"CannotBeEntered", Place::Missing, std::nullopt, false,
                                 QStringLiteral("게임 폴더를 열 수 없습니다: ")}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}   // namespace
