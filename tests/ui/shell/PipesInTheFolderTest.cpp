// Named pipes where a slot file and the treasure catalogue should be: opening
// a pipe for reading waits until something writes into it, so an editor that
// opened one like a file would hang at File > Open. The chooser must come up
// at once with the pipe's slot free, and the catalogue must be reported as
// not opened, with the pipes never replaced by a save.
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/items/ItemsTestSupport.h"

namespace {

using namespace std::chrono_literals;

const QString kSlotPipe = QStringLiteral("SV00D.E5S");
const QString kCommonPipe = QStringLiteral("SVCMN.E5S");

// Should the editor wait on a pipe after all, this opens the pipe's other
// end once the grace time is over, so that the test fails instead of hanging.
class PipeRelease {
public:
    PipeRelease(QStringList paths, std::chrono::milliseconds grace)
        : m_thread([this, paths, grace] {
              const auto until = std::chrono::steady_clock::now() + grace;
              while (!m_stop) {
                  std::this_thread::sleep_for(20ms);
                  if (std::chrono::steady_clock::now() < until)
                      continue;
                  // Succeeds only while a reader has the pipe open, and lets
                  // that reader go on to an empty read.
                  for (const QString& path : paths) {
                      const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (fd >= 0) {
                          ++m_releases;
                          ::close(fd);
                      }
                  }
              }
          })
    {
    }

    ~PipeRelease()
    {
        m_stop = true;
        m_thread.join();
    }

    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

    int Releases() const { return m_releases; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_releases{0};
    std::thread m_thread;
};

bool IsPipe(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

using PipesInTheFolderTest = items_test::ItemsTest;

TEST_F(PipesInTheFolderTest, OpenNeverWaitsOnAPipe)
{
    for (const QString& name : {kSlotPipe, kCommonPipe}) {
        ASSERT_TRUE(QFile::remove(PathOf(name)));
        ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(name)).constData(), 0644), 0) << name.toStdString();
    }
    PipeRelease release({PathOf(kSlotPipe), PathOf(kCommonPipe)}, 3s);

    QElapsedTimer timer;
    timer.start();
    qint64 chooserShownAfter = -1;
    QStringList pipeRow;
    m_prompts.OnNextModal([&](QDialog& chooser) {
        chooserShownAfter = timer.elapsed();
        CReportList* list = FindControl<CReportList>(&chooser, 1051);
        pipeRow = RowOf(list, 0);
        ClickRow(list, 0);   // the pipe's slot: nothing to load
        ClickRow(list, 2);   // confirmed with Ok
    });
    m_frame->m_actOpen->trigger();
    const qint64 openTook = timer.elapsed();

    EXPECT_EQ(release.Releases(), 0) << "the editor waited on a pipe until it was released";
    EXPECT_LT(chooserShownAfter, 1000);
    EXPECT_LT(openTook, 2000);
    EXPECT_EQ(pipeRow, (QStringList{"No.  1", "--", QStringLiteral("미사용저장데이터")}));

    const QStringList texts = m_prompts.MessageTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("파일로딩에 문제가 발생했습니다."));
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("데이터를 불러옵니다."))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("보물도감 열기실패"));
    EXPECT_TRUE(SlotLoaded);
    EXPECT_EQ(theSlotFile.GetSlotFilePath(), "SV02D.E5S");
    EXPECT_FALSE(CommonFileLoaded);

    // A save after it writes the slot, and leaves the pipes as they are.
    Save();
    EXPECT_EQ(m_prompts.MessageTexts().last(), QStringLiteral("저장되었습니다."));
    EXPECT_EQ(release.Releases(), 0) << "the save waited on a pipe until it was released";
    for (const QString& name : {kSlotPipe, kCommonPipe})
        EXPECT_TRUE(IsPipe(PathOf(name))) << name.toStdString();
    EXPECT_EQ(FolderEntries(), FixtureNamesWith({"SV02D.E5S.bak", "talvenor-backups"}));
}

}   // namespace
