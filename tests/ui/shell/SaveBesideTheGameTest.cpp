// File > Save while the game runs beside the editor and saves the same
// files: the player is asked before anything the game wrote is overwritten,
// each answer leaves the folder exactly as promised, a file the player did not
// change keeps what the game saved, and a save file swapped for a link is
// never written through.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <ostream>

#include "model/SafeWriteTesting.h"
#include "ui/items/ItemsTestSupport.h"

namespace {

using items_test::kMoneyOffset;
using items_test::PutInt32;
using items_test::SameBytes;
using items_test::SlotName;

const QString kSaved = QStringLiteral("저장되었습니다.");
const QString kBattleFile = QStringLiteral("SV02S.E5S");
const QString kCommonFile = QStringLiteral("SVCMN.E5S");
constexpr int kTypedMoney = 4321;

// The file as the game saves it: what was there with one byte changed.
QByteArray AsTheGameSavesIt(QByteArray bytes)
{
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x5A);
    return bytes;
}

class SaveBesideTheGameTest : public items_test::ItemsTest {
protected:
    // Opens the slot and types the money on the first page, as the player does.
    void OpenAndTypeMoney(int slot)
    {
        ASSERT_NO_FATAL_FAILURE(Open(slot));
        auto* money = FindControl<QLineEdit>(&First(), 1083);
        ASSERT_NE(money, nullptr);
        TypeInto(money, QString::number(kTypedMoney));
        ASSERT_EQ(money->text(), QString::number(kTypedMoney));
    }

    // The slot file as the editor must write it: the bytes it loaded, as a
    // save stores them, with the typed money.
    static QByteArray EditedSlotFile(int slot)
    {
        QByteArray bytes = SavedUnchanged(FixtureBytes(SlotName(slot)));
        PutInt32(bytes, kMoneyOffset, kTypedMoney);
        return bytes;
    }

    // The game saves these files while the editor holds them open; returns
    // what it wrote, by name.
    std::map<QString, QByteArray> GameSaves(const QStringList& names)
    {
        std::map<QString, QByteArray> written;
        for (const QString& name : names) {
            written[name] = AsTheGameSavesIt(DiskBytes(name));
            WriteFile(name, written[name]);
        }
        return written;
    }

    // Saves with the given answers queued; returns the messages it showed.
    std::vector<MessageRecord> SaveAnswering(std::initializer_list<int> answers)
    {
        const std::size_t before = m_prompts.Messages().size();
        m_prompts.AnswerMessages(answers);
        Save();
        return {m_prompts.Messages().begin() + qsizetype(before), m_prompts.Messages().end()};
    }

    // Every file of the demo folder holds these bytes, or else its original.
    void ExpectFiles(const std::map<QString, QByteArray>& changed, const char* when)
    {
        for (const QString& name : FixtureNamesWith({})) {
            const auto it = changed.find(name);
            EXPECT_TRUE(SameBytes(DiskBytes(name), it != changed.end() ? it->second : FixtureBytes(name)))
                << when << ": " << name.toStdString();
        }
    }
};

// The warning before an overwrite: names the files the game saved and the
// player changed, and no other.
void ExpectOverwriteWarning(const MessageRecord& box, const QStringList& named, const QStringList& unnamed)
{
    EXPECT_EQ(box.buttons, MsgButtons::OverwriteCancel);
    EXPECT_EQ(box.icon, MsgIcon::Warning);
    EXPECT_EQ(box.caption, QStringLiteral("Talvenor"));
    for (const QString& name : named)
        EXPECT_TRUE(box.text.contains(name)) << name.toStdString() << " not named in: " << box.text.toStdString();
    for (const QString& name : unnamed)
        EXPECT_FALSE(box.text.contains(name)) << name.toStdString() << " named in: " << box.text.toStdString();
}

struct StaleCase {
    const char* name;
    int slot;
    bool alsoOtherFiles;   // the game saves the battle file (slot 2) and the common file too
    int answer;            // to the warning
};

void PrintTo(const StaleCase& c, std::ostream* os)
{
    *os << c.name;
}

const StaleCase kStaleCases[] = {
    {"InBattleCancelThenOverwrite", 2, false, QMessageBox::Cancel},
    {"InBattleOverwrite", 2, false, QMessageBox::Ok},
    {"NoBattleCancelThenOverwrite", 3, false, QMessageBox::Cancel},
    {"NoBattleOverwrite", 3, false, QMessageBox::Ok},
    // The battle file and the catalogue the player never changed are neither
    // asked about nor overwritten, whatever the answer.
    {"EveryFileSavedByTheGameCancelThenOverwrite", 2, true, QMessageBox::Cancel},
    {"EveryFileSavedByTheGameOverwrite", 2, true, QMessageBox::Ok},
};

class StaleOverwriteTest : public SaveBesideTheGameTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleOverwriteTest, AsksOnceAndWritesOnlyWhenTheAnswerIsOverwrite)
{
    const StaleCase& c = GetParam();
    const QString slotName = SlotName(c.slot);
    ASSERT_NO_FATAL_FAILURE(OpenAndTypeMoney(c.slot));

    QStringList saved{slotName};
    if (c.alsoOtherFiles)
        saved << kBattleFile << kCommonFile;
    const std::map<QString, QByteArray> game = GameSaves(saved);
    QStringList unnamed{"SV02D.E5S", "SV03D.E5S", kBattleFile, kCommonFile};
    unnamed.removeAll(slotName);

