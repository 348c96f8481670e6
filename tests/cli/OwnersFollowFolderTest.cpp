// Run as root (a sudo by mistake, a game installed for all users), or by two
// players sharing a folder through a group, a write must never leave a file
// or the history that the folder's players, or the game running as one of
// them, cannot write again: whatever a write creates takes the owner, group
// and mode of the saves beside it, whatever the writer's umask. And a save
// its owner made read-only stays as it is, even for root.
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
// Name of the history folder. AllFollowTheFolder holds it to historyOwner and historyMode rather
// than to the saves' values, then checks every entry inside it as a file of the folder.
const QString kHistory = QStringLiteral("talvenor-backups");
// Put in the int owner fields of Scenario to skip the owner check, since in a shared folder either
// player may own what a write leaves. It is compared only after a cast to uid_t.
constexpr int kAnyone = -1;
// A step with this user runs the tool directly as the test's root, with no setpriv in front.
constexpr uid_t kRoot = 0;

// Set runs "set FILE money=N" and Restore runs "restore FILE" on the step's file.
enum class Command { Set, Restore };

// One run of talvenor-cli on kFile or another file, by root or another user.
struct Step {
    uid_t user;
    gid_t sharedGroup;   // a supplementary group of the user; 0: none
    // A string handed to the shell's umask builtin in the child before the tool starts. "077"
    // would leave a new file at 0600 unless the tool sets the mode itself.
    const char* umask;
    Command command;
    const char* file;
    // The exit code the step must give. Any non-zero value also requires the folder to be byte for
    // byte as it was before the step.
    int exitCode;
};

// Prepare acts on this before it hands out ownership, so a .bak it creates also gets the saves'
// owner, group and mode.
enum class Before {
    Saves,           // the demo folder as it is
    OnlyTheBackup,   // kFile is gone, its .bak is there
    BackupDiffers,   // kFile and a .bak that holds other content
};

struct Scenario {
    const char* name;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t folderMode;
    uid_t savesOwner;   // every save, and what each write must leave
    gid_t savesGroup;
    mode_t savesMode;
    Before before;
    std::vector<Step> steps;
    int filesOwner;   // kAnyone where two users share the folder
    // What the talvenor-backups folder must end up with. Its group must still equal savesGroup,
    // and kAnyone skips the owner check here as well.
    int historyOwner;
    mode_t historyMode;
};

// Lets gtest print a failing parameter by its name alone, instead of dumping the struct's bytes.
void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

// Stays all false and zero when lstat fails. A missing entry then has isRegular false, so it fails
// the file check in AllFollowTheFolder.
struct Facts {
    bool found = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool isFolder = false;
    bool isRegular = false;
};

Facts FactsOf(const QString& path)
{
    struct stat st {};
    Facts facts;
    // lstat, not stat: a symbolic link reports its own facts, so it cannot pass on those of its
    // target.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return facts;
    facts.found = true;
    facts.owner = st.st_uid;
    facts.group = st.st_gid;
    // 07777 keeps the set-user-id, set-group-id and sticky bits with the permissions, so a folder
    // at 02775 is compared whole.
    facts.mode = st.st_mode & 07777;
    facts.isFolder = S_ISDIR(st.st_mode);
    facts.isRegular = S_ISREG(st.st_mode);
    return facts;
}

// Prints, for example, "1000:1000 mode 644", the mode in octal.
std::string Describe(const Facts& facts)
{
    return std::to_string(facts.owner) + ":" + std::to_string(facts.group) + " mode "
           + QString::number(facts.mode, 8).toStdString();
}

