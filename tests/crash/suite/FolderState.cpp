/*
 * Takes a byte-for-byte snapshot of a folder as a name-to-bytes map, then compares such snapshots.
 * ReadFolder walks the folder and goes down only into the history folder, filing its entries under
 * a prefixed name with the time suffix cut off. Mismatch, Names and DifferingNames work on these
 * maps alone, in sorted name order.
 */
#include "FolderState.h"

#include <set>

#include "model/ModelTestSupport.h"

namespace crash_test {

namespace {

std::vector<std::uint8_t> Marker(const std::string& what)
{
    const std::string text = "<" + what + ">";
    return {text.begin(), text.end()};
}

const std::string kHistory = "talvenor-backups";

// "SV03D.E5S.0001.20261212-181900" -> "SV03D.E5S.0001"; other names as they are.
std::string WithoutTime(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // The suffix must be a dot plus fifteen characters, with a dash as the ninth after the dot. A
    // name with no dot, or any other shape, is kept whole.
    if (dot == std::string::npos || name.size() - dot != 16 || name[dot + 9] != '-')
        return name;
    return name.substr(0, dot);
}

// A state in the history that holds what its file held before.
bool KeptFromBefore(const std::string& name, const std::vector<std::uint8_t>& bytes, const FolderState& before)
{
    if (!name.starts_with(kHistory + "/"))
        return false;
    const std::size_t dot = name.rfind('.');
    // The text between the history prefix and the last dot names the file, so
    // "talvenor-backups/SV03D.E5S.0001" is looked up in before as "SV03D.E5S".
    const auto file = before.find(name.substr(kHistory.size() + 1, dot - kHistory.size() - 1));
    return dot != std::string::npos && file != before.end() && file->second == bytes;
}

}   // namespace

FolderState ReadFolder(const fs::path& folder)
{
    FolderState state;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Only a real directory with the history's name is read recursively. Its entries are
        // stored with the folder name and a slash in front.
        if (name == kHistory && entry.is_directory() && !entry.is_symlink()) {
            for (const auto& [kept, bytes] : ReadFolder(entry.path()))
                state[name + "/" + WithoutTime(kept)] = bytes;
            continue;
        }
        // Symlinks are tested first because is_regular_file follows the link, so a link to a file
        // would otherwise be read as that file's bytes.
        if (entry.is_symlink())
            state[name] = Marker("link");
        else if (!entry.is_regular_file())
            state[name] = Marker("not a file");
        else
            state[name] = model_test::ReadBytes(entry.path());
    }
    return state;
}

std::string Mismatch(const FolderState& state, const FolderState& expected, const FolderState& before)
{
    std::string text;
    const auto note = [&](const std::string& what) { text += (text.empty() ? "" : "; ") + what; };
    for (const auto& [name, bytes] : expected) {
        const auto found = state.find(name);
        if (found == state.end()) {
            // A missing backup is excused only when before lacked it too.
            if (!name.ends_with(".bak") || before.contains(name))
                note(name + " missing");
        } else if (const std::string difference = model_test::FirstDifference(found->second, bytes);
                   !difference.empty()) {
            note(name + " differs (" + difference + ")");
        }
    }
    // This second pass catches extra entries. A history state is excused when its bytes match what
    // its file held before.
    for (const auto& [name, bytes] : state)
        if (!expected.contains(name) && !KeptFromBefore(name, bytes, before))
            note(name + " should not be there");
    return text;
}

std::string Names(const FolderState& state)
{
    std::string text;
    for (const auto& [name, bytes] : state)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

std::vector<std::string> DifferingNames(const FolderState& a, const FolderState& b)
{
    std::set<std::string> names;
    // Names from both maps go into one sorted set, so each name is checked once.
    for (const auto* state : {&a, &b})
        for (const auto& [name, bytes] : *state)
            names.insert(name);
    std::vector<std::string> differing;
    for (const std::string& name : names) {
        const auto inA = a.find(name);
        const auto inB = b.find(name);
        // An entry missing from either side counts as differing.
        if (inA == a.end() || inB == b.end() || inA->second != inB->second)
            differing.push_back(name);
    }
    return differing;
}

}   // namespace crash_test
