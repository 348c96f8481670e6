#include "model/StateHistory.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "model/FileStamp.h"
#include "model/PathText.h"
#include "model/SaveFile.h"
#include "model/SlotSummary.h"

namespace state_history {

namespace {

// A state under its fresh name, before it is renamed into place.
constexpr const char* kFreshSuffix = ".talvenor-new";
constexpr std::size_t kFreshLetters = 10;   // platform::RandomName's
constexpr std::size_t kTimeLength = 15;     // YYYYMMDD-HHMMSS

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The game's spelling of name, when it names one of the game's files in any
// case (the tool takes "sv03d.e5s" too); empty for any other name.
std::string GameFileName(std::string_view name)
{
    static const std::vector<std::string> names = GameFileNames();
    for (const std::string& game : names)
        if (SameIgnoringCase(name, game))
            return game;
    return {};
}

std::string NameOf(const std::string& fileName, std::uint64_t number, const std::string& time)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(number));
    return fileName + "." + digits + "." + time;
}

// "<file>.<number>.<YYYYMMDD-HHMMSS>" exactly as NameOf writes it, of one of
// the game's files as the game spells it; any other name is not a state.
std::optional<Entry> Parse(const std::string& name)
{
    const std::size_t timeDot = name.rfind('.');
    if (timeDot == std::string::npos || timeDot == 0)
        return std::nullopt;
    const std::size_t numberDot = name.rfind('.', timeDot - 1);
    if (numberDot == std::string::npos || numberDot == 0)
        return std::nullopt;
    Entry entry;
    entry.name = name;
    entry.file = name.substr(0, numberDot);
    const std::string number = name.substr(numberDot + 1, timeDot - numberDot - 1);
    entry.time = name.substr(timeDot + 1);
    if (GameFileName(entry.file) != entry.file || !AllDigits(number) || number.size() > 9
        || entry.time.size() != kTimeLength || entry.time[8] != '-' || !AllDigits(entry.time.substr(0, 8))
        || !AllDigits(entry.time.substr(9)))
        return std::nullopt;
    entry.number = std::stoull(number);
    if (entry.number == 0 || NameOf(entry.file, entry.number, entry.time) != name)
        return std::nullopt;
    return entry;
}

