// Where the editor works after start-up: the folder named, the current one,
// the program's, the remembered one or the one chosen in the folder dialog,
// run in process with the dialog answered through its seam, and seen as the
// slot chooser then lists it.
#include "app/GameFolder.h"
#include "app/GameFolderArgument.h"
#include "shell/SlotChooserDlg.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The folders of a test: where it is started, where the program lies (as
// the build's bin folder, without saves), two copies of the demo game
// folder, a folder without saves (as a game folder is once its saves are
// gone), and a name with no folder.
enum class Place { None, Start, Program, Game, Other, Emptied, Missing };

// Maps each place except None to its folder's name under the test's root. PathOf joins the root
// and these names, and Arguments replaces each "{name}" with the same path. SetUp creates every
// folder named here except "missing", so Place::Missing always gives a path with nothing behind
// it.
const std::map<Place, QString> kPlaceNames{
    {Place::Start, QStringLiteral("start")},     {Place::Program, QStringLiteral("program")},
    {Place::Game, QStringLiteral("game")},       {Place::Other, QStringLiteral("other")},
    {Place::Emptied, QStringLiteral("emptied")}, {Place::Missing, QStringLiteral("missing")}};

// The cases below fill these fields by position, in this order. A case that stops before programIn
// runs as if the program lay in "program", a folder that SetUp leaves without saves, so the
// program's folder never decides those cases.
struct StartCase {
    const char* name;
    // Arguments expands these before parsing: "{game}/SV03D.E5S" becomes "<root>/game/SV03D.E5S".
    // Text without braces, such as "--" or "../other/SVCMN.E5S", is passed on unchanged and stays
    // relative to startIn.
    std::vector<std::string> arguments;   // "{game}" and the like stand for the folders
    Place startIn = Place::Start;
    Place remembered = Place::None;
    // Holding Place::None makes the seam return an empty string, which the editor takes as Cancel.
    // Holding no value means the test expects no request at all; m_requests must then stay empty.
    std::optional<Place> answer;       // the dialog's answer (None: Cancel); no value: not asked
    Place dialogStart = Place::None;   // the folder the dialog starts in
    // What EnterGameFolder must return. Only a named folder or file that cannot be entered, or two
    // names, give false here; a Cancel in the dialog still gives true.
    bool entered = true;
    // The current folder expected afterwards. It also decides whether the chooser must list the
    // demo's slots or none.
    Place worksIn = Place::Start;
    // Expected "GameFolder" value afterwards. Place::None gives an empty string, the same as what
    // an unset key reads back as.
    Place rememberedAfter = Place::None;
    // Compared with startsWith, so only the start of the text is fixed. Empty means no message may
    // be shown at all.
    QString message;                    // the start of the one message expected, if any
    // Passed as the third argument of EnterGameFolder in place of where the running program lies.
    Place programIn = Place::Program;   // the folder of the running program
};

