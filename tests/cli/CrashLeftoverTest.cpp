// What a writer killed half way leaves in the folder: new and kept contents
// under hidden names, and its journal. The next run of the tool, whatever its
// command, clears them away; it removes nothing else, and a journal that is
// not one (garbage, torn, too large, a FIFO, a link, or one naming a file
// outside the folder) is removed without any save file being touched.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "CliTestSupport.h"
#include "model/FileStamp.h"

namespace {

const QString kFile = QStringLiteral("SV03D.E5S");
const QString kBackup = QStringLiteral("SV03D.E5S.bak");
const QString kJournal = QStringLiteral(".talvenor-journal");
const QByteArray kImport = R"({"money": 7})";

QByteArray Money7(const QByteArray& bytes)
{
    return Patched(bytes, layout::kMoney, QByteArray("\x07\x00\x00\x00", 4));
}

class CrashLeftoverTest : public CliTest {
protected:
    // Every demo file holds what it held, but kFile when an import changed
    // it; a backup only then.
    void ExpectSaveFiles(bool imported) const
    {
        for (const QString& name : QDir(QStringLiteral(TALVENOR_FIXTURE_DIR)).entryList(QDir::Files)) {
            const QByteArray original = FixtureBytes(name);
            EXPECT_TRUE(SameBytes(DiskBytes(name), imported && name == kFile ? Money7(original) : original))
                << name.toStdString();
        }
        if (imported) {
            EXPECT_TRUE(SameBytes(DiskBytes(kBackup), FixtureBytes(kFile)));
        } else {
            EXPECT_FALSE(Exists(kBackup));
        }
    }
};

// Leftovers of a killed writer --------------------------------------------------

struct CommandCase {
    QStringList arguments;
    int exitCode;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.arguments.join(u' ').toStdString();
}

class LeftoverTest : public CrashLeftoverTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(LeftoverTest, AnyCommandRemovesThemAndNothingElse)
{
    const CommandCase& c = GetParam();
    const QStringList before = Entries();
    // Not the tool's, though their names come close: the player's own files.
    const QStringList bystanders = {QStringLiteral(".settings"), QStringLiteral("SV03D.E5S.talvenor-new"),
                                    QStringLiteral("notes.talvenor-old")};
    for (const QString& name : bystanders)
        ASSERT_TRUE(WriteDisk(name, "mine\n"));
    ASSERT_TRUE(
        WriteDisk(QStringLiteral(".SV03D.E5S.abcdefghij.talvenor-new"), Money7(FixtureBytes(kFile)).left(4096)));
    ASSERT_TRUE(
        WriteDisk(QStringLiteral(".SV01D.E5S.abcdefghij.talvenor-old"), FixtureBytes(QStringLiteral("SV01D.E5S"))));
    const OutsideFile victim;
#ifndef _WIN32   // QFile::link makes a shortcut on Windows, no symbolic link
    ASSERT_TRUE(QFile::link(victim.Path(), PathOf(QStringLiteral(".SV02D.E5S.abcdefghij.talvenor-new"))));
#endif