// ".<file>.<10 letters>.talvenor-new": a state a writer was killed making.
bool IsFreshName(std::string_view name)
{
    if (!name.starts_with('.') || !name.ends_with(kFreshSuffix))
        return false;
    name.remove_prefix(1);
    name.remove_suffix(std::string_view(kFreshSuffix).size());
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.size() - dot - 1 != kFreshLetters)
        return false;
    const std::string_view file = name.substr(0, dot);
    return GameFileName(file) == file && std::all_of(name.begin() + dot + 1, name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

std::string Octal(std::uint32_t mode)
{
    char text[16];
    std::snprintf(text, sizeof text, "%o", mode & 07777);
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Why a history folder made by someone else stops this user's saves, and
// what puts it right.
std::string NotWritable(const fs::path& folder, const platform::FileFacts& history, const platform::FileFacts& game,
                        const std::string& why)
{
    const std::string path = Quoted(PathText(folder));
    return PathText(folder.filename()) + " is owned by uid " + std::to_string(history.owner) + " (group "
           + std::to_string(history.group) + ", permissions " + Octal(history.mode)
           + ") and this user cannot write in it (" + why
           + "). Give it the owner and permissions of the game folder, for example: sudo chown "
           + std::to_string(game.owner) + ":" + std::to_string(game.group) + " " + path + " && sudo chmod "
           + Octal(game.mode) + " " + path + "; or remove it, with the earlier states it holds";
}

// The folder must be a real folder: a link there could send the states anywhere.
bool FolderUsable(const fs::path& folder, bool& present, std::string& errorText)
{
    platform::FileFacts facts;
    if (!platform::LookAt(folder, facts, errorText))
        return false;
    present = facts.exists;
    if (facts.exists && !facts.isFolder) {
        errorText = PathText(folder) + (facts.isLink ? " is a symbolic link, not a folder" : " is not a folder");
        return false;
    }
    return true;
}

// Every state in the folder, of every file: regular files no larger than a
// save file, as only those are states this history kept. Names in order, so
// that a run does the same steps as the last.
bool AllEntries(const fs::path& folder, std::vector<Entry>& entries, std::string& errorText)
{
    entries.clear();
    std::vector<std::string> names;
    if (!platform::ListFolder(folder, names, errorText))
        return false;
    for (const std::string& name : names) {
        std::optional<Entry> entry = Parse(name);
        platform::FileFacts facts;
        std::string error;
        if (!entry || !platform::LookAt(folder / PathFromText(name), facts, error) || !facts.isRegular
            || facts.size > kMaxSaveFileSize)
            continue;
        entry->size = facts.size;
        entries.push_back(std::move(*entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.file != b.file ? a.file < b.file : a.number < b.number; });
    return true;
}

}   // namespace

fs::path FolderIn(const fs::path& gameFolder)
{
    return gameFolder / kFolderName;
}

bool List(const fs::path& gameFolder, const std::string& fileName, std::vector<Entry>& entries, std::string& errorText)
{
    entries.clear();
    const fs::path folder = FolderIn(gameFolder);
    bool present = false;
    if (!FolderUsable(folder, present, errorText))
        return false;
    const std::string file = GameFileName(fileName);
    if (!present || file.empty())
        return true;
    std::vector<Entry> all;
    if (!AllEntries(folder, all, errorText))
        return false;
    for (Entry& entry : all)
        if (entry.file == file)
            entries.push_back(std::move(entry));
    return true;
}

bool Read(const fs::path& gameFolder, const Entry& entry, platform::Bytes& bytes, std::string& errorText)
{
    const fs::path folder = FolderIn(gameFolder);
    bool present = false;
    if (!FolderUsable(folder, present, errorText))
        return false;
    platform::FileFacts facts;
    if (platform::ReadRegularFile(folder / PathFromText(entry.name), kMaxSaveFileSize, false, bytes, facts, errorText)
        == platform::ReadStatus::Ok)
        return true;
    errorText = "cannot read " + PathText(folder / PathFromText(entry.name)) + " (" + errorText + ")";
    return false;
}

CKeeper::CKeeper(const fs::path& gameFolder) : m_gameFolder(gameFolder), m_folder(FolderIn(gameFolder)) {}

bool CKeeper::Keep(const std::string& fileName, const fs::path& source, const platform::FileFacts& facts,
                   std::span<const std::uint8_t> bytes, std::string& errorText, bool onDisk)
{
    const std::string file = GameFileName(fileName);
    if (file.empty())
        return true;   // no name the history would list
    const auto fail = [&](const std::string& why) {
        errorText = "cannot keep its previous content in " + PathText(m_folder) + ": " + why;
        Discard();
        return false;
    };
    std::string error;
    if (!m_ready && !MakeReady(error))
        return fail(error);
    std::uint64_t number = 1;
    std::string highest;
    if (!NextNumber(file, number, highest, error))
        return fail(error);
    const std::string time = platform::LocalTimeText();
    for (int attempt = 0; attempt < 100; ++attempt, ++number) {
        if (number > kHighestNumber)
            return fail("no state number of " + file + " is left after the one of " + highest
                        + " (states are "
                          "numbered up to "
                        + std::to_string(kHighestNumber) + "); remove that entry from the folder");
        const std::string name = NameOf(file, number, time);
        const fs::path at = m_folder / PathFromText(name);
        // A link never replaces a name that is there.
        if (platform::HardLink(source, at, error)) {
            platform::FileFacts linked;
            if (platform::LookAt(at, linked, error) && linked.isRegular && linked.device == facts.device
                && linked.inode == facts.inode) {
                m_kept.push_back({name, file, facts.device, facts.inode, onDisk});
                m_names->push_back(name);
                return true;
            }
            // source was replaced since facts were taken: bytes are the state.
            if (!platform::Remove(at, error))
                return fail(error);
        } else {
            platform::FileFacts there;
            if (!platform::LookAt(at, there, error))
                return fail(error);
            if (there.exists)
                continue;
        }
        // No hard links on this file system: nothing is at the name, and the
        // folder lock keeps it free until the copy is renamed there.
        if (!KeepCopy(file, name, facts, bytes, error))
            return fail(error);
        return true;
    }
    return fail("no free name for " + file);
}

bool CKeeper::MakeReady(std::string& errorText)
{
    platform::FileFacts game;
    bool created = false;
    if (!platform::LookAt(m_gameFolder, game, errorText) || !platform::MakeFolder(m_folder, game, created, errorText))
        return false;
    m_created = created;
    std::string why;
    if (!created && !platform::CanWriteInFolder(m_folder, why)) {
        platform::FileFacts history;
        if (platform::LookAt(m_folder, history, errorText))
            errorText = NotWritable(m_folder, history, game, why);
        return false;
    }
    m_ready = true;
    return true;
}

// The number after the highest of file's names, links and folders included:
// no number is given twice. A folder that cannot be read stops the write.
bool CKeeper::NextNumber(const std::string& file, std::uint64_t& number, std::string& highest, std::string& errorText)
{
    if (!m_names) {
        std::vector<std::string> names;
        if (!platform::ListFolder(m_folder, names, errorText))
            return false;
        m_names = std::move(names);
    }
    number = 1;
    for (const std::string& name : *m_names)
        if (const std::optional<Entry> entry = Parse(name); entry && entry->file == file && entry->number >= number) {
            number = entry->number + 1;
            highest = name;
        }
    return true;
}

bool CKeeper::KeepCopy(const std::string& file, const std::string& name, const platform::FileFacts& facts,
                       std::span<const std::uint8_t> bytes, std::string& errorText)
{
    platform::CNewFile copy;
    if (!copy.Create(m_folder, "." + file + ".", kFreshSuffix, errorText) || !copy.TakeModeAndOwner(facts, errorText)
        || !copy.Write(bytes, errorText) || !copy.Close(errorText)
        || !platform::RenameNoReplace(copy.Path(), m_folder / PathFromText(name), errorText))
        return false;
    copy.Keep();
    m_kept.push_back({name, file, copy.Facts().device, copy.Facts().inode});
    m_names->push_back(name);
    return true;
}

bool CKeeper::Holds(const std::string& fileName, const platform::FileFacts& facts) const
{
    const std::string file = GameFileName(fileName);
    return std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& kept) {
        return kept.file == file && kept.device == facts.device && kept.inode == facts.inode;
    });
}