class OwnersFollowFolderTest : public CliTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override
    {
        // Both checks run before CliTest::SetUp, which is called only once every step can actually
        // be carried out.
        if (!RunningAsRoot())
            GTEST_SKIP() << "only root can give files to other users and run the tool as them";
        // The tool sits in the build tree, which another user may not reach.
        QProcess probe;
        // Asks whether uid 1000 with no groups may execute the tool. Without that, every player
        // step would fail for a reason that has nothing to do with ownership. The probe gets 10000
        // ms.
        probe.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=1000"), QStringLiteral("--regid=1000"), QStringLiteral("--clear-groups"),
                     QStringLiteral("test"), QStringLiteral("-x"), QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "another user cannot run " TALVENOR_BIN_DIR "/talvenor-cli here (setpriv missing, or "
                            "a folder above it is private)";
        CliTest::SetUp();
    }

    // The tool run as the step's user, its umask set in the child first.
    CliResult RunStep(const Step& step, const QStringList& arguments) const
    {
        QStringList command;
        // A player step becomes, for example: setpriv --reuid=1000 --regid=1000 --clear-groups sh
        // -c 'umask 022; exec "$0" "$@"' TALVENOR_BIN_DIR/talvenor-cli set SV03D.E5S money=101.
        // The gid is set to the same number as the uid.
        if (step.user != kRoot) {
            command << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(step.user)
                    << QStringLiteral("--regid=%1").arg(step.user)
                    << (step.sharedGroup != 0 ? QStringLiteral("--groups=%1").arg(step.sharedGroup)
                                              : QStringLiteral("--clear-groups"));
        }
        // The tool's path is $0 and the arguments follow as "$@". The umask is therefore set in
        // the shell that exec turns into the tool, and the test process's own umask stays
        // untouched.
        command << QStringLiteral("sh") << QStringLiteral("-c")
                << QStringLiteral("umask %1; exec \"$0\" \"$@\"").arg(QLatin1String(step.umask))
                << QStringLiteral(TALVENOR_BIN_DIR "/talvenor-cli") << arguments;
        QProcess process;
        // The first word becomes the program, either setpriv or sh, and the rest its arguments.
        process.setProgram(command.takeFirst());
        process.setArguments(command);
        // Relative file names in the arguments resolve inside the game folder.
        process.setWorkingDirectory(m_dir.path());
        process.start();
        return Finish(process);
    }

    // chmod runs after chown, so the mode left in place, a set-group-id bit included, is exactly
    // the one given.
    void Give(const QString& path, uid_t owner, gid_t group, mode_t mode) const
    {
        const QByteArray name = QFile::encodeName(path);
        ASSERT_EQ(::chown(name.constData(), owner, group), 0) << name.constData();
        ASSERT_EQ(::chmod(name.constData(), mode), 0) << name.constData();
    }

    void Prepare(const Scenario& s) const
    {
        // OnlyTheBackup moves the save to FILE.bak so that restore must create FILE. BackupDiffers
        // patches the money field so that restore has other content to write.
        if (s.before == Before::OnlyTheBackup) {
            ASSERT_TRUE(QFile::rename(PathOf(kFile), PathOf(kFile + QStringLiteral(".bak"))));
        } else if (s.before == Before::BackupDiffers) {
            ASSERT_TRUE(WriteDisk(kFile + QStringLiteral(".bak"),
                                  Patched(FixtureBytes(kFile), layout::kMoney, QByteArray("\x2a\x00\x00\x00", 4))));
        }
        // Every entry gets the saves' owner, group and mode, a history folder among them if one
        // exists. The game folder is handled after its entries.
        for (const QString& name : Entries())
            Give(PathOf(name), s.savesOwner, s.savesGroup, s.savesMode);
        Give(m_dir.path(), s.folderOwner, s.folderGroup, s.folderMode);
    }

    // Every file of the folder and of its history is the players', and the
    // history folder too; no leftover of a write is there.
    ::testing::AssertionResult AllFollowTheFolder(const Scenario& s) const
    {
        // Collects the regular entries and each entry inside the history folder, named
        // "talvenor-backups/NAME", so one loop checks them all.
        std::vector<std::pair<QString, Facts>> files;
        for (const QString& name : Entries()) {
            // An entry whose name starts with a dot fails at once, as something a write left
            // behind.
            if (name.startsWith(u'.'))
                return ::testing::AssertionFailure() << name.toStdString() << " was left behind";
            const Facts facts = FactsOf(PathOf(name));
            if (name != kHistory) {
                files.emplace_back(name, facts);
                continue;
            }
            // The history folder must be a folder whose group is the saves' and whose mode is
            // historyMode, and, unless historyOwner is kAnyone, whose owner is historyOwner.
            if (!facts.isFolder || (s.historyOwner != kAnyone && facts.owner != uid_t(s.historyOwner))
                || facts.group != s.savesGroup || facts.mode != s.historyMode)
                return ::testing::AssertionFailure() << kHistory.toStdString() << " is " << Describe(facts);
            const QDir history(PathOf(kHistory));
            // Hidden and System are included, so a dot file or special entry inside the history is
            // also held to the file rules below.
            for (const QString& state :
                 history.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                files.emplace_back(kHistory + u'/' + state, FactsOf(history.filePath(state)));
        }
        // Each file must be regular, in savesGroup and at exactly savesMode. A file root created
        // under umask 077 at 0600 fails here unless the tool gave it the saves' mode.
        for (const auto& [name, facts] : files)
            if (!facts.isRegular || (s.filesOwner != kAnyone && facts.owner != uid_t(s.filesOwner))
                || facts.group != s.savesGroup || (facts.mode != s.savesMode))
                return ::testing::AssertionFailure() << name.toStdString() << " is " << Describe(facts);
        return ::testing::AssertionSuccess();
    }

    // The folder's entries and the bytes of each file.
    std::vector<std::pair<QString, QByteArray>> Snapshot() const
    {
        // Entries are kept in the order Entries() gives them. Unchanged compares position by
        // position, so both snapshots rely on that order.
        std::vector<std::pair<QString, QByteArray>> snapshot;
        for (const QString& name : Entries())
            snapshot.emplace_back(name, DiskBytes(name));
        return snapshot;
    }

    ::testing::AssertionResult Unchanged(const std::vector<std::pair<QString, QByteArray>>& before) const
    {
        const auto now = Snapshot();
        // A different count means a write added or removed an entry. Otherwise any differing name
        // or content at the same position counts as a change.
        if (now.size() != before.size())
            return ::testing::AssertionFailure()
                   << "the folder holds " << now.size() << " entries instead of " << before.size();
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i] != before[i])
                return ::testing::AssertionFailure() << before[i].first.toStdString() << " changed";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(OwnersFollowFolderTest, EveryFileStaysWritableByThePlayers)
{
    const Scenario& s = GetParam();
    // Checks once before any step, so a failure later is the tool's and not the setup's.
    Prepare(s);
    ASSERT_TRUE(AllFollowTheFolder(s));
    // Raised before every step, refused and restore steps included, so each set writes a value no
    // earlier step wrote. The first step uses money=101.
    std::int32_t money = 100;
    for (const Step& step : s.steps) {
        const QString file = QString::fromLatin1(step.file);
        SCOPED_TRACE("uid " + std::to_string(step.user) + (step.command == Command::Set ? " set " : " restore ")
                     + step.file);
        const auto before = Snapshot();
        ++money;
        const QStringList arguments = step.command == Command::Set ? QStringList{QStringLiteral("set"), file,
                                                                                 QStringLiteral("money=%1").arg(money)}
                                                                   : QStringList{QStringLiteral("restore"), file};
        const CliResult result = RunStep(step, arguments);
        ASSERT_EQ(result.exitCode, step.exitCode) << result.err.toStdString();
        // A refused step must leave everything as it was. A successful set must leave the new
        // value at layout::kMoney. A restore is checked only for ownership, below.
        if (step.exitCode != 0) {
            EXPECT_TRUE(Unchanged(before)) << "a refused write changed the folder";
        } else if (step.command == Command::Set) {
            EXPECT_EQ(I32(DiskBytes(file), layout::kMoney), money);
        }
        // Runs after every step, refused ones too, so each step's leftovers are caught before the
        // next user runs.
        EXPECT_TRUE(AllFollowTheFolder(s));
    }
}

