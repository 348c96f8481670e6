// A save that a crash cut short, found at File > Open: before the chooser
// lists the slots, the save is finished when every file already holds its new
// content and undone otherwise, the player is told what was done, and nothing
// the crashed save left is still lying in the folder. The folder is laid out
// by hand exactly as a writer killed at each step leaves it.
#include <QFile>

#include <filesystem>
#include <ostream>
#include <span>

#include "model/FileStamp.h"
#include "ui/items/ItemsTestSupport.h"

namespace {

using items_test::Int32At;
using items_test::kMoneyOffset;
using items_test::PutInt32;
using items_test::SameBytes;

const QString kSlotFile = QStringLiteral("SV02D.E5S");
const QString kCommonFile = QStringLiteral("SVCMN.E5S");
const QString kJournal = QStringLiteral(".talvenor-journal");
const QString kNoticeStart = QStringLiteral("중단되었던 이전 저장을 정리했습니다.");

// How far the crashed save got with one file: its new content written beside
// it; also a second name given to its previous content; or the new content
// renamed over it.
enum class Stage { NewWritten, PreviousKept, Replaced };

// The names a writer gives the new and the previous content of a file.
QString NewName(const QString& target)
{
    return "." + target + ".klmnopqrst.talvenor-new";
}

QString KeptName(const QString& target)
{
    return "." + target + ".abcdefghij.talvenor-old";
}

// What the crashed save was writing: the original with the money changed,
// and the catalogue with its first byte changed.
QByteArray NewContent(const QString& target, QByteArray original)
{
    if (target == kSlotFile)
        PutInt32(original, kMoneyOffset, 4321);
    else
        original[0] = static_cast<char>(original[0] ^ 1);
    return original;
}

// A backup an earlier save of the same files left.
QByteArray OlderBackup(const QString& target)
{
    return "an older backup of " + target.toUtf8();
}

QByteArray Hex(const QString& name)
{
    return name.isEmpty() ? QByteArray("-") : QFile::encodeName(name).toHex();
}

// The journal line of one file and its new content, as the writer records it
// before its first rename.
QByteArray JournalLine(const QString& target, const QByteArray& content, bool backup)
{
    const auto hash =
        HashBytes(std::span(reinterpret_cast<const std::uint8_t*>(content.constData()), std::size_t(content.size())));
    return Hex(target) + ' ' + Hex(NewName(target)) + ' ' + Hex(KeptName(target)) + ' '
           + Hex(backup ? target + ".bak" : QString()) + " 1 " + QByteArray::number(content.size()) + ' '
           + QByteArray::number(quint64(hash), 16) + '\n';
}

struct CrashCase {
    const char* name;
    Stage slotFile;        // written first
    Stage commonFile;      // written second
    bool backups;          // the first save of its run: the previous contents become the backups
    bool journalTorn;      // killed while the journal itself was written
    bool gameSavedSince;   // the game saved the slot file after the crash
    // What the player must be told, in parts; empty: nothing.
    QStringList notice;
};

void PrintTo(const CrashCase& c, std::ostream* os)
{
    *os << c.name;
}

const CrashCase kCrashCases[] = {
    {"BetweenTheTwoRenames", Stage::Replaced, Stage::NewWritten, true, false, false, {"undone", "SV02D.E5S"}},
    {"AfterKeepingTheSecondFile", Stage::Replaced, Stage::PreviousKept, true, false, false, {"undone", "SV02D.E5S"}},
    // Nothing was replaced yet: the files are as they were, only the
    // leftovers go, and there is nothing to tell.
    {"BeforeTheFirstRename", Stage::PreviousKept, Stage::NewWritten, true, false, false, {}},
    {"WhileWritingTheJournal", Stage::NewWritten, Stage::NewWritten, true, true, false, {}},
    {"AfterTheLastRenameOfAFirstSave",
     Stage::Replaced,
     Stage::Replaced,
     true,
     false,
     false,
     {"finished", "SV02D.E5S", "SVCMN.E5S"}},
    {"AfterTheLastRenameOfALaterSave",
     Stage::Replaced,
     Stage::Replaced,
     false,
     false,
     false,
     {"finished", "SV02D.E5S", "SVCMN.E5S"}},
    // What the game saved after the crash is not the crashed save's to undo.
    {"GameSavedAfterTheCrash", Stage::Replaced, Stage::NewWritten, true, false, true, {"another program", "SV02D.E5S"}},
};

class InterruptedSaveTest : public items_test::ItemsTest, public ::testing::WithParamInterface<CrashCase> {
protected:
    // Lays out one file as the crashed save left it.
    void Crash(const QString& target, Stage stage)
    {
        const QByteArray content = NewContent(target, FixtureBytes(target));
        WriteFile(NewName(target), content);
        if (stage == Stage::NewWritten)
            return;
        std::error_code ec;
        std::filesystem::create_hard_link(PathOf(target).toStdString(), PathOf(KeptName(target)).toStdString(), ec);
        ASSERT_FALSE(ec) << ec.message();
        if (stage == Stage::PreviousKept)
            return;
        std::filesystem::rename(PathOf(NewName(target)).toStdString(), PathOf(target).toStdString(), ec);
        ASSERT_FALSE(ec) << ec.message();
    }

