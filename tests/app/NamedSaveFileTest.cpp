// A save file named on the command line, as a double-click in the file
// manager names it: the editor works in the game folder the file belongs to
// and opens its slot through File > Open's own question and load, run in
// process with the prompts answered through their seams.
#include "app/GameFolder.h"
#include "app/GameFolderArgument.h"
#include "model/CommonFile.h"
#include "model/SaveFile.h"
#include "shell/MainFrame.h"
#include "shell/SlotDocument.h"
#include "widgets/Prompts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QString kGame = QStringLiteral("벨모라 게임");   // Hangul with a blank
const QString kLoadFailed = QStringLiteral("파일로딩에 문제가 발생했습니다.");

struct NamedFileCase {
    const char* name;
    QString file;              // inside the game folder; made from a copy of SV03D.E5S unless the demo has it
    std::optional<int> slot;   // the slot opened, if any
    bool loads = true;         // false: the slot's file is missing, the load fails
    bool confirm = true;       // the answer to the question
};

void PrintTo(const NamedFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class NamedSaveFileTest : public ::testing::TestWithParam<NamedFileCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QDir root(QFileInfo(m_root.path()).canonicalFilePath());
        ASSERT_TRUE(root.mkdir(QStringLiteral("start")));
        ASSERT_TRUE(root.mkpath(kGame + QStringLiteral("/talvenor-backups")));
        m_game = root.filePath(kGame);
        const QDir fixture(QStringLiteral(TALVENOR_FIXTURE_DIR));
        for (const QString& name : fixture.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fixture.filePath(name), m_game + u'/' + name));
        m_previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(root.filePath(QStringLiteral("start"))));
        m_memoryFile = root.filePath(QStringLiteral("memory.ini"));

        theSlotFile = CSaveFile();
        theCommonFile = CCommonFile();
        SlotLoaded = false;
        CommonFileLoaded = false;
        m_previous.message = SetMessageHandler([this](const MessageRecord& message) {
            m_messages.append(message.text);
            return int(GetParam().confirm ? QMessageBox::Ok : QMessageBox::Cancel);
        });
        m_previous.sound = SetSoundHandler([](int) {});
        m_previous.folder = SetFolderHandler([](const FolderRequest&) {
            ADD_FAILURE() << "the folder dialog was shown";
            return QString();
        });
        // The chooser as exec() runs it: shown, its events handled, and
        // closed if it is still open.
        m_previous.modal = SetModalHandler([this](QDialog& dialog) {
            m_dialogs.append(dialog.windowTitle());
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            QCoreApplication::processEvents();
            m_leftOpen = dialog.isVisible();
            dialog.hide();
            return dialog.result();
        });
    }

    void TearDown() override
    {
        QDir::setCurrent(m_previousDir);
        SetMessageHandler(m_previous.message);
        SetSoundHandler(m_previous.sound);
        SetFolderHandler(m_previous.folder);
        SetModalHandler(m_previous.modal);
    }

    QTemporaryDir m_root;
    QString m_game;
    QString m_previousDir;
    QString m_memoryFile;
    QStringList m_messages;
    QStringList m_dialogs;
    bool m_leftOpen = false;
    struct {
        MessageHandler message;
        SoundHandler sound;
        FolderHandler folder;
        ModalHandler modal;
    } m_previous;
};