// Root runs with the strictest umask, 077, and players with 022. Without the tool's own care,
// files root creates would be 0600 and root's, which the player could not write.
const Step RootSets{kRoot, 0, "077", Command::Set, "SV03D.E5S", 0};
const Step RootRestores{kRoot, 0, "077", Command::Restore, "SV03D.E5S", 0};
const Step PlayerSets{1000, 0, "022", Command::Set, "SV03D.E5S", 0};
const Step PlayerRestores{1000, 0, "022", Command::Restore, "SV03D.E5S", 0};

// Copies the step and expects exit code 1 from it.
Step Refused(Step step)
{
    step.exitCode = 1;
    return step;
}

// The user runs with group 2000 as a supplementary group and umask 022. That umask strips group
// write from new files, which the saves' 0664 then catches.
Step SharedBy(uid_t user, const char* file)
{
    return {user, 2000, "022", Command::Set, file, 0};
}

// Each scenario's name becomes the test's name, and PrintTo prints it on failure.
INSTANTIATE_TEST_SUITE_P(
    Owners, OwnersFollowFolderTest,
    ::testing::Values(Scenario{"RootSetOnAReadOnlySaveIsRefused",
                               1000,
                               1000,
                               0755,
                               1000,
                               1000,
                               0444,
                               Before::Saves,
                               {Refused(RootSets)},
                               1000,
                               1000,
                               0755},
                      Scenario{"RootRestoreOverAReadOnlySaveIsRefused",
                               1000,
                               1000,
                               0755,
                               1000,
                               1000,
                               0444,
                               Before::BackupDiffers,
                               {Refused(RootRestores)},
                               1000,
                               1000,
                               0755},
                      Scenario{"RootRestoreOfAMissingSaveGivesItToThePlayer",
                               1000,
                               1000,
                               0755,
                               1000,
                               1000,
                               0644,
                               Before::OnlyTheBackup,
                               {RootRestores, PlayerSets, PlayerSets},
                               1000,
                               1000,
                               0755},
                      Scenario{"RootRestoreKeepsWhatItReplacesForThePlayer",
                               1000,
                               1000,
                               0755,
                               1000,
                               1000,
                               0640,
                               Before::BackupDiffers,
                               {RootRestores, PlayerSets, PlayerRestores},
                               1000,
                               1000,
                               0755},
                      // Needs the history folder to follow the game folder as well.
                      Scenario{"RootSetThenThePlayerSets",
                               1000,
                               1000,
                               0755,
                               1000,
                               1000,
                               0644,
                               Before::Saves,
                               {RootSets, PlayerSets, RootSets, PlayerSets},
                               1000,
                               1000,
                               0755},
                      Scenario{"GroupSharedFolder",
                               1001,
                               2000,
                               02775,
                               1001,
                               2000,
                               0664,
                               Before::Saves,
                               {SharedBy(1002, "SV03D.E5S"), SharedBy(1001, "SV03D.E5S"), SharedBy(1002, "SV03D.E5S"),
                                SharedBy(1002, "SV00D.E5S"), SharedBy(1001, "SV00D.E5S")},
                               kAnyone,
                               kAnyone,
                               02775},
                      // No set-group-id bit: new files start in the writer's own group.
                      Scenario{"GroupSharedFolderWithoutSetGroupId",
                               1001,
                               2000,
                               0775,
                               1001,
                               2000,
                               0664,
                               Before::Saves,
                               {SharedBy(1002, "SV03D.E5S"), SharedBy(1001, "SV03D.E5S"), SharedBy(1002, "SV03D.E5S")},
                               kAnyone,
                               kAnyone,
                               0775}),
    [](const auto& info) { return std::string(info.param.name); });

}   // namespace
