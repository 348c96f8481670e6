#include "model/WriteJournal.h"

#include <sstream>

#include "model/FileStamp.h"
#include "model/FileSystem.h"
#include "model/PathText.h"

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
        if (!IsBareName(entry.target) || !IsBareName(entry.fresh) || !EndsWith(entry.fresh, kFreshSuffix)
            || (entry.existed && (!IsBareName(entry.kept) || !EndsWith(entry.kept, kKeptSuffix)))
            || (!entry.backup.empty() && entry.backup != entry.target + ".bak"))
            return false;
        entries.push_back(entry);
    }
    return false;   // no end line: torn while it was written
}

// What a file holds, as far as recovery needs to know. A file that cannot be
// read because of an I/O error is not taken for anything: recovery then
// decides nothing and keeps the journal for a later attempt.
struct Look {
    bool read = false;      // false: an error stood in the way
    bool present = false;
    platform::Bytes bytes;  // empty for something that is no save file (a pipe, a huge file)
};

Look LookInto(const fs::path& path, std::string& problem)
{
    Look look;
    platform::FileFacts facts;
    std::string error;
    switch (platform::ReadRegularFile(path, kMaxSaveFileSize, false, look.bytes, facts, error)) {
    case platform::ReadStatus::Ok:
        look.present = true;
        break;
    case platform::ReadStatus::Missing:
        break;
    case platform::ReadStatus::NotRegular:
    case platform::ReadStatus::TooLarge:
        look.present = true;
        look.bytes.clear();
        break;
    case platform::ReadStatus::Failed:
        problem = "cannot read " + PathText(path.filename()) + ": " + error;
        return look;
    }
    look.read = true;
    return look;
}

bool HoldsNewContent(const Look& look, const Entry& entry)
{
    return look.present && look.bytes.size() == entry.newSize && HashBytes(look.bytes) == entry.newHash;
}

void RemoveLeftovers(const fs::path& folder)
{
    std::string ignored;
    for (const std::string& name : platform::ListFolder(folder))
        if (IsLeftover(name))
            platform::Remove(folder / PathFromText(name), ignored);
}

// Every file holds the new content: only the kept contents are left to
// put where they belong.
void Complete(const fs::path& folder, const std::vector<Entry>& entries, Recovery& recovery)
{
    std::string error;
    for (const Entry& entry : entries) {
        // A backup that cannot take the kept content is skipped: the save
        // itself is whole, and an older backup is still a good one. A kept
        // content already moved is simply not there any more.
        if (entry.existed
            && (entry.backup.empty()
                || !platform::Rename(folder / PathFromText(entry.kept), folder / PathFromText(entry.backup), error)))
            platform::Remove(folder / PathFromText(entry.kept), error);
        recovery.completed.push_back(entry.target);
    }
}

// Undoes every replacement the journal names. Stops at the first thing it
// cannot find out or do (the journal then stays, and a later attempt goes
// on from there: each step leaves a state this function reads right).
void RollBack(const fs::path& folder, const std::vector<Entry>& entries, const std::vector<Look>& targets,
              Recovery& recovery)
{
    std::string error;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const fs::path target = folder / PathFromText(entry.target);
        const fs::path kept = folder / PathFromText(entry.kept);
        const Look previous = entry.existed ? LookInto(kept, recovery.problem) : Look{true, false, {}};
        if (!previous.read)
            return;
        if (!HoldsNewContent(targets[i], entry)) {
            // Never replaced (it still holds what was kept), or written by
            // another program since: either way not ours to undo.
            if (previous.present) {
                if (targets[i].bytes != previous.bytes)
                    recovery.untouched.push_back(entry.target);
                platform::Remove(kept, error);
            }
            continue;
        }
        if (entry.existed && !previous.present) {
            recovery.lost.push_back(entry.target);   // nothing left to put back
            continue;
        }
        if (!(entry.existed ? platform::Rename(kept, target, error) : platform::Remove(target, error))) {
            recovery.problem = "cannot put back " + entry.target + ": " + error;
            return;
        }
        recovery.rolledBack.push_back(entry.target);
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
        || !journal.Close(errorText))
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
        recovery.problem = "cannot read " + PathText(journalPath) + ": " + error;
        return recovery;
    }
    if (read != platform::ReadStatus::Missing) {
        std::vector<Entry> entries;
        // A torn journal was never followed by a replacement: the files are
        // as they were, and only the leftovers go.
        if (read == platform::ReadStatus::Ok && Parse(std::string(bytes.begin(), bytes.end()), entries)) {
            std::vector<Look> targets;
            for (const Entry& entry : entries) {
                targets.push_back(LookInto(folder / PathFromText(entry.target), recovery.problem));
                if (!targets.back().read)
                    return recovery;   // the journal stays for the next attempt
            }
            bool allNew = true;
            for (std::size_t i = 0; i < entries.size(); ++i)
                allNew = allNew && HoldsNewContent(targets[i], entries[i]);
            if (allNew)
                Complete(folder, entries, recovery);
            else
                RollBack(folder, entries, targets, recovery);
            if (!recovery.problem.empty())
                return recovery;   // the journal stays for the next attempt
            platform::SyncFolder(folder, error);
        }
        if (!platform::Remove(journalPath, error)) {
            recovery.problem = "cannot remove " + PathText(journalPath) + ": " + error;
            return recovery;
        }
    }
    RemoveLeftovers(folder);
    return recovery;
}

} // namespace write_journal
