// A player's whole sitting, from File > Open to File > Save across every
// page and dialog, checked on disk: the three save files hold their
// originals with exactly the edited fields changed, every other file of the
// folder is untouched, and the backups hold the originals. Then the same
// sitting on a disk that refuses the save: the player is told which files
// were not written, those stay as they were, and a later save that succeeds
// writes every edit the editor still holds.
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
    QStringList Listing() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The folder after a save of the sitting that left the given files
    // unwritten: those as the demo folder has them and without a backup;
    // the other saved files as the sitting must leave them, each with its
    // original as backup; every other file untouched; and nothing else in
    // the folder but these extra files.
    void ExpectFolder(const QStringList& refused, const QStringList& extra = {})
    {
        const auto fields = Fields();
        const auto expected = ExpectedFiles();
        QStringList names = FixtureNames() + extra;
        for (const QString& name : kSavedFiles) {
            const std::string shown = name.toStdString();
            if (refused.contains(name)) {
                EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << shown << " changed by a refused save";
            } else {
                EXPECT_TRUE(SameFile(name, DiskBytes(name), expected.at(name), fields));
                EXPECT_EQ(DiskBytes(name + ".bak"), FixtureBytes(name)) << shown << ".bak is not the original";
                names << name + ".bak";
            }
        }
        for (const QString& name : FixtureNames()) {
            if (!kSavedFiles.contains(name)) {
                EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString() << " was changed";
            }
        }
        names.sort();
        EXPECT_EQ(Listing(), names) << "a backup is missing, or a temporary file was left";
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
    ASSERT_EQ(m_prompts.MessageTexts().size(), 2) << "the open's confirmation and the save's report, nothing else";
    EXPECT_EQ(m_prompts.MessageTexts().last(), kSaved);
    ExpectFolder({});

    // A second save writes the same bytes and keeps the first backups.
    PressSave();
    EXPECT_EQ(m_prompts.MessageTexts().last(), kSaved);
    ExpectFolder({});
}

// What refuses the save, and the files the player must be told cannot be written.
struct FaultCase {
    const char* name;
    const char* brokenFile;   // nullptr: the whole folder
    std::vector<const char*> refused;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

const FaultCase kFaultCases[] = {
    // As root a full disk, otherwise a read-only folder: no file can be written.
    {"NoRoomInTheFolder", nullptr, {"SV02S.E5S", "SV02D.E5S", "SVCMN.E5S"}},
    // Only the slot file is refused, and so the battle file and the common
    // file are not written either: the slot and its battle stay in step.
    {"SlotFileReadOnly", "SV02D.E5S", {"SV02D.E5S"}},
};

// The sitting's folder with the fault readied; skipped with the reason where
// the fault cannot be arranged.
class RefusedSaveTest : public WholeSittingTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        WholeSittingTest::SetUp();
        if (HasFatalFailure())
            return;
        const char* file = GetParam().brokenFile;
        m_fault = std::make_unique<FolderFault>(file ? QString::fromUtf8(file) : QString());
        const QString reason = m_fault->Prepare(m_dir.path(), QStringLiteral(TALVENOR_FIXTURE_DIR), FixtureNames());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // Into the folder again: a file system mounted over it is not the
        // directory the process was in.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }

    void TearDown() override
    {
        WholeSittingTest::TearDown();
        m_fault.reset();
    }

    std::unique_ptr<FolderFault> m_fault;
};

TEST_P(RefusedSaveTest, ThePlayerIsToldWhichFilesWereNotWrittenAndTheyStayAsTheyWere)
{
    QStringList refused;
    for (const char* name : GetParam().refused)
        refused << QString::fromUtf8(name);

    ASSERT_NO_FATAL_FAILURE(PlaySitting());
    const QString reason = m_fault->Break();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    const QStringList filler = m_fault->FillerName().isEmpty() ? QStringList() : QStringList{m_fault->FillerName()};

    PressSave();
    ASSERT_EQ(m_prompts.Messages().size(), 2u);
    const MessageRecord& report = m_prompts.Messages().back();
    EXPECT_NE(report.text, kSaved);
    EXPECT_EQ(report.icon, MsgIcon::Warning);
    for (const QString& name : kSavedFiles) {
        EXPECT_EQ(report.text.contains(name), refused.contains(name))
            << name.toStdString() << (refused.contains(name) ? " not named" : " named")
            << " in: " << report.text.toStdString();
    }
    // A save that cannot write one of its files writes none of them.
    ExpectFolder(kSavedFiles, filler);

    // Once writes succeed again, the next save writes every edit the editor
    // still holds, and the backups are the originals.
    m_fault->Mend();
    PressSave();
    EXPECT_EQ(m_prompts.MessageTexts().last(), kSaved);
    ExpectFolder({});
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedSaveTest, ::testing::ValuesIn(kFaultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}   // namespace