std::vector<fs::path> CKeeper::Unflushed() const
{
    std::vector<fs::path> paths;
    for (const Kept& kept : m_kept)
        if (!kept.onDisk)
            paths.push_back(m_folder / PathFromText(kept.name));
    if (!m_kept.empty())
        paths.push_back(m_folder);
    if (!m_kept.empty() && m_created)
        paths.push_back(m_gameFolder);
    return paths;
}

bool CKeeper::Sync(std::string& errorText)
{
    for (const fs::path& path : Unflushed())
        if (!platform::Flush(path, errorText)) {
            errorText = "cannot keep the previous content in " + PathText(m_folder) + ": " + errorText;
            Discard();
            return false;
        }
    return true;
}

void CKeeper::Discard()
{
    std::string error;
    for (const Kept& kept : m_kept)
        platform::Remove(m_folder / PathFromText(kept.name), error);
    if (!m_kept.empty())
        platform::SyncFolder(m_folder, error);
    m_kept.clear();
    m_names.reset();
    // A history this write made for nothing goes again; an emptied older one stays.
    if (m_created && platform::RemoveFolder(m_folder, error))
        platform::SyncFolder(m_gameFolder, error);
    m_created = false;
    m_ready = false;
}

void CKeeper::Prune(const Limits& limits)
{
    if (m_kept.empty())
        return;
    std::vector<Entry> entries;
    std::string error;
    if (!AllEntries(m_folder, entries, error))
        return;   // the states stay until a later write can look at them
    // Entries come by file, then number: the first of each file is kept for good.
    std::vector<Entry> droppable;
    std::vector<Entry> drop;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        total += entries[i].size;
        if (i == 0 || entries[i].file != entries[i - 1].file)
            continue;
        const bool keptNow =
            std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& kept) { return kept.name == entries[i].name; });
        std::size_t later = 0;   // states of the same file after this one
        for (std::size_t j = i + 1; j < entries.size() && entries[j].file == entries[i].file; ++j)
            ++later;
        // A file's newest state stays too, so that its number is never given again.
        if (keptNow || later == 0)
            continue;
        if (later >= limits.perFile) {
            drop.push_back(entries[i]);
            total -= entries[i].size;
        } else {
            droppable.push_back(entries[i]);
        }
    }
    // Over the size limit the oldest go first, whichever file they belong to.
    std::sort(droppable.begin(), droppable.end(),
              [](const Entry& a, const Entry& b) { return a.time != b.time ? a.time < b.time : a.number < b.number; });
    for (const Entry& entry : droppable) {
        if (total <= limits.totalBytes)
            break;
        drop.push_back(entry);
        total -= entry.size;
    }
    // Not flushed: a state that comes back after a crash is only dropped
    // again by the next save, and a flush would cost every save a disk wait.
    for (const Entry& entry : drop)
        platform::Remove(m_folder / PathFromText(entry.name), error);
}

void RemoveLeftovers(const fs::path& gameFolder)
{
    const fs::path folder = FolderIn(gameFolder);
    bool present = false;
    std::string error;
    if (!FolderUsable(folder, present, error) || !present)
        return;
    bool removed = false;
    std::vector<std::string> names;
    platform::ListFolder(folder, names, error);
    for (const std::string& name : names)
        if (IsFreshName(name))
            removed = platform::Remove(folder / PathFromText(name), error) || removed;
    if (removed)
        platform::SyncFolder(folder, error);
}

}   // namespace state_history
