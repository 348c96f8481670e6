#include "model/BackupHistory.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "model/FileStamp.h"
#include "model/PathText.h"

namespace backup_history {

namespace {

// A state under its fresh name, before it is linked into place.
constexpr const char* kFreshSuffix = ".talvenor-new";
constexpr std::size_t kTimeLength = 15;   // YYYYMMDD-HHMMSS

bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "<file>.<number>.<YYYYMMDD-HHMMSS>"; any other name is not a state.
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
    if (!AllDigits(number) || number.size() > 9 || entry.time.size() != kTimeLength || entry.time[8] != '-'
        || !AllDigits(entry.time.substr(0, 8)) || !AllDigits(entry.time.substr(9)))
        return std::nullopt;
    entry.number = std::stoull(number);
    return entry.number == 0 ? std::nullopt : std::optional<Entry>(entry);
}

std::string NameOf(const std::string& fileName, std::uint64_t number, const std::string& time)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04llu", static_cast<unsigned long long>(number));
    return fileName + "." + digits + "." + time;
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

// Every state in the folder, of every file, regular files only. Names in
// order, so that a run does the same steps as the last.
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
        if (!entry || !platform::LookAt(folder / PathFromText(name), facts, error) || !facts.isRegular)
            continue;
        entry->size = facts.size;
        entries.push_back(std::move(*entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.file != b.file ? a.file < b.file : a.number < b.number;
    });
    return true;
}

} // namespace

fs::path FolderIn(const fs::path& gameFolder)
{
    return gameFolder / kFolderName;
}

bool List(const fs::path& gameFolder, const std::string& fileName, std::vector<Entry>& entries,
          std::string& errorText)
{
    entries.clear();
    const fs::path folder = FolderIn(gameFolder);
    bool present = false;
    if (!FolderUsable(folder, present, errorText))
        return false;
    if (!present)
        return true;
    std::vector<Entry> all;
    if (!AllEntries(folder, all, errorText))
        return false;
    for (Entry& entry : all)
        if (entry.file == fileName)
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

bool CKeeper::Keep(const std::string& fileName, const platform::FileFacts& facts,
                   std::span<const std::uint8_t> bytes, std::string& errorText)
{
    std::optional<platform::CNewFile> fresh;   // removed before a folder this made can go
    const auto fail = [&](const std::string& why) {
        errorText = "cannot keep its previous content in " + PathText(m_folder) + ": " + why;
        fresh.reset();
        Discard();
        return false;
    };
    std::string error;
    if (!m_ready) {
        bool created = false;
        if (!platform::MakeFolder(m_folder, created, error))
            return fail(error);
        m_created = created;
        if (created && !platform::SyncFolder(m_gameFolder, error))
            return fail(error);
        m_ready = true;
    }

    // Every name is looked at, links and folders included, so no number is
    // given twice: a folder that cannot be read stops the write.
    std::vector<std::string> names;
    if (!platform::ListFolder(m_folder, names, error))
        return fail(error);
    std::uint64_t number = 1;
    for (const std::string& name : names)
        if (const std::optional<Entry> entry = Parse(name); entry && entry->file == fileName)
            number = std::max(number, entry->number + 1);

    fresh.emplace();
    if (!fresh->Create(m_folder, "." + fileName + ".", kFreshSuffix, error) || !fresh->TakeModeAndOwner(facts, error)
        || !fresh->Write(bytes, error) || !fresh->SyncAndClose(error))
        return fail(error);
    const std::string time = platform::LocalTimeText();
    for (int attempt = 0; attempt < 100; ++attempt, ++number) {
        const std::string name = NameOf(fileName, number, time);
        // A link never replaces a name that is there; the fresh name goes with the CNewFile.
        if (platform::HardLink(fresh->Path(), m_folder / PathFromText(name), error)) {
            m_kept.push_back(name);
            return true;
        }
        platform::FileFacts there;
        std::string lookError;
        if (!platform::LookAt(m_folder / PathFromText(name), there, lookError))
            return fail(lookError);
        if (there.exists)
            continue;
        // No hard links on this file system: nothing is at the name, and the folder is locked.
        if (!platform::Rename(fresh->Path(), m_folder / PathFromText(name), error))
            return fail(error);
        fresh->Keep();
        m_kept.push_back(name);
        return true;
    }
    return fail("no free name for " + fileName);
}

bool CKeeper::Sync(std::string& errorText)
{
    if (m_kept.empty() || platform::SyncFolder(m_folder, errorText))
        return true;
    errorText = "cannot keep the previous content in " + PathText(m_folder) + ": " + errorText;
    Discard();
    return false;
}

void CKeeper::Discard()
{
    std::string error;
    for (const std::string& name : m_kept)
        platform::Remove(m_folder / PathFromText(name), error);
    if (!m_kept.empty())
        platform::SyncFolder(m_folder, error);
    m_kept.clear();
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
        const bool keptNow = std::find(m_kept.begin(), m_kept.end(), entries[i].name) != m_kept.end();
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
    std::sort(droppable.begin(), droppable.end(), [](const Entry& a, const Entry& b) {
        return a.time != b.time ? a.time < b.time : a.number < b.number;
    });
    for (const Entry& entry : droppable) {
        if (total <= limits.totalBytes)
            break;
        drop.push_back(entry);
        total -= entry.size;
    }
    for (const Entry& entry : drop)
        platform::Remove(m_folder / PathFromText(entry.name), error);
    if (!drop.empty())
        platform::SyncFolder(m_folder, error);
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
        if (name.starts_with(".") && name.ends_with(kFreshSuffix))
            removed = platform::Remove(folder / PathFromText(name), error) || removed;
    if (removed)
        platform::SyncFolder(folder, error);
}

} // namespace backup_history