TEST_P(NamedSaveFileTest, WorksInItsGameFolderAndOpensItsSlot)
{
    const NamedFileCase& c = GetParam();
    const QString path = m_game + u'/' + c.file;
    if (!QFileInfo::exists(path)) {
        ASSERT_TRUE(QFile::copy(m_game + QStringLiteral("/SV03D.E5S"), path)) << path.toStdString();
    }
    QSettings memory(m_memoryFile, QSettings::IniFormat);
    // As main() hands it on: UTF-8, on Windows too (see EditorArguments).
    const GameFolderArgument commandLine = ParseGameFolderArgument({path.toStdString()});

    ASSERT_TRUE(EnterGameFolder(commandLine, memory, QString()));
    EXPECT_EQ(QDir::currentPath(), m_game);
    EXPECT_EQ(memory.value(QStringLiteral("GameFolder")).toString(), m_game);
    const std::optional<int> slot = SlotOfNamedFile(commandLine);
    EXPECT_EQ(slot, c.slot);
    if (!slot)
        return;

    CMainFrame frame;
    frame.OpenSlotAtStart(*slot);

    // File > Open's chooser, answering the click on the slot's row.
    EXPECT_EQ(m_dialogs, QStringList{QStringLiteral("세이브파일열기")});
    const QString number = QStringLiteral("No. %1").arg(*slot + 1, 2);
    if (!c.loads) {
        EXPECT_EQ(m_messages, QStringList{kLoadFailed});
        EXPECT_TRUE(m_leftOpen) << "the chooser stays open after the failure, as after a click";
        EXPECT_FALSE(SlotLoaded);
        return;
    }
    ASSERT_FALSE(m_messages.isEmpty());
    const QString question = m_messages.front();
    EXPECT_TRUE(question.startsWith(number + u' ')) << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral(" \n데이터를 불러옵니다."))) << question.toStdString();
    EXPECT_EQ(m_messages.size(), 1) << m_messages.join(u'\n').toStdString();
    EXPECT_EQ(SlotLoaded, c.confirm);
    EXPECT_EQ(m_leftOpen, !c.confirm);
    if (c.confirm) {
        EXPECT_EQ(frame.GetDocument().m_nSlot, *slot);
        // The caption joins the question's two texts with " - ".
        const QString texts = question.chopped(QStringLiteral(" \n데이터를 불러옵니다.").size());
        EXPECT_EQ(frame.windowTitle(), number + QStringLiteral(" - ") + texts.mid(number.size() + 1));
        EXPECT_TRUE(CommonFileLoaded);
    }
}

const QString kKept = QStringLiteral("talvenor-backups/");

INSTANTIATE_TEST_SUITE_P(
    Files, NamedSaveFileTest,
    ::testing::Values(
        NamedFileCase{"SlotFile", QStringLiteral("SV03D.E5S"), 3},
        NamedFileCase{"SlotFileQuestionCancelled", QStringLiteral("SV03D.E5S"), 3, true, false},
        NamedFileCase{"BattleFile", QStringLiteral("SV06S.E5S"), 6},
        NamedFileCase{"Backup", QStringLiteral("SV03D.E5S.bak"), 3},
        NamedFileCase{"BackupOfABattleFile", QStringLiteral("SV02S.E5S.bak"), 2},
        NamedFileCase{"EarlierContent", kKept + QStringLiteral("SV03D.E5S.0002.20261213-101500"), 3},
        NamedFileCase{"KeptStateOfABattleFile", kKept + QStringLiteral("SV06S.E5S.0001.20261212-181900"), 6},
        // The slot's own file is gone: the chooser's failure, in the chooser.
        NamedFileCase{"BackupOfAMissingSlot", QStringLiteral("SV04D.E5S.bak"), 4, false},
        // The common file and anything else: the folder only.
        NamedFileCase{"CommonFile", QStringLiteral("SVCMN.E5S"), std::nullopt},
        NamedFileCase{"KeptStateOfTheCommonFile", kKept + QStringLiteral("SVCMN.E5S.0001.20261212-181900"),
                      std::nullopt},
        NamedFileCase{"KeptStateNameOutsideTheHistory", QStringLiteral("SV03D.E5S.0002.20261213-101500"), std::nullopt},
        NamedFileCase{"SlotNameInsideTheHistory", kKept + QStringLiteral("SV03D.E5S"), std::nullopt},
        NamedFileCase{"OtherFile", QStringLiteral("notes.txt"), std::nullopt},
        NamedFileCase{"NoSuchSlot", QStringLiteral("SV10D.E5S"), std::nullopt}),
    [](const ::testing::TestParamInfo<NamedFileCase>& info) { return std::string(info.param.name); });

}   // namespace