// Prints only the case name, so a failure report names the case rather than dumping its fields.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class GameFolderTest : public ::testing::TestWithParam<StartCase> {
protected:
    // Builds one root for each case. "start", "program" and "emptied" stay empty. "game" and
    // "other" each get a copy of the fixture's files. The seams are swapped before the test body
    // runs, so no real dialog or message box can open.
    void SetUp() override
    {
        // An ASSERT failure in SetUp skips the test body, so nothing below it runs on a broken
        // root.
        ASSERT_TRUE(m_root.isValid());
        // The canonical path resolves symbolic links and relative parts. Every expected path is
        // built from it and compared with QDir::currentPath, which gives the folder as the system
        // resolved it.
        m_rootPath = QFileInfo(m_root.path()).canonicalFilePath();
        const QDir root(m_rootPath);
        for (const QString& name : {QStringLiteral("start"), QStringLiteral("program"), QStringLiteral("emptied")})
            ASSERT_TRUE(root.mkdir(name));
        // Copies only regular files; any subfolder of the fixture is left out.
        const QDir fixture(QStringLiteral(TALVENOR_FIXTURE_DIR));
        for (const QString& game : {QStringLiteral("game"), QStringLiteral("other")}) {
            ASSERT_TRUE(root.mkdir(game));
            for (const QString& name : fixture.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(fixture.filePath(name), root.filePath(game + u'/' + name)));
        }
        // The test body moves the whole process into other folders, so the folder it started in is
        // kept here for TearDown.
        m_previousDir = QDir::currentPath();

        // SetFolderHandler returns the handler it replaces, which is kept for TearDown. Each
        // request is recorded so its count, caption, start folder and parent can be checked. The
        // answer is the path of the case's place, or an empty string for Cancel.
        m_previousFolderHandler = SetFolderHandler([this](const FolderRequest& request) {
            m_requests.push_back(request);
            return m_answer ? PathOf(*m_answer) : QString();
        });
        // Records each message's text and answers Ok, as a user closing the box would.
        m_previousMessageHandler = SetMessageHandler([this](const MessageRecord& message) {
            m_messages.push_back(message.text);
            return int(QMessageBox::Ok);
        });
    }

    // Restoring the current folder here, before the fixture's members are destroyed, means the
    // process is not left inside m_root when its folder is deleted. TearDown runs even after an
    // ASSERT has stopped the test body.
    void TearDown() override
    {
        QDir::setCurrent(m_previousDir);
        SetFolderHandler(m_previousFolderHandler);
        SetMessageHandler(m_previousMessageHandler);
    }

    // Place::None gives an empty string. Every other place has an entry in kPlaceNames, so at()
    // finds it.
    QString PathOf(Place place) const
    {
        return place == Place::None ? QString() : m_rootPath + u'/' + kPlaceNames.at(place);
    }

    // Every placeholder in every argument is replaced, so "{game}" and "{other}" may both appear
    // in one argument.
    std::vector<std::string> Arguments(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> expanded;
        for (const std::string& argument : arguments) {
            QString text = QString::fromStdString(argument);
            for (const auto& [place, name] : kPlaceNames)
                text.replace(u'{' + name + u'}', PathOf(place));
            expanded.push_back(text.toStdString());
        }
        return expanded;
    }

    // Rows of the slot chooser that list a save, in order.
    static std::vector<int> ListedSlots()
    {
        // The chooser is built only after EnterGameFolder has run, so it shows what the editor
        // sees in the folder it ended up working in.
        CSlotChooserDlg chooser;
        const CReportList* list = FindControl<CReportList>(&chooser, 1051);
        std::vector<int> listed;
        for (int row = 0; row < list->RowCount(); ++row) {
            // A row whose column 2 shows anything other than the free-slot text counts as listing
            // a save.
            if (list->Text(row, 2) != QStringLiteral("미사용저장데이터"))
                listed.push_back(row);
        }
        return listed;
    }

    // Deleted with the fixture, together with memory.ini and every folder made in SetUp.
    QTemporaryDir m_root;
    QString m_rootPath;
    QString m_previousDir;
    // Set from the case just before EnterGameFolder runs, and read by the folder seam when a
    // request arrives.
    std::optional<Place> m_answer;
    // Every folder request the editor made during the case. A case that expects no dialog fails if
    // this is not empty.
    std::vector<FolderRequest> m_requests;
    QStringList m_messages;
    FolderHandler m_previousFolderHandler;
    MessageHandler m_previousMessageHandler;
};