    const CliResult result = RunPromptly(c.arguments, "{}");
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    QStringList expected = before + bystanders;
    expected.sort();
    EXPECT_EQ(Entries(), expected);
    for (const QString& name : bystanders)
        EXPECT_EQ(DiskBytes(name), QByteArray("mine\n")) << name.toStdString();
    ExpectSaveFiles(false);
    EXPECT_TRUE(victim.Untouched());
}

INSTANTIATE_TEST_SUITE_P(Commands, LeftoverTest,
                         ::testing::Values(CommandCase{{QStringLiteral("list")}, 0},
                                           CommandCase{{QStringLiteral("export"), kFile}, 0},
                                           CommandCase{{QStringLiteral("diff"), kFile, QStringLiteral("SV01D.E5S")}, 3},
                                           CommandCase{{QStringLiteral("import"), kFile, QStringLiteral("-")}, 0},
                                           CommandCase{{QStringLiteral("restore"), kFile}, 1}),
                         [](const auto& info) { return info.param.arguments.value(0).toStdString(); });

// Journals that are none -----------------------------------------------------------

QByteArray Hex(const QByteArray& name)
{
    return name.isEmpty() ? QByteArray("-") : name.toHex();
}

// One line of a journal: target is replaced by fresh, its previous content
// kept under kept and then moved to backup; newContent is what target holds
// once replaced.
QByteArray JournalLine(const QByteArray& target, const QByteArray& kept, const QByteArray& backup,
                       const QByteArray& newContent)
{
    const std::uint64_t hash =
        HashBytes({reinterpret_cast<const std::uint8_t*>(newContent.constData()), std::size_t(newContent.size())});
    return Hex(target) + ' ' + Hex("." + target + ".abcdefghij.talvenor-new") + ' ' + Hex(kept) + ' ' + Hex(backup)
           + " 1 " + QByteArray::number(newContent.size()) + ' ' + QByteArray::number(quint64(hash), 16) + '\n';
}

const QByteArray kHeader = "talvenor journal 1\n";
const QByteArray kKept = ".SV03D.E5S.abcdefghij.talvenor-old";
const QByteArray kOutsideBytes = "someone else's file\n";

enum class JournalKind { Garbage, Empty, Torn, Oversized, Fifo, Link, TargetOutside, KeptOutside };

struct JournalCase {
    const char* name;
    JournalKind kind;
};

void PrintTo(const JournalCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlantedJournalTest : public CrashLeftoverTest,
                           public ::testing::WithParamInterface<std::tuple<JournalCase, bool>> {
protected:
    // A journal that says kFile's save was done and only its backup is left
    // to put in place: followed, it would make a backup of the kept content.
    QByteArray FinishedSave() const
    {
        return kHeader + JournalLine(kFile.toLatin1(), kKept, kBackup.toLatin1(), FixtureBytes(kFile)) + "end\n";
    }

    // path relative to the folder, as a name in a journal.
    QByteArray FromFolder(const QString& path) const
    {
        const QDir folder(QFileInfo(m_dir.path()).canonicalFilePath());
        return QFile::encodeName(folder.relativeFilePath(QFileInfo(path).canonicalFilePath()));
    }

    void Plant(JournalKind kind, const OutsideFile& outside) const
    {
        ASSERT_TRUE(WriteDisk(QString::fromLatin1(kKept), "kept by no one\n"));
        QByteArray journal;
        switch (kind) {
        case JournalKind::Garbage:
            journal = QByteArray("\x00\xff not a journal\n", 18);
            break;
        case JournalKind::Empty:
            break;
        case JournalKind::Torn:
            journal = FinishedSave().chopped(4);   // without its end line
            break;
        case JournalKind::Oversized: {
            // A finished save, then 1 GiB that takes no room on the disk.
            ASSERT_TRUE(WriteDisk(kJournal, FinishedSave()));
            QFile file(PathOf(kJournal));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(qint64(1) << 30));
            return;
        }
        case JournalKind::Fifo:
#ifdef _WIN32
            GTEST_SKIP() << "Windows has no FIFOs in folders";
#else
            ASSERT_EQ(::mkfifo(QFile::encodeName(PathOf(kJournal)).constData(), 0600), 0);
            return;
#endif
        case JournalKind::Link:
#ifdef _WIN32
            GTEST_SKIP() << "QFile::link makes a shortcut on Windows, no symbolic link";
#else
            ASSERT_TRUE(QFile::link(outside.Path(), PathOf(kJournal)));
            return;
#endif
        case JournalKind::TargetOutside:
            // Two files, the second outside the folder and holding what the
            // journal says it saved: undone, kept would take its place.
            journal = kHeader + JournalLine(kFile.toLatin1(), ".SV03D.E5S.bbbbbbbbbb.talvenor-old", {}, "other")
                      + JournalLine(FromFolder(outside.Path()), kKept, {}, kOutsideBytes) + "end\n";
            break;
        case JournalKind::KeptOutside:
            // kFile's save done, its previous content kept outside the
            // folder: finished, that file would be removed.
            journal =
                kHeader + JournalLine(kFile.toLatin1(), FromFolder(outside.Path()), {}, FixtureBytes(kFile)) + "end\n";
            break;
        }
        ASSERT_TRUE(WriteDisk(kJournal, journal));
    }
};

TEST_P(PlantedJournalTest, RemovedWithoutTouchingAnySaveFile)
{
    const auto& [c, import] = GetParam();
    const QStringList before = Entries();
    // Outside the folder: for the link, a journal that finishes kFile's save;
    // for KeptOutside, a file under a name the tool gives kept contents.
    const OutsideFile outside(c.kind == JournalKind::Link ? FinishedSave() : kOutsideBytes, true,
                              c.kind == JournalKind::KeptOutside ? QStringLiteral("victim.talvenor-old")
                                                                 : QStringLiteral("victim"));
    Plant(c.kind, outside);
    if (IsSkipped())   // a kind of entry this system cannot plant
        return;

    const CliResult result = import ? RunPromptly({QStringLiteral("import"), kFile, QStringLiteral("-")}, kImport)
                                    : RunPromptly({QStringLiteral("list")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(Entries(), import ? WithEntry(WithEntry(before, kBackup), QStringLiteral("talvenor-backups")) : before);
    ExpectSaveFiles(import);
    EXPECT_TRUE(outside.Untouched()) << "a planted journal made the tool act on a file outside the folder";
}

INSTANTIATE_TEST_SUITE_P(NoJournal, PlantedJournalTest,
                         ::testing::Combine(::testing::Values(JournalCase{"Garbage", JournalKind::Garbage},
                                                              JournalCase{"Empty", JournalKind::Empty},
                                                              JournalCase{"Torn", JournalKind::Torn},
                                                              JournalCase{"Oversized", JournalKind::Oversized},
                                                              JournalCase{"Fifo", JournalKind::Fifo},
                                                              JournalCase{"Link", JournalKind::Link},
                                                              JournalCase{"TargetOutside", JournalKind::TargetOutside},
                                                              JournalCase{"KeptOutside", JournalKind::KeptOutside}),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "_Import" : "_List");
                         });

}   // namespace
