#include "model/WriteJournal.h"

#include <algorithm>
#include <sstream>

#include "model/FileStamp.h"
#include "model/FileSystem.h"

namespace write_journal {

namespace {

constexpr const char* kMagic = "talvenor journal 1";
constexpr std::size_t kMaxJournalSize = 64 * 1024;

std::string Hex(const std::string& text)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex = text.empty() ? "-" : "";
    for (const unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

bool FromHex(const std::string& hex, std::string& text)
{
    text.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        text += static_cast<char>(high * 16 + low);
    }
    return true;
}

bool IsBareName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool EndsWith(const std::string& name, const char* suffix)
{
    return name.size() > 1 && name.front() == '.' && name.ends_with(suffix);
}

bool IsLeftover(const std::string& name)
{
    return EndsWith(name, kFreshSuffix) || EndsWith(name, kKeptSuffix);
}

// Parses a journal; false when it is torn or not one of ours.
bool Parse(const std::string& text, std::vector<Entry>& entries)
{
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kMagic)
        return false;
    while (std::getline(lines, line)) {
        if (line == "end")
            return true;
        std::istringstream fields(line);
        std::string target, fresh, kept, backup;
        Entry entry;
        int existed = 0;
        fields >> target >> fresh >> kept >> backup >> existed >> entry.newSize >> std::hex >> entry.newHash;
        if (!fields || !FromHex(target, entry.target) || !FromHex(fresh, entry.fresh) || !FromHex(kept, entry.kept)
            || !FromHex(backup, entry.backup))
            return false;
        entry.existed = existed != 0;
        if (!IsBareName(entry.target) || !EndsWith(entry.fresh, kFreshSuffix)
            || (entry.existed && !EndsWith(entry.kept, kKeptSuffix))
            || (!entry.backup.empty() && entry.backup != entry.target + ".bak"))
            return false;
        entries.push_back(entry);
    }
    return false;   // no end line: torn while it was written
}

// The file's whole content; empty when it cannot be read as a save file.
platform::Bytes ContentOf(const fs::path& path)
{
    platform::Bytes bytes;
    platform::FileFacts facts;
    std::string ignored;
    if (platform::ReadRegularFile(path, kMaxSaveFileSize, false, bytes, facts, ignored) != platform::ReadStatus::Ok)
        bytes.clear();
    return bytes;
}

// True when the file at path holds exactly the content the journal names.
bool HoldsNewContent(const fs::path& path, const Entry& entry)
{
    const platform::Bytes bytes = ContentOf(path);
    return bytes.size() == entry.newSize && HashBytes(bytes) == entry.newHash;
}

bool Exists(const fs::path& path)
{
    platform::FileFacts facts;
    std::string ignored;
    return platform::LookAt(path, facts, ignored) && facts.exists;
}

void RemoveLeftovers(const fs::path& folder)
{
    std::string ignored;
    for (const std::string& name : platform::ListFolder(folder))
        if (IsLeftover(name))
            platform::Remove(folder / name, ignored);
}

// Every file holds the new content: only the kept contents are left to
// put where they belong.
void Complete(const fs::path& folder, const std::vector<Entry>& entries, Recovery& recovery)
{
    std::string error;
    for (const Entry& entry : entries) {
        // A backup that cannot take the kept content is skipped: the save
        // itself is whole, and an older backup is still a good one.
        if (entry.existed && Exists(folder / entry.kept)
            && (entry.backup.empty() || !platform::Rename(folder / entry.kept, folder / entry.backup, error)))
            platform::Remove(folder / entry.kept, error);
        recovery.completed.push_back(entry.target);
    }
}

void RollBack(const fs::path& folder, const std::vector<Entry>& entries, Recovery& recovery)
{
    std::string error;
    for (const Entry& entry : entries) {
        const fs::path target = folder / entry.target;
        const fs::path kept = folder / entry.kept;
        if (!HoldsNewContent(target, entry)) {
            // Never replaced (it still holds what was kept), or written by
            // another program since: either way not ours to undo.
            if (entry.existed && Exists(kept)) {
                if (ContentOf(target) != ContentOf(kept))
                    recovery.untouched.push_back(entry.target);
                platform::Remove(kept, error);
            }
            continue;
        }
        if (entry.existed && !Exists(kept)) {
            recovery.lost.push_back(entry.target);   // nothing left to put back
            continue;
        }
        const bool undone = entry.existed ? platform::Rename(kept, target, error) : platform::Remove(target, error);
        if (undone)
            recovery.rolledBack.push_back(entry.target);
        else
            recovery.problem = "cannot put back " + entry.target + ": " + error;
    }
}

} // namespace

bool Write(const fs::path& folder, const std::vector<Entry>& entries, std::string& errorText)
{
    std::ostringstream text;
    text << kMagic << '\n';
    for (const Entry& entry : entries)
        text << Hex(entry.target) << ' ' << Hex(entry.fresh) << ' ' << Hex(entry.kept) << ' ' << Hex(entry.backup)
             << ' ' << (entry.existed ? 1 : 0) << ' ' << entry.newSize << ' ' << std::hex << entry.newHash << std::dec
             << '\n';
    text << "end\n";
    const std::string content = text.str();

    platform::CNewFile journal;
    if (!journal.CreateNamed(folder / kJournalName, errorText))
        return false;
    if (!journal.Write({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()}, errorText)
        || !journal.SyncAndClose(errorText) || !platform::SyncFolder(folder, errorText))
        return false;
    journal.Keep();
    return true;
}

bool Remove(const fs::path& folder, std::string& errorText)
{
    return platform::Remove(folder / kJournalName, errorText);
}

Recovery RecoverFolder(const fs::path& folder)
{
    Recovery recovery;
    const fs::path journalPath = folder / kJournalName;
    platform::Bytes bytes;
    platform::FileFacts facts;
    std::string error;
    const platform::ReadStatus read =
        platform::ReadRegularFile(journalPath, kMaxJournalSize, false, bytes, facts, error);
    if (read == platform::ReadStatus::Failed) {
        recovery.problem = "cannot read " + journalPath.string() + ": " + error;
        return recovery;
    }
    if (read != platform::ReadStatus::Missing) {
        std::vector<Entry> entries;
        // A torn journal was never followed by a replacement: the files are
        // as they were, and only the leftovers go.
        if (read == platform::ReadStatus::Ok && Parse(std::string(bytes.begin(), bytes.end()), entries)) {
            const bool allNew = std::all_of(entries.begin(), entries.end(),
                                            [&](const Entry& e) { return HoldsNewContent(folder / e.target, e); });
            if (allNew)
                Complete(folder, entries, recovery);
            else
                RollBack(folder, entries, recovery);
            if (!recovery.problem.empty())
                return recovery;   // the journal stays for the next attempt
            platform::SyncFolder(folder, error);
        }
        if (!platform::Remove(journalPath, error)) {
            recovery.problem = "cannot remove " + journalPath.string() + ": " + error;
            return recovery;
        }
    }
    RemoveLeftovers(folder);
    return recovery;
}

} // namespace write_journal
