// File > "이전 상태로 되돌리기" and "고친 내용 버리고 다시 읽기" through the
// real window: the states listed for the open slot's files, a restore written
// as a save is (whole file, the replaced content kept, the game's writes
// asked about, failures losing nothing), and the pages read again from disk.
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "items/FirstPage.h"
#include "model/FieldTable.h"
#include "model/SafeWrite.h"
#include "model/StateHistory.h"
#include "officers/BattlePage.h"
#include "shell/RestoreDlg.h"
#include "ui/session/FolderFault.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"
#include "widgets/SoundCue.h"

namespace {

// Control ids looked up with FindControl on the two pages. The money edit sits on the first page
// and the turn edit on the battle page, so each helper below searches only the page that holds its
// edit.
constexpr int kMoneyEdit = 1083;   // on the first page
constexpr int kTurnEdit = 1105;    // on the battle page
// Byte offset of the money in a slot file. WithMoney writes four bytes here and MoneyIn reads them
// back, low byte first.
constexpr int kMoneyOffset = 50;
// The last message after a save that went through. SaveWith and the later saves in these tests
// compare against it, so a question box shown during a save fails them.
const QString kSaved = QStringLiteral("저장되었습니다.");

// Column indexes into the state list, in the order ListedRows and RowOf read them. kTime is read
// only by the date test.
enum Column { kFile, kNumber, kTime, kMark, kDifference };

// One listed row without its time, so rows can be compared with fixed expectations whatever the
// clock says.
struct ListedRow {
    QString file;
    QString number;
    QString mark;
    QString difference;
};

// Lets gtest print a row inside SCOPED_TRACE as file, number, bracketed mark and difference.
std::ostream& operator<<(std::ostream& os, const ListedRow& row)
{
    return os << row.file.toStdString() << " " << row.number.toStdString() << " [" << row.mark.toStdString() << "] "
              << row.difference.toStdString();
}

// Found by object name. When the dialog has no such child the result is null, which ListedRows and
// RowOf treat as an empty list.
CReportList* StateList(QDialog& dialog)
{
    return dialog.findChild<CReportList*>(QStringLiteral("stateList"));
}

QPushButton* Button(QDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// Reads the rows top to bottom, so the returned order is the order the dialog lists them in.
std::vector<ListedRow> ListedRows(QDialog& dialog)
{
    std::vector<ListedRow> rows;
    CReportList* list = StateList(dialog);
    for (int r = 0; list && r < list->RowCount(); ++r)
        rows.push_back(
            {list->Text(r, kFile), list->Text(r, kNumber), list->Text(r, kMark), list->Text(r, kDifference)});
    return rows;
}

// The row of this file's state (a number, or "bak"), or -1.
int RowOf(QDialog& dialog, const QString& file, const QString& number)
{
    CReportList* list = StateList(dialog);
    for (int r = 0; list && r < list->RowCount(); ++r)
        if (list->Text(r, kFile) == file && list->Text(r, kNumber) == number)
            return r;
    return -1;
}

// Opens one slot of the demo folder in a real main frame and drives File > Save and the restore
// dialog. Every message, sound and modal is recorded and answered through m_prompts.
class RestoreDlgTest : public DemoFolderTest {
protected:
    void TearDown() override
    {
        // The frame is destroyed before the base teardown runs, so no window is left when the
        // folder fixture is torn down.
        m_frame.reset();
        DemoFolderTest::TearDown();
    }

    // Call through ASSERT_NO_FATAL_FAILURE. The ASSERTs here only return from Open, so without it
    // the caller would go on with a frame whose slot never loaded.
    void Open(int slot)
    {
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(ShowAndActivate(m_frame.get()));
        OpenSlot(*m_frame, m_prompts, slot);
        ASSERT_TRUE(SlotLoaded);
    }

    QLineEdit* Edit(QWidget* page, int id) const
    {
        // EXPECT rather than ASSERT, because this helper returns a value. A missing control is
        // reported with its id and comes back as null.
        auto* edit = FindControl<QLineEdit>(page, id);
        EXPECT_NE(edit, nullptr) << id;
        return edit;
    }
    QLineEdit* Money() const { return Edit(Pages(*m_frame).m_firstPage, kMoneyEdit); }
    QLineEdit* Turn() const { return Edit(Pages(*m_frame).m_battlePage, kTurnEdit); }

    // Types the values and saves; returns the slot file as saved.
    QByteArray SaveWith(const QString& money, const QString& turn = {})
    {
        TypeInto(Money(), money);
        // An empty turn leaves the turn edit alone; tests on slots without a battle page pass
        // none.
        if (!turn.isEmpty())
            TypeInto(Turn(), turn);
        m_frame->m_actSave->trigger();
        // Each save here must go through without a question, because a question box would make the
        // last message something other than kSaved.
        EXPECT_EQ(m_prompts.MessageTexts().last(), kSaved);
        // Read back from disk, so the caller gets the bytes the save wrote rather than what the
        // editor holds.
        return DiskBytes(QString::fromStdString(SlotFileName(m_frame->GetDocument().m_nSlot)));
    }

    // Runs File > 이전 상태로 되돌리기 with the dialog handed to act.
    void RunRestore(const std::function<void(QDialog&)>& act)
    {
        // The handler is queued before the trigger because the dialog is modal. The trigger
        // returns only after act has run and the dialog has closed.
        m_prompts.OnNextModal(act);
        m_frame->m_actRestore->trigger();
        // Zero pending means the queued handler was taken, so the command did open a modal.
        EXPECT_EQ(m_prompts.PendingModals(), 0) << "the dialog was shown";
    }

    // Picks the state's row and confirms with 되돌리기, answering the
    // question and any box after it from answers.
    void Restore(const QString& file, const QString& number, std::initializer_list<int> answers = {})
    {
        RunRestore([&, answers](QDialog& dialog) {
            const int row = RowOf(dialog, file, number);
            ASSERT_GE(row, 0) << file.toStdString() << " " << number.toStdString() << " is not listed";
            ClickRow(StateList(dialog), row);
            // Queued after the row is picked and before the click, so the question raised by the
            // restore button takes the first answer and any later box takes the rest, in order.
            m_prompts.AnswerMessages(answers);
            ClickButton(Button(dialog, "restoreButton"));
        });
    }

    // The contents kept of name, first state first.
    std::vector<QByteArray> States(const char* name) const
    {
        // The kept states live under the test folder. Each entry List reports is read back whole,
        // and a failure to list or read fails the test with the library's error text.
        const std::filesystem::path folder = QFile::encodeName(m_dir.path()).toStdString();
        std::vector<state_history::Entry> entries;
        std::string error;
        EXPECT_TRUE(state_history::List(folder, name, entries, error)) << error;
        std::vector<QByteArray> states;
        for (const state_history::Entry& entry : entries) {
            std::vector<std::uint8_t> bytes;
            EXPECT_TRUE(state_history::Read(folder, entry, bytes, error)) << error;
            states.emplace_back(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
        return states;
    }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        // Truncate replaces the file whole, as the game's own save would. The write goes around
        // the editor, so the editor still believes the file holds what it last read or wrote.
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // Shared by every helper above, and by the tests, to queue answers and inspect what was shown.
    PromptRecorder m_prompts;
    std::unique_ptr<CMainFrame> m_frame;
};

// Works on a copy, low byte first: 4242 (0x1092) puts 0x92, 0x10, 0, 0 into bytes 50 to 53.
QByteArray WithMoney(QByteArray bytes, std::int32_t money)
{
    for (int i = 0; i < 4; ++i)
        bytes[kMoneyOffset + i] = char((money >> (8 * i)) & 0xFF);
    return bytes;
}

// The reverse of WithMoney. It walks from byte 53 down to 50, shifting left each time, so 0x92,
// 0x10, 0, 0 gives 0x1092 = 4242; the final cast keeps negative amounts negative.
std::int32_t MoneyIn(const QByteArray& bytes)
{
    std::uint32_t money = 0;
    for (int i = 3; i >= 0; --i)
        money = (money << 8) | std::uint8_t(bytes[kMoneyOffset + i]);
    return std::int32_t(money);
}

TEST_F(RestoreDlgTest, WithoutAnOpenSlotBothCommandsOnlySaySoAndWriteNothing)
{
    // Each command is reached through a pointer to the frame's action member, so one loop checks
    // restore and reload the same way on a frame that never opened a slot.
    const struct {
        const char* command;
        QAction* CMainFrame::*action;
    } commands[] = {{"restore", &CMainFrame::m_actRestore}, {"reload", &CMainFrame::m_actReload}};
    for (const auto& command : commands) {
        // A fresh frame and recorder for each command, so the second command cannot see the first
        // one's messages.
        CMainFrame frame;
        PromptRecorder prompts;
        (frame.*command.action)->trigger();
        EXPECT_TRUE(prompts.Modals().empty()) << command.command;
        ASSERT_EQ(prompts.Messages().size(), 1u) << command.command;
        EXPECT_TRUE(prompts.Messages()[0].text.contains(QStringLiteral("열기"))) << command.command;
        // Neither command wrote: the folder holds only the demo's files.
        EXPECT_EQ(FolderEntries(), FixtureNamesWith({})) << command.command;
    }
}

TEST_F(RestoreDlgTest, ListsTheStatesOfTheSlotsFilesNewestFirstWithWhatDiffersFromNow)
{
    // The catalogue changed once outside this run of the editor: its first
    // state is the demo's, and its NAME.bak too.
    QByteArray common = FixtureBytes("SVCMN.E5S");
    // Flips the byte at 3 plus the first treasure code between zero and one, so the catalogue
    // differs from the demo by that one byte.
    const int treasure = TreasureCodes()[0];
    common[3 + treasure] = char(common[3 + treasure] ? 0 : 1);
    std::string error;
    // Written before any frame exists. This write gives the catalogue its first state and its
    // .bak, which is why both are listed below.
    ASSERT_TRUE(WriteFileSafely(PathOf("SVCMN.E5S").toStdString(),
                                {reinterpret_cast<const std::uint8_t*>(common.constData()), std::size_t(common.size())},
                                {}, error))
        << error;

    ASSERT_NO_FATAL_FAILURE(Open(2));   // in battle: the slot, its battle file and the catalogue
    // After three saves the slot file has states 1 (the demo), 2 (the first save) and 3 (the 2222
    // save). Because the third save brings back the first save's money, state 2 is listed as equal
    // to now. The battle file is kept only once, at the first save that changed the turn.
    SaveWith(QStringLiteral("1111"), QStringLiteral("3"));
    SaveWith(QStringLiteral("2222"));
    SaveWith(QStringLiteral("1111"));   // the slot as it was after the first save

    std::vector<ListedRow> rows;
    // Only the cues played from here on are compared, which leaves out those from opening and
    // saving.
    const std::size_t soundsBefore = m_prompts.Sounds().size();
    RunRestore([&](QDialog& dialog) {
        rows = ListedRows(dialog);
        EXPECT_EQ(Button(dialog, "restoreButton")->text(), QStringLiteral("되돌리기"));
        ClickButton(Button(dialog, "closeButton"));
    });
    EXPECT_EQ(std::vector<int>(m_prompts.Sounds().begin() + qsizetype(soundsBefore), m_prompts.Sounds().end()),
              (std::vector<int>{kDialogCue, kDialogCue}))
        << "a cue as the dialog opens and as it closes";
    EXPECT_EQ(m_prompts.Modals().back(), -1);

    // Every state besides the first is a save of this test; the first and
    // NAME.bak are the demo's files.
    const struct {
        const char* file;
        const char* number;
        const char* mark;
        const char* difference;   // the whole text, or what it starts with when it ends in "*"
    } expected[] = {
        {"SV02D.E5S", "3", "", "1곳 다름: 돈"},
        {"SV02D.E5S", "2", "", "지금과 같음"},
        {"SV02D.E5S", "1", "처음 상태", "*돈"},
        {"SV02D.E5S", "bak", "실행 전 백업", "*돈"},
        {"SV02S.E5S", "1", "처음 상태", "2곳 다름: 현재 턴, 턴 번호"},
        {"SV02S.E5S", "bak", "실행 전 백업", "2곳 다름: 현재 턴, 턴 번호"},
        {"SVCMN.E5S", "1", "처음 상태", "1곳 다름: 보물 0 발견"},
        {"SVCMN.E5S", "bak", "실행 전 백업", "1곳 다름: 보물 0 발견"},
    };
    // Expected order: the files by name, each file's numbered states newest first, then its .bak.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i]);
        EXPECT_EQ(rows[i].file, QString::fromLatin1(expected[i].file));
        EXPECT_EQ(rows[i].number, QString::fromLatin1(expected[i].number));
        EXPECT_EQ(rows[i].mark, QString::fromUtf8(expected[i].mark));
        const QString difference = QString::fromUtf8(expected[i].difference);
        // A leading '*' means only part of the text is fixed, so the row only has to contain what
        // follows the star.
        if (difference.startsWith(u'*'))
            EXPECT_TRUE(rows[i].difference.contains(difference.mid(1)));
        else
            EXPECT_EQ(rows[i].difference, difference);
    }
    // Closing wrote nothing.
    EXPECT_EQ(States("SV02D.E5S").size(), 3u);
}

TEST_F(RestoreDlgTest, TheStatesTimesReadAsDates)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    SaveWith(QStringLiteral("1111"));
    QString time;
    RunRestore([&](QDialog& dialog) {
        // After one save of slot 3 the list holds two rows.
        ASSERT_EQ(StateList(dialog)->RowCount(), 2);
        time = StateList(dialog)->Text(0, kTime);
    });
    const QDateTime shown = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(shown.isValid()) << time.toStdString();
    // The newest state was made moments ago, so the shown time, read as local time, must lie
    // within two minutes of now.
    EXPECT_LE(std::abs(shown.secsTo(QDateTime::currentDateTime())), 120) << time.toStdString();
}

// A restore of one kept content of slot 2's files.
struct RestoreCase {
    const char* name;
    const char* file;
    const char* number;
};

void PrintTo(const RestoreCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows as listed after the write tests' two saves. State 2 is the first save. State 1 and bak of
// the slot file are the demo's. The battle file's state 1 is the demo's battle file.
const RestoreCase kRestoreCases[] = {
    {"SlotState", "SV02D.E5S", "2"},
    {"FirstSlotState", "SV02D.E5S", "1"},
    {"SlotBackup", "SV02D.E5S", "bak"},
    {"BattleState", "SV02S.E5S", "1"},
};

class RestoreWritesTest : public RestoreDlgTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreWritesTest, TheFileBecomesThatStateWholeTheReplacedContentIsKeptAndThePagesShowIt)
{
    const RestoreCase& c = GetParam();
    const QString file = QString::fromLatin1(c.file);
    const bool battle = file == u"SV02S.E5S";
    ASSERT_NO_FATAL_FAILURE(Open(2));
    const QByteArray firstSave = SaveWith(QStringLiteral("1111"), QStringLiteral("3"));
    SaveWith(QStringLiteral("2222"));
    // An edit not saved: the restore reads the slot again and drops it.
    TypeInto(Money(), QStringLiteral("3333"));

    // now is the content the restore will replace. Numbered states index statesBefore at number
    // minus one, while bak is compared with the demo's file, since .bak holds the content from
    // before this run.
    const QByteArray now = DiskBytes(file);
    const std::vector<QByteArray> statesBefore = States(c.file);
    const QByteArray chosen =
        QString::fromLatin1(c.number) == u"bak" ? FixtureBytes(file) : statesBefore[std::size_t(atoi(c.number) - 1)];
    // The chosen state must differ from the file, or the dialog refuses it as equal and writes
    // nothing.
    ASSERT_NE(chosen, now);

    Restore(file, QString::fromLatin1(c.number), {QMessageBox::Ok});
    const std::vector<MessageRecord>& messages = m_prompts.Messages();
    ASSERT_GE(messages.size(), 2u);
    // The second-to-last message is the question and the last is the report.
    EXPECT_EQ(messages[messages.size() - 2].buttons, MsgButtons::OkCancel) << "the question before the write";
    EXPECT_TRUE(messages.back().text.contains(QStringLiteral("되돌렸습니다"))) << messages.back().text.toStdString();

    EXPECT_EQ(DiskBytes(file), chosen) << "the whole file is the state";
    std::vector<QByteArray> statesAfter = States(c.file);
    // Exactly one state is added, holding the replaced content, and the earlier states stay as
    // they were.
    ASSERT_EQ(statesAfter.size(), statesBefore.size() + 1);
    EXPECT_EQ(statesAfter.back(), now) << "what it held is its newest state";
    statesAfter.pop_back();
    EXPECT_EQ(statesAfter, statesBefore);
    EXPECT_EQ(DiskBytes(file + ".bak"), FixtureBytes(file)) << "NAME.bak still holds the content before this run";
    // The other file of the slot is as the saves left it.
    const QString other = battle ? QStringLiteral("SV02D.E5S") : QStringLiteral("SV02S.E5S");
    // Both files changed at the first save, so the file that was not restored must still differ
    // from the demo.
    EXPECT_NE(DiskBytes(other), FixtureBytes(other));

    // The pages were read again from the files as they are now.
    EXPECT_EQ(Money()->text(), QString::number(MoneyIn(DiskBytes("SV02D.E5S"))));
    CSaveFile battleFile;
    ASSERT_TRUE(battleFile.LoadBattleFileFrom("SV02S.E5S"));
    EXPECT_EQ(Turn()->text(), QString::number(battleFile.GetTurnNumber()));
    if (battle) {
        // Restoring the battle file to the demo's state drops the saved turn 3.
        EXPECT_NE(Turn()->text(), QStringLiteral("3"));
    }
    EXPECT_NE(Money()->text(), QStringLiteral("3333"));

    // The editor holds the files as they are now: a later save asks nothing.
    SaveWith(QStringLiteral("4444"));
}

TEST_P(RestoreWritesTest, CancellingTheQuestionWritesNothingAndKeepsTheEdits)
{
    const RestoreCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(2));
    SaveWith(QStringLiteral("1111"), QStringLiteral("3"));
    SaveWith(QStringLiteral("2222"));
    // An edit left unsaved, which Cancel must keep on the page.
    TypeInto(Money(), QStringLiteral("3333"));
    const QStringList before = FolderEntries();
    const QByteArray slot = DiskBytes("SV02D.E5S");
    const QByteArray battle = DiskBytes("SV02S.E5S");

    // Cancel answers the question, so the restore never reaches its write.
    Restore(QString::fromLatin1(c.file), QString::fromLatin1(c.number), {QMessageBox::Cancel});
    EXPECT_EQ(DiskBytes("SV02D.E5S"), slot);
    EXPECT_EQ(DiskBytes("SV02S.E5S"), battle);
    EXPECT_EQ(FolderEntries(), before);
    // Two states remain from the two saves; nothing was added.
    EXPECT_EQ(States("SV02D.E5S").size(), 2u);
    EXPECT_EQ(Money()->text(), QStringLiteral("3333"));
}

// Test names come from each case's name rather than from an index.
INSTANTIATE_TEST_SUITE_P(States, RestoreWritesTest, ::testing::ValuesIn(kRestoreCases),
                         [](const ::testing::TestParamInfo<RestoreCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RestoreDlgTest, TheBackupOfAnEarlierRunIsPutBackAndStaysAsItWas)
{
    // An earlier run wrote the slot: NAME.bak holds what it replaced.
    const QByteArray earlier = WithMoney(FixtureBytes("SV03D.E5S"), 4242);
    std::string error;
    // Written before the editor runs: the demo content goes to NAME.bak and becomes the first
    // state, and the file holds the 4242 content.
    ASSERT_TRUE(WriteFileSafely(
        PathOf("SV03D.E5S").toStdString(),
        {reinterpret_cast<const std::uint8_t*>(earlier.constData()), std::size_t(earlier.size())}, {}, error))
        << error;
    ResetBackupsForTesting();   // this run has written nothing yet

    ASSERT_NO_FATAL_FAILURE(Open(3));
    Restore(QStringLiteral("SV03D.E5S"), QStringLiteral("bak"), {QMessageBox::Ok});
    EXPECT_EQ(DiskBytes("SV03D.E5S"), FixtureBytes("SV03D.E5S"));
    EXPECT_EQ(DiskBytes("SV03D.E5S.bak"), FixtureBytes("SV03D.E5S")) << "not replaced by what it restored over";
    const std::vector<QByteArray> states = States("SV03D.E5S");
    ASSERT_EQ(states.size(), 2u);
    // The content restored over, the earlier run's 4242 file, is kept as the newest state.
    EXPECT_EQ(states.back(), earlier);
    EXPECT_EQ(Money()->text(), QString::number(MoneyIn(FixtureBytes("SV03D.E5S"))));
}

TEST_F(RestoreDlgTest, AStateEqualToTheFileOrNoneChosenWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    SaveWith(QStringLiteral("1111"));
    SaveWith(QStringLiteral("2222"));
    SaveWith(QStringLiteral("1111"));   // state 2 holds what the file holds now
    const QStringList before = FolderEntries();
    const std::size_t states = States("SV03D.E5S").size();

    RunRestore([&](QDialog& dialog) {
        ClickButton(Button(dialog, "restoreButton"));   // nothing chosen yet
        const int row = RowOf(dialog, QStringLiteral("SV03D.E5S"), QStringLiteral("2"));
        ASSERT_GE(row, 0);
        ClickRow(StateList(dialog), row);
        ClickButton(Button(dialog, "restoreButton"));
        // Neither refusal closes the dialog; both are messages shown while it stays open.
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for another choice";
    });
    ASSERT_GE(m_prompts.Messages().size(), 2u);
    // The last two messages in order: the refusal for no row chosen, then the one for a state
    // equal to the file.
    const std::vector<MessageRecord> shown(m_prompts.Messages().end() - 2, m_prompts.Messages().end());
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("고르십시오"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("지금 파일과 같아서"))) << shown[1].text.toStdString();
    EXPECT_EQ(FolderEntries(), before);
    EXPECT_EQ(States("SV03D.E5S").size(), states);
}

struct StaleCase {
    const char* name;
    int answer;   // to the question whether to overwrite what the game saved
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class RestoreAfterTheGameSavedTest : public RestoreDlgTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(RestoreAfterTheGameSavedTest, AsksAsSaveDoesAndWritesOnlyOnOverwrite)
{
    const StaleCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(3));
    SaveWith(QStringLiteral("1111"));
    // The game saves the slot while the editor holds it.
    const QByteArray game = WithMoney(DiskBytes("SV03D.E5S"), 777);
    WriteFile(QStringLiteral("SV03D.E5S"), game);
    const std::vector<QByteArray> statesBefore = States("SV03D.E5S");

