#include "model/WriteJournal.h"

#include <sstream>

#include "model/FileSystem.h"
#include "model/PathText.h"
#include "model/SaveSteps.h"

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

void RemoveLeftovers(const fs::path& folder)
{
    std::string ignored;
    for (const std::string& name : platform::ListFolder(folder))
        if (IsLeftover(name))
            platform::Remove(folder / PathFromText(name), ignored);
}

// Every file holds the new content: the save is finished as a commit finishes it.
void Finish(const fs::path& folder, const std::vector<Entry>& entries, Recovery& recovery)
{
    save_steps::Finish(folder, entries);
    for (const Entry& entry : entries)
        recovery.completed.push_back(entry.target);
}

// Undoes the save as a failed commit does, deciding by each file's content
// which ones it replaced. Stops at the first thing it cannot find out or do
// (the journal then stays, and a later attempt goes on from there).
void RollBack(const fs::path& folder, const std::vector<save_steps::Undo>& files, Recovery& recovery)
{
    using save_steps::Undone;
    const std::vector<save_steps::UndoResult> results =
        save_steps::RollBack(folder, files, save_steps::OnFailure::Stop);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& target = files[i].entry->target;
        switch (results[i].what) {
        case Undone::PutBack:
            recovery.rolledBack.push_back(target);
            break;
        case Undone::WrittenSince:
            recovery.untouched.push_back(target);
            break;
        case Undone::Lost:
            recovery.lost.push_back(target);
            break;
        case Undone::CannotRead:
            recovery.problem = results[i].error;
            break;
        case Undone::CannotPutBack:
            recovery.problem = "cannot put back " + target + ": " + results[i].error;
            break;
        case Undone::NotReplaced:
        case Undone::NotReached:
            break;
        }
    }
}

}   // namespace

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
            std::vector<save_steps::Undo> files;
            for (const Entry& entry : entries) {
                files.push_back({&entry, save_steps::Undo::Known::ByContent,
                                 save_steps::LookInto(folder / PathFromText(entry.target), recovery.problem)});
                if (!files.back().target.read)
                    return recovery;   // the journal stays for the next attempt
            }
            bool allNew = true;
            for (const save_steps::Undo& file : files)
                allNew = allNew && save_steps::HoldsNewContent(file.target, *file.entry);
            if (allNew)
                Finish(folder, entries, recovery);
            else
                RollBack(folder, files, recovery);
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

}   // namespace write_journal
