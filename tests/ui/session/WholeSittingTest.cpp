// A player's whole sitting, from File > Open to File > Save across every
// page and dialog, checked on disk: the three save files hold their
// originals with exactly the edited fields changed, every other file of the
// folder is untouched, and the backups hold the originals. Then the same
// sitting on a disk that refuses the save: the player is told which files
// were not written, and nothing on disk changes until a later save succeeds.
#include <QDir>

#include "ui/session/FolderFault.h"
#include "ui/session/PlayerSitting.h"

namespace {

using namespace sitting;

const QString kSaved = QStringLiteral("저장되었습니다.");

QStringList FixtureNames()
{
    return QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files);
}

class WholeSittingTest : public SittingTest {
protected:
    // The folder's files, hidden ones too, in name order.
    QStringList Listing() const
    {
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // After a successful save of the sitting: the saved files as expected,
    // every other file and each backup as the demo folder has it, nothing else
    // in the folder.
    void ExpectSittingSaved(const QStringList& othersInFolder)
    {
        ASSERT_FALSE(m_prompts.MessageTexts().isEmpty());
        EXPECT_EQ(m_prompts.MessageTexts().last(), kSaved);
        const auto fields = Fields();
        for (const auto& [name, expected] : ExpectedFiles())
            EXPECT_TRUE(SameFile(name, DiskBytes(name), expected, fields));
        QStringList names = othersInFolder;
        for (const QString& name : FixtureNames()) {
            if (!kSavedFiles.contains(name)) {
                EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString() << " was changed";
            }
        }
        for (const QString& name : kSavedFiles) {
            EXPECT_EQ(DiskBytes(name + ".bak"), FixtureBytes(name)) << name.toStdString() << ".bak";
            names << name + ".bak";
        }
        names.sort();
        EXPECT_EQ(Listing(), names);
    }
};

TEST_F(WholeSittingTest, SaveWritesExactlyTheEditedFieldsAndBacksUpTheOriginals)
{
    ASSERT_NO_FATAL_FAILURE(PlaySitting());
    EXPECT_EQ(m_prompts.Modals(), (std::vector<int>{137, 139, 140, 142, 164, 169}));
    EXPECT_EQ(m_prompts.PendingModals(), 0) << "a dialog the player answers did not open";
    for (const QString& name : FixtureNames())
        EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString() << " written before Save";

    // What the player sees before saving agrees with what the save must write.
    CReportList* warehouse = FindControl<CReportList>(Pages(*m_frame).m_warehousePage, 1005);
    const std::vector<ItemSlot> rows = WarehouseAfterSitting(FixtureBytes(kSlotFile));
    ASSERT_EQ(warehouse->RowCount(), int(rows.size()));
    for (int row = 0; row < warehouse->RowCount(); ++row) {
        EXPECT_EQ(warehouse->Text(row, 0), QString::fromUtf8(GetItemName(rows[row].Code))) << row;
        EXPECT_EQ(warehouse->Text(row, 1), LevelText(rows[row])) << row;
    }

    PressSave();
    EXPECT_EQ(m_prompts.Messages().size(), 2u)
        << "the open's confirmation and the save's report, nothing else";
    ExpectSittingSaved(FixtureNames());

    // A second save changes nothing: the backups stay the originals.
    PressSave();
    ExpectSittingSaved(FixtureNames());
}

// The sitting's folder on a disk that refuses writes; skipped with the reason
// where no such disk can be arranged.
class FailingDiskTest : public WholeSittingTest {
protected:
    void SetUp() override
    {
        WholeSittingTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString reason =
            m_fault.Prepare(m_dir.path(), QStringLiteral(TALVENOR_FIXTURE_DIR), FixtureNames());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // Into the folder again: a file system mounted over it is not the
        // directory the process was in.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }

    void TearDown() override
    {
        WholeSittingTest::TearDown();
        m_fault.Release();
    }

    FolderFault m_fault;
};

TEST_F(FailingDiskTest, ARefusedSaveNamesTheFilesChangesNothingAndKeepsTheEdits)
{
    ASSERT_NO_FATAL_FAILURE(PlaySitting());
    const QString reason = m_fault.Break();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QStringList before = Listing();

    PressSave();
    ASSERT_EQ(m_prompts.Messages().size(), 2u);
    const MessageRecord& report = m_prompts.Messages().back();
    EXPECT_NE(report.text, kSaved);
    EXPECT_EQ(report.icon, MsgIcon::Warning);
    for (const QString& name : kSavedFiles)
        EXPECT_TRUE(report.text.contains(name))
            << name.toStdString() << " not named in: " << report.text.toStdString();
    for (const QString& name : FixtureNames())
        EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString() << " changed by a refused save";
    EXPECT_EQ(Listing(), before) << "a backup or temporary file was left";

    // Once the disk takes writes again, the next save writes every edit the
    // editor still holds, and the backups are the originals.
    m_fault.Mend();
    PressSave();
    ExpectSittingSaved(FixtureNames());
}

} // namespace