    // Ok answers the restore question, and c.answer answers the overwrite question that follows
    // it.
    Restore(QStringLiteral("SV03D.E5S"), QStringLiteral("1"), {QMessageBox::Ok, c.answer});
    // Found by its Overwrite/Cancel buttons, wherever it falls among the messages.
    const auto asked = std::find_if(m_prompts.Messages().begin(), m_prompts.Messages().end(),
                                    [](const MessageRecord& m) { return m.buttons == MsgButtons::OverwriteCancel; });
    ASSERT_NE(asked, m_prompts.Messages().end()) << "the game's write is asked about";
    EXPECT_TRUE(asked->text.contains(QStringLiteral("다른 프로그램(아마 게임)이"))) << asked->text.toStdString();
    EXPECT_TRUE(asked->text.contains(QStringLiteral("SV03D.E5S")));
    EXPECT_EQ(asked->icon, MsgIcon::Warning);

    if (c.answer == QMessageBox::Cancel) {
        EXPECT_EQ(DiskBytes("SV03D.E5S"), game) << "what the game saved stays";
        EXPECT_EQ(States("SV03D.E5S"), statesBefore);
        EXPECT_EQ(Money()->text(), QStringLiteral("1111")) << "the editor was not reloaded";
    } else {
        // State 1 is the demo file, so Overwrite makes the slot the demo again.
        EXPECT_EQ(DiskBytes("SV03D.E5S"), FixtureBytes("SV03D.E5S"));
        const std::vector<QByteArray> states = States("SV03D.E5S");
        ASSERT_EQ(states.size(), statesBefore.size() + 1);
        // The game's 777 content, which the restore replaced, becomes the newest state.
        EXPECT_EQ(states.back(), game) << "even the game's save can be had back";
        EXPECT_TRUE(m_prompts.MessageTexts().last().contains(QStringLiteral("되돌렸습니다")));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, RestoreAfterTheGameSavedTest,
                         ::testing::Values(StaleCase{"Cancel", QMessageBox::Cancel},
                                           StaleCase{"Overwrite", QMessageBox::Ok}),
                         [](const ::testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

struct FaultCase {
    const char* name;
    const char* brokenFile;   // nullptr: the whole folder
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

// The folder with the fault readied; skipped with the reason where the fault
// cannot be arranged.
class RefusedRestoreTest : public RestoreDlgTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that m_dir exists; a fatal failure there ends SetUp at
        // once.
        RestoreDlgTest::SetUp();
        if (HasFatalFailure())
            return;
        const char* file = GetParam().brokenFile;
        m_fault = std::make_unique<FolderFault>(file ? QString::fromUtf8(file) : QString());
        // Prepare readies the fault for this folder from the fixture directory and its file names.
        // A non-empty reason means the fault cannot be arranged here, and the test is skipped.
        const QString reason = m_fault->Prepare(m_dir.path(), QStringLiteral(TALVENOR_FIXTURE_DIR),
                                                QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files));
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        // The working directory moves into the folder for the test; TearDown moves it back to
        // m_previousDir.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    }

    void TearDown() override
    {
        // The frame goes first, then the working directory is restored, then the fault is
        // released.
        m_frame.reset();
        QDir::setCurrent(m_previousDir);
        m_fault.reset();
    }

    std::unique_ptr<FolderFault> m_fault;
};

TEST_P(RefusedRestoreTest, TheFailureIsReportedAndNothingChanges)
{
    ASSERT_NO_FATAL_FAILURE(Open(3));
    SaveWith(QStringLiteral("1111"));
    TypeInto(Money(), QStringLiteral("3333"));
    const QByteArray slot = DiskBytes("SV03D.E5S");
    const std::vector<QByteArray> states = States("SV03D.E5S");
    // The fault is applied only now, so opening and the first save work and only the restore meets
    // the fault. A non-empty reason skips the test.
    const QString reason = m_fault->Break();
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    // A filler file the fault may leave in the folder is kept out of the final comparison.
    const QStringList filler = m_fault->FillerName().isEmpty() ? QStringList() : QStringList{m_fault->FillerName()};

    Restore(QStringLiteral("SV03D.E5S"), QStringLiteral("1"), {QMessageBox::Ok});
    const MessageRecord& report = m_prompts.Messages().back();
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("되돌리지 못했습니다."))) << report.text.toStdString();
    EXPECT_TRUE(report.text.contains(QStringLiteral("SV03D.E5S"))) << report.text.toStdString();
    EXPECT_EQ(report.icon, MsgIcon::Warning);
    EXPECT_EQ(DiskBytes("SV03D.E5S"), slot);
    // Mend undoes the fault before the states are read, so reading them does not meet it.
    m_fault->Mend();
    EXPECT_EQ(States("SV03D.E5S"), states);
    EXPECT_EQ(Money()->text(), QStringLiteral("3333")) << "the edit not saved is still there";
    QStringList entries = FolderEntries();
    for (const QString& name : filler)
        entries.removeAll(name);
    // Besides the demo files, only the first save's .bak and the state store remain: the refused
    // restore left nothing of its own.
    EXPECT_EQ(entries, FixtureNamesWith({"SV03D.E5S.bak", "talvenor-backups"}));
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedRestoreTest,
                         ::testing::Values(FaultCase{"NoRoomInTheFolder", nullptr},
                                           FaultCase{"SlotFileReadOnly", "SV03D.E5S"}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

struct ReloadCase {
    const char* name;
    bool gameSaved;   // the game saved the slot since it was opened
    int answer;
    // May contain OPENED, which the test replaces with the money the page showed when the slot was
    // opened.
    const char* shown;   // the money the first page shows afterwards
};

void PrintTo(const ReloadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReloadTest : public RestoreDlgTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, ThrowsTheEditsAwayOnlyWhenThePlayerSaysSo)
{
    const ReloadCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(0));
    // Page 0 is made current so the check below can see that a reload keeps the current page.
    Pages(*m_frame).setCurrentIndex(0);
    const QString opened = Money()->text();
    TypeInto(Money(), QStringLiteral("4321"));
    if (c.gameSaved)
        WriteFile(QStringLiteral("SV00D.E5S"), WithMoney(FixtureBytes("SV00D.E5S"), 9876));
    const QByteArray disk = DiskBytes("SV00D.E5S");

    // The single answer goes to the OkCancel question the reload asks.
    m_prompts.AnswerMessages({c.answer});
    m_frame->m_actReload->trigger();
    EXPECT_EQ(m_prompts.Messages().back().buttons, MsgButtons::OkCancel);
    // Ok shows the money at open, or the game's 9876 when the game saved; Cancel keeps the typed
    // 4321 either way.
    EXPECT_EQ(Money()->text(), QString::fromLatin1(c.shown).replace(QStringLiteral("OPENED"), opened));
    EXPECT_EQ(Pages(*m_frame).currentIndex(), 0);
    EXPECT_EQ(DiskBytes("SV00D.E5S"), disk) << "a reload writes nothing";
    // A reload leaves no backup and no state behind.
    EXPECT_EQ(FolderEntries(), FixtureNamesWith({}));

    // A later save writes what the page shows, over what the game saved only
    // when the editor read it.
    if (c.answer == QMessageBox::Ok) {
        TypeInto(Money(), QStringLiteral("55"));
        m_frame->m_actSave->trigger();
        EXPECT_EQ(m_prompts.MessageTexts().last(), kSaved) << "no question about the game's save: it was read";
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReloadTest,
                         ::testing::Values(ReloadCase{"Reload", false, QMessageBox::Ok, "OPENED"},
                                           ReloadCase{"ReloadWhatTheGameSaved", true, QMessageBox::Ok, "9876"},
                                           ReloadCase{"Cancel", false, QMessageBox::Cancel, "4321"},
                                           ReloadCase{"CancelAfterTheGameSaved", true, QMessageBox::Cancel, "4321"}),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

TEST_F(RestoreDlgTest, AReloadOfASlotFileThatNoLongerLoadsSaysSoAndKeepsTheEdits)
{
    ASSERT_NO_FATAL_FAILURE(Open(0));
    TypeInto(Money(), QStringLiteral("4321"));
    // Five bytes cannot load as a slot file, so the reload fails after the player has agreed to
    // it.
    WriteFile(QStringLiteral("SV00D.E5S"), QByteArray("short"));

    m_prompts.AnswerMessages({QMessageBox::Ok});
    m_frame->m_actReload->trigger();
    EXPECT_EQ(m_prompts.MessageTexts().last(), QStringLiteral("파일로딩에 문제가 발생했습니다."));
    // The failed reload keeps the edit and writes nothing over the short file.
    EXPECT_EQ(Money()->text(), QStringLiteral("4321"));
    EXPECT_EQ(DiskBytes("SV00D.E5S"), QByteArray("short"));
}

}   // namespace