    // The file as the folder must hold it once the crash is dealt with.
    QByteArray Expected(const QString& target, bool finished) const
    {
        if (target == kSlotFile && GetParam().gameSavedSince)
            return m_gameBytes;
        return finished ? NewContent(target, FixtureBytes(target)) : FixtureBytes(target);
    }

    QByteArray m_gameBytes;
};

TEST_P(InterruptedSaveTest, OpenFinishesOrUndoesItBeforeTheChooserAndSaysSo)
{
    const CrashCase& c = GetParam();
    for (const QString& target : {kSlotFile, kCommonFile})
        WriteFile(target + ".bak", OlderBackup(target));
    ASSERT_NO_FATAL_FAILURE(Crash(kSlotFile, c.slotFile));
    ASSERT_NO_FATAL_FAILURE(Crash(kCommonFile, c.commonFile));
    QByteArray journal = "talvenor journal 1\n";
    for (const QString& target : {kSlotFile, kCommonFile})
        journal += JournalLine(target, NewContent(target, FixtureBytes(target)), c.backups);
    if (!c.journalTorn)
        journal += "end\n";
    WriteFile(kJournal, journal);
    if (c.gameSavedSince) {
        m_gameBytes = FixtureBytes(kSlotFile);
        m_gameBytes[100] = static_cast<char>(m_gameBytes[100] ^ 0x33);
        WriteFile(kSlotFile, m_gameBytes);
    }

    ASSERT_NO_FATAL_FAILURE(Open(2));

    // The notice comes after Open's sound and before the chooser.
    const QStringList log = m_prompts.Log();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], QStringLiteral("sound 162"));
    if (c.notice.isEmpty()) {
        EXPECT_EQ(log[1], QStringLiteral("modal 137")) << "a notice with nothing to tell";
    } else {
        ASSERT_GE(log.size(), 3);
        EXPECT_TRUE(log[1].startsWith(QStringLiteral("message ") + kNoticeStart)) << log[1].toStdString();
        EXPECT_EQ(log[2], QStringLiteral("modal 137"));
        const MessageRecord& notice = m_prompts.Messages().front();
        EXPECT_EQ(notice.icon, MsgIcon::Information);
        EXPECT_EQ(notice.buttons, MsgButtons::Ok);
        // What the case tells, and nothing the other cases tell.
        for (const QString& part : {QStringLiteral("finished"), QStringLiteral("undone"),
                                    QStringLiteral("another program"), kSlotFile, kCommonFile})
            EXPECT_EQ(notice.text.contains(part), c.notice.contains(part))
                << part.toStdString() << " in: " << notice.text.toStdString();
    }

    const bool finished = c.slotFile == Stage::Replaced && c.commonFile == Stage::Replaced && !c.journalTorn;
    for (const QString& target : {kSlotFile, kCommonFile}) {
        EXPECT_TRUE(SameBytes(DiskBytes(target), Expected(target, finished))) << target.toStdString();
        EXPECT_EQ(DiskBytes(target + ".bak"), finished && c.backups ? FixtureBytes(target) : OlderBackup(target))
            << target.toStdString() << ".bak";
    }
    for (const QString& name : FixtureNamesWith({})) {
        if (name != kSlotFile && name != kCommonFile) {
            EXPECT_EQ(DiskBytes(name), FixtureBytes(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(FolderEntries(), FixtureNamesWith({kSlotFile + ".bak", kCommonFile + ".bak"}))
        << "the journal or a new or kept content was left behind";

    // The editor shows what the folder holds now.
    auto* money = FindControl<QLineEdit>(&First(), 1083);
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->text(), QString::number(Int32At(Expected(kSlotFile, finished), kMoneyOffset)));
}

INSTANTIATE_TEST_SUITE_P(Crashes, InterruptedSaveTest, ::testing::ValuesIn(kCrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