TEST_P(GameFolderTest, WorksInTheRightFolder)
{
    const StartCase& c = GetParam();
    // Every case starts in a folder that exists; Place::None is never a starting place.
    ASSERT_TRUE(QDir::setCurrent(PathOf(c.startIn)));
    // An INI file inside the temporary root stands in for the editor's memory, so the remembered
    // folder of whoever runs the tests is never read or changed.
    QSettings memory(m_rootPath + QStringLiteral("/memory.ini"), QSettings::IniFormat);
    // When nothing is remembered the key is left out entirely, not written as an empty value.
    if (c.remembered != Place::None)
        memory.setValue(QStringLiteral("GameFolder"), PathOf(c.remembered));
    m_answer = c.answer;

    // Goes through the same parse the real command line gets, so "--" and the way two names are
    // refused are tested along with entering the folder.
    EXPECT_EQ(EnterGameFolder(ParseGameFolderArgument(Arguments(c.arguments)), memory, PathOf(c.programIn)), c.entered);

    // Entering a folder means making it the process's current folder. A failed or cancelled entry
    // leaves the start folder current.
    EXPECT_EQ(QDir::currentPath(), PathOf(c.worksIn));
    // This is an ASSERT, so the checks below never read front() from an empty list.
    ASSERT_EQ(m_requests.size(), c.answer ? 1U : 0U) << "folder dialogs shown";
    if (c.answer) {
        EXPECT_EQ(m_requests.front().caption, QStringLiteral("Velmora 게임 폴더를 선택하세요"));
        // For example, in RememberedFolderWithoutSavesAsksFromThere the dialog must open in
        // "emptied", the remembered folder, rather than in the start folder.
        EXPECT_EQ(m_requests.front().startFolder, PathOf(c.dialogStart));
        // Start-up shows the dialog before any window exists, so it is expected to have no parent.
        EXPECT_EQ(m_requests.front().parent, nullptr);
    }
    // Shows whether entering a folder replaced, kept or left unset the remembered one. For
    // example, NamedEmptyFolderKeepsTheMemory leaves "game" remembered while working in "emptied".
    EXPECT_EQ(memory.value(QStringLiteral("GameFolder")).toString(), PathOf(c.rememberedAfter));
    if (c.message.isEmpty()) {
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(u'\n').toStdString();
    } else {
        // Exactly one message; a second one fails the case even if the first one matches.
        ASSERT_EQ(m_messages.size(), 1);
        EXPECT_TRUE(m_messages.front().startsWith(c.message)) << m_messages.front().toStdString();
    }

    // The chooser lists the demo's slots in a game folder (its SV09D.E5S is
    // too short to be one) and ten free slots anywhere else.
    const bool inGame = c.worksIn == Place::Game || c.worksIn == Place::Other;
    // Rows the demo's saves fill in the chooser; every other row shows the free-slot text. "other"
    // is a copy of the same demo, so both game folders expect these same rows.
    const std::vector<int> demoSlots{0, 1, 2, 3, 5, 6, 8};
    // Anywhere else, including "emptied" and the start folder, no row may list a save.
    EXPECT_EQ(ListedSlots(), inGame ? demoSlots : std::vector<int>());
}

// Only this prefix is checked, so the path or reason that follows it in the message is left free.
const QString kCannotEnter = QStringLiteral("게임 폴더를 열 수 없습니다: ");