    if (c.answer == QMessageBox::Cancel) {
        const std::vector<MessageRecord> shown = SaveAnswering({QMessageBox::Cancel});
        ASSERT_EQ(shown.size(), 1u) << "the warning only: no report of a save that did not happen";
        ExpectOverwriteWarning(shown[0], {slotName}, unnamed);
        ExpectFiles(game, "after Cancel");
        EXPECT_EQ(FolderEntries(), FixtureNamesWith({})) << "no backup, no file left behind";
        // The edit is still in the editor, for a later save.
        EXPECT_EQ(FindControl<QLineEdit>(&First(), 1083)->text(), QString::number(kTypedMoney));
    }

    const std::vector<MessageRecord> shown = SaveAnswering({QMessageBox::Ok});
    ASSERT_EQ(shown.size(), 2u) << "the warning, then the report";
    ExpectOverwriteWarning(shown[0], {slotName}, unnamed);
    EXPECT_EQ(shown[1].text, kSaved);

    std::map<QString, QByteArray> after = game;
    after[slotName] = EditedSlotFile(c.slot);
    ExpectFiles(after, "after Overwrite");
    EXPECT_EQ(DiskBytes(slotName + ".bak"), game.at(slotName)) << "the backup holds what the game saved";
    EXPECT_EQ(FolderEntries(), FixtureNamesWith({slotName + ".bak", "talvenor-backups"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, StaleOverwriteTest, ::testing::ValuesIn(kStaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The game saves the treasure catalogue while the player edits the slot but
// never opens the catalogue: the save neither asks about it nor writes it.
TEST_F(SaveBesideTheGameTest, TheCatalogueThePlayerDidNotTouchKeepsWhatTheGameSaved)
{
    for (int slot : {2, 3}) {
        SCOPED_TRACE(slot);
        ASSERT_NO_FATAL_FAILURE(OpenAndTypeMoney(slot));
        const std::map<QString, QByteArray> game = GameSaves({kCommonFile});

        // Twice: the second save must not take the first one's success as
        // leave to write the catalogue.
        for (const char* when : {"first save", "second save"}) {
            const std::vector<MessageRecord> shown = SaveAnswering({});
            ASSERT_EQ(shown.size(), 1u) << when;
            EXPECT_EQ(shown[0].text, kSaved) << when;
        }

        std::map<QString, QByteArray> after = game;
        after[SlotName(slot)] = EditedSlotFile(slot);
        ExpectFiles(after, "after the saves");
        EXPECT_EQ(FolderEntries(), FixtureNamesWith({SlotName(slot) + ".bak", "talvenor-backups"}));

        // The next slot starts from the demo folder again.
        QFile::remove(PathOf(SlotName(slot) + ".bak"));
        WriteFile(SlotName(slot), FixtureBytes(SlotName(slot)));
        WriteFile(kCommonFile, FixtureBytes(kCommonFile));
        ResetBackupsForTesting();
    }
}

struct LinkCase {
    const char* name;
    bool victimInTheFolder;   // another save file of the folder, or a file elsewhere
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

const LinkCase kLinkCases[] = {
    {"ToAFileElsewhere", false},
    {"ToAnotherSlotsFile", true},
};

class SwappedForALinkTest : public SaveBesideTheGameTest, public ::testing::WithParamInterface<LinkCase> {};

// Someone replaces the opened slot's file by a symbolic link between Open and
// Save: the save refuses, names the file, and writes nothing, through the
// link or beside it.
TEST_P(SwappedForALinkTest, SaveRefusesAndWritesNothing)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString victim = GetParam().victimInTheFolder ? PathOf(SlotName(5)) : elsewhere.filePath("victim.bin");
    const QByteArray victimBytes = FixtureBytes(GetParam().victimInTheFolder ? SlotName(5) : SlotName(2));
    if (!GetParam().victimInTheFolder) {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(victimBytes), victimBytes.size());
    }

    ASSERT_NO_FATAL_FAILURE(OpenAndTypeMoney(2));
    ASSERT_TRUE(QFile::remove(PathOf(SlotName(2))));
    // A symbolic link, on Windows too (where QFile::link makes a shortcut).
    std::error_code ec;
    std::filesystem::create_symlink(victim.toStdString(), PathOf(SlotName(2)).toStdString(), ec);
#ifdef _WIN32
    if (ec)
        GTEST_SKIP() << "this Windows account may not make symbolic links: " << ec.message();
#endif
    ASSERT_FALSE(ec) << ec.message();

    const std::vector<MessageRecord> shown = SaveAnswering({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text, kSaved);
    EXPECT_EQ(shown[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(shown[0].text.contains(SlotName(2))) << shown[0].text.toStdString();

    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), victimBytes) << "written through the link";
    }
    EXPECT_EQ(QFileInfo(PathOf(SlotName(2))).symLinkTarget(), QFileInfo(victim).absoluteFilePath());
    std::map<QString, QByteArray> after{{SlotName(2), victimBytes}};
    if (GetParam().victimInTheFolder)
        after[SlotName(5)] = victimBytes;
    ExpectFiles(after, "after the refused save");
    EXPECT_EQ(FolderEntries(), FixtureNamesWith({})) << "no backup, no file left behind";
    if (!GetParam().victimInTheFolder) {
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"victim.bin"});
    }
}

INSTANTIATE_TEST_SUITE_P(Links, SwappedForALinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
