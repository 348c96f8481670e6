// File > Save through the real window keeps every replaced content in the
// history beside the saves: one state per file the save changed, none for a
// file it left alone, and again at the next Save of the same session.
#include <QLineEdit>

#include <map>
#include <vector>

#include "items/FirstPage.h"
#include "model/StateHistory.h"
#include "officers/BattlePage.h"
#include "ui/support/DemoFolder.h"
#include "ui/support/ShellDriver.h"

namespace {

using SaveKeepsHistoryTest = DemoFolderTest;

constexpr int kMoneyEdit = 1083;   // on the first page
constexpr int kTurnEdit = 1105;    // on the battle page

class HistoryOf {
public:
    explicit HistoryOf(const QString& folder) : m_folder(QFile::encodeName(folder).toStdString()) {}

    // The contents kept of name, first state first.
    std::vector<QByteArray> States(const char* name) const
    {
        std::vector<state_history::Entry> entries;
        std::string error;
        EXPECT_TRUE(state_history::List(m_folder, name, entries, error)) << error;
        std::vector<QByteArray> states;
        for (const state_history::Entry& entry : entries) {
            std::vector<std::uint8_t> bytes;
            EXPECT_TRUE(state_history::Read(m_folder, entry, bytes, error)) << error;
            states.emplace_back(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
        return states;
    }

private:
    std::filesystem::path m_folder;
};

TEST_F(SaveKeepsHistoryTest, EachSaveKeepsWhatItReplacedAndNothingElse)
{
    CMainFrame frame;
    ASSERT_TRUE(ShowAndActivate(&frame));
    PromptRecorder prompts;
    OpenSlot(frame, prompts, 2);   // in battle: SV02D.E5S, SV02S.E5S and SVCMN.E5S
    auto* money = FindControl<QLineEdit>(Pages(frame).m_firstPage, kMoneyEdit);
    auto* turn = FindControl<QLineEdit>(Pages(frame).m_battlePage, kTurnEdit);
    ASSERT_TRUE(money && turn);
    const HistoryOf history(m_dir.path());

    struct Step {
        const char* money;
        const char* turn;                      // nullptr: the battle is left as it is
        std::vector<const char*> slotStates;   // which contents the slot's history holds after the save
        std::vector<const char*> battleStates;
    };
    const Step steps[] = {
        {"4321", "3", {"original"}, {"original"}},
        {"999", nullptr, {"original", "first save"}, {"original"}},
    };
    std::map<std::string, QByteArray> slotAt{{"original", FixtureBytes("SV02D.E5S")}};
    std::map<std::string, QByteArray> battleAt{{"original", FixtureBytes("SV02S.E5S")}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.money);
        TypeInto(money, QString::fromLatin1(step.money));
        if (step.turn)
            TypeInto(turn, QString::fromLatin1(step.turn));
        frame.m_actSave->trigger();
        ASSERT_EQ(prompts.MessageTexts().last(), QStringLiteral("저장되었습니다."));
        if (!slotAt.contains("first save")) {
            slotAt["first save"] = DiskBytes("SV02D.E5S");
            battleAt["first save"] = DiskBytes("SV02S.E5S");
            ASSERT_NE(slotAt["first save"], slotAt["original"]);
            ASSERT_NE(battleAt["first save"], battleAt["original"]);
        }
        const std::vector<QByteArray> slot = history.States("SV02D.E5S");
        ASSERT_EQ(slot.size(), step.slotStates.size());
        for (std::size_t i = 0; i < slot.size(); ++i)
            EXPECT_EQ(slot[i], slotAt[step.slotStates[i]]) << "slot state " << i + 1;
        const std::vector<QByteArray> battle = history.States("SV02S.E5S");
        ASSERT_EQ(battle.size(), step.battleStates.size());
        for (std::size_t i = 0; i < battle.size(); ++i)
            EXPECT_EQ(battle[i], battleAt[step.battleStates[i]]) << "battle state " << i + 1;
        EXPECT_TRUE(history.States("SVCMN.E5S").empty()) << "the common file was not changed";
        EXPECT_EQ(DiskBytes("SVCMN.E5S"), FixtureBytes("SVCMN.E5S"));
    }
    // The history is the only new thing in the folder besides the backups.
    EXPECT_EQ(FolderEntries(), FixtureNamesWith({"SV02D.E5S.bak", "SV02S.E5S.bak", "talvenor-backups"}));
    EXPECT_EQ(QDir(PathOf("talvenor-backups")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              3);
}

}   // namespace