// Each case's name becomes its test name, so names must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Starts, GameFolderTest,
                         ::testing::Values(
                             // Started without a folder where there are no saves: the dialog asks.
                             StartCase{"AsksAndWorksInTheChosenFolder",
                                       {},
                                       Place::Start,
                                       Place::None,
                                       Place::Game,
                                       Place::Start,
                                       true,
                                       Place::Game,
                                       Place::Game,
                                       {}},
                             StartCase{"CancelStaysWhereStarted",
                                       {},
                                       Place::Start,
                                       Place::None,
                                       Place::None,
                                       Place::Start,
                                       true,
                                       Place::Start,
                                       Place::None,
                                       {}},
                             StartCase{"ChosenFolderCannotBeEntered",
                                       {},
                                       Place::Start,
                                       Place::None,
                                       Place::Missing,
                                       Place::Start,
                                       true,
                                       Place::Start,
                                       Place::None,
                                       kCannotEnter},
                             StartCase{"ChosenFolderWithoutSavesIsUsedNotRemembered",
                                       {},
                                       Place::Start,
                                       Place::None,
                                       Place::Emptied,
                                       Place::Start,
                                       true,
                                       Place::Emptied,
                                       Place::None,
                                       {}},
                             // The remembered folder, while it holds saves, instead of the dialog.
                             StartCase{"RememberedFolder",
                                       {},
                                       Place::Start,
                                       Place::Game,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Game,
                                       Place::Game,
                                       {}},
                             StartCase{"RememberedFolderWithoutSavesAsksFromThere",
                                       {},
                                       Place::Start,
                                       Place::Emptied,
                                       Place::None,
                                       Place::Emptied,
                                       true,
                                       Place::Start,
                                       Place::Emptied,
                                       {}},
                             StartCase{"RememberedFolderWithoutSavesReplacedByTheChosen",
                                       {},
                                       Place::Start,
                                       Place::Emptied,
                                       Place::Other,
                                       Place::Emptied,
                                       true,
                                       Place::Other,
                                       Place::Other,
                                       {}},
                             StartCase{"RememberedFolderGoneAsksFromHere",
                                       {},
                                       Place::Start,
                                       Place::Missing,
                                       Place::None,
                                       Place::Start,
                                       true,
                                       Place::Start,
                                       Place::Missing,
                                       {}},
                             // A current folder with saves is the game folder, whatever was remembered.
                             StartCase{"CurrentFolderWithSaves",
                                       {},
                                       Place::Game,
                                       Place::Other,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Game,
                                       Place::Game,
                                       {}},
                             // The program's folder, when it holds saves, comes right after the
                             // current folder and before the remembered one: a copy of the editor
                             // in the game folder, started from elsewhere (a shortcut's start
                             // folder), works in the game folder.
                             StartCase{"ProgramFolderWithSaves",
                                       {},
                                       Place::Start,
                                       Place::None,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Game,
                                       Place::Game,
                                       {},
                                       Place::Game},
                             StartCase{"ProgramFolderBeforeTheRemembered",
                                       {},
                                       Place::Start,
                                       Place::Other,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Game,
                                       Place::Game,
                                       {},
                                       Place::Game},
                             StartCase{"CurrentFolderBeforeTheProgramFolder",
                                       {},
                                       Place::Other,
                                       Place::None,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Other,
                                       Place::Other,
                                       {},
                                       Place::Game},
                             StartCase{"ProgramFolderWithoutSavesThenTheRemembered",
                                       {},
                                       Place::Start,
                                       Place::Other,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Other,
                                       Place::Other,
                                       {},
                                       Place::Emptied},
                             StartCase{"ProgramFolderWithoutSavesThenAsks",
                                       {},
                                       Place::Start,
                                       Place::None,
                                       Place::None,
                                       Place::Start,
                                       true,
                                       Place::Start,
                                       Place::None,
                                       {},
                                       Place::Emptied},
                             StartCase{"NamedFolderBeforeTheProgramFolder",
                                       {"{emptied}"},
                                       Place::Start,
                                       Place::Other,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Emptied,
                                       Place::Other,
                                       {},
                                       Place::Game},
                             // A folder named is used as it is and never asks.
                             StartCase{"NamedFolder",
                                       {"{other}"},
                                       Place::Start,
                                       Place::Game,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Other,
                                       Place::Other,
                                       {}},
                             StartCase{"NamedEmptyFolderKeepsTheMemory",
                                       {"{emptied}"},
                                       Place::Start,
                                       Place::Game,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Emptied,
                                       Place::Game,
                                       {}},
                             StartCase{"NamedEmptyFolderNothingRemembered",
                                       {"--", "{emptied}"},
                                       Place::Start,
                                       Place::None,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Emptied,
                                       Place::None,
                                       {}},
                             StartCase{"NamedSaveFile",
                                       {"{game}/SV03D.E5S"},
                                       Place::Start,
                                       Place::None,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Game,
                                       Place::Game,
                                       {}},
                             StartCase{"NamedSaveFileRelative",
                                       {"../other/SVCMN.E5S"},
                                       Place::Start,
                                       Place::Game,
                                       std::nullopt,
                                       Place::None,
                                       true,
                                       Place::Other,
                                       Place::Other,
                                       {}},
                             StartCase{"NamedFolderMissing",
                                       {"{missing}"},
                                       Place::Start,
                                       Place::Game,
                                       std::nullopt,
                                       Place::None,
                                       false,
                                       Place::Start,
                                       Place::Game,
                                       kCannotEnter},
                             StartCase{"NamedFileMissing",
                                       {"{game}/SV04D.E5S"},
                                       Place::Start,
                                       Place::Game,
                                       std::nullopt,
                                       Place::None,
                                       false,
                                       Place::Start,
                                       Place::Game,
                                       kCannotEnter},
                             StartCase{"TwoFoldersNamed",
                                       {"{game}", "{other}"},
                                       Place::Start,
                                       Place::None,
                                       std::nullopt,
                                       Place::None,
                                       false,
                                       Place::Start,
                                       Place::None,
                                       QStringLiteral("게임 폴더는 하나만 지정할 수 있습니다:\n")}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// What counts as a folder holding save files: the exact names of the game's
// three kinds of file, as regular files.
struct HoldsCase {
    // The name of the one entry created in the temporary folder. An empty name creates nothing,
    // which tests an empty folder.
    const char* entry;
    // True makes the entry a folder of that name, to show that a folder with a save file's name
    // does not count.
    bool isFolder;
    bool holds;
};

#ifdef _WIN32
// Lets the lower-case case expect what the platform's file names do: matching on Windows, not
// matching elsewhere.
constexpr bool kNamesIgnoreCase = true;
#else
constexpr bool kNamesIgnoreCase = false;
#endif

class HoldsSaveFilesTest : public ::testing::TestWithParam<HoldsCase> {};

TEST_P(HoldsSaveFilesTest, ByTheGamesFileNames)
{
    const HoldsCase& c = GetParam();
    // Each case gets its own empty folder, so only the one entry below can make it count.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    if (c.isFolder) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(c.entry)));
    } else if (*c.entry) {
        QFile file(dir.filePath(QString::fromLatin1(c.entry)));
        // Opening for writing creates an empty file. A zero-byte file must still count, so only
        // its name and its being a regular file decide the answer.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The entry's name is printed on failure so the failing case can be told apart.
    EXPECT_EQ(HoldsSaveFiles(dir.path()), c.holds) << c.entry;
}

// For example, SV09D.E5S and SV07S.E5S count while SV10D.E5S and SV10S.E5S do not. An added suffix
// such as ".bak" stops the name from counting, and so does a folder that has a save file's exact
// name.
INSTANTIATE_TEST_SUITE_P(Entries, HoldsSaveFilesTest,
                         ::testing::Values(HoldsCase{"", false, false}, HoldsCase{"SV00D.E5S", false, true},
                                           HoldsCase{"SV09D.E5S", false, true}, HoldsCase{"SV00S.E5S", false, true},
                                           HoldsCase{"SV07S.E5S", false, true}, HoldsCase{"SVCMN.E5S", false, true},
                                           HoldsCase{"SV10D.E5S", false, false}, HoldsCase{"SV10S.E5S", false, false},
                                           // Windows names ignore case: the game opens this one there.
                                           HoldsCase{"sv00d.e5s", false, kNamesIgnoreCase},
                                           HoldsCase{"SV00D.E5S.bak", false, false},
                                           HoldsCase{"SV00D.E5S", true, false}, HoldsCase{"SVCMN.E5S", true, false}));

}   // namespace
