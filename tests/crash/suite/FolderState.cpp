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

} // namespace

FolderState ReadFolder(const fs::path& folder)
{
    FolderState state;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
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
            if (!name.ends_with(".bak") || before.contains(name))
                note(name + " missing");
        } else if (const std::string difference = model_test::FirstDifference(found->second, bytes);
                   !difference.empty()) {
            note(name + " differs (" + difference + ")");
        }
    }
    for (const auto& [name, bytes] : state)
        if (!expected.contains(name))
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
    for (const auto* state : {&a, &b})
        for (const auto& [name, bytes] : *state)
            names.insert(name);
    std::vector<std::string> differing;
    for (const std::string& name : names) {
        const auto inA = a.find(name);
        const auto inB = b.find(name);
        if (inA == a.end() || inB == b.end() || inA->second != inB->second)
            differing.push_back(name);
    }
    return differing;
}

} // namespace crash_test
