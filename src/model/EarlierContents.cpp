#include "model/EarlierContents.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/FileStamp.h"
#include "model/PathText.h"
#include "model/SaveFile.h"

namespace earlier_contents {

namespace {

// One value as text, so that numbers and texts compare alike.
std::string ValueText(const SaveContent& content, const FieldNode& node, FieldPlace place)
{
    if (node.type == FieldType::Text)
        return node.text ? node.text(content, place) : std::string();
    return node.get ? std::to_string(node.get(content, place)) : std::string();
}

std::vector<std::pair<std::string, std::string>> Values(const SaveContent& content)
{
    std::vector<std::pair<std::string, std::string>> values;
    ForEachValue(content, [&](const std::string& path, const FieldNode& node, FieldPlace place) {
        // Names are labels, and what only tells an element of a list apart
        // (its number, its place in the file) is no change of its own: an
        // item the warehouse page moved up is the same item.
        const bool identifies = !node.settable && path.find('[') != std::string::npos;
        if (node.type != FieldType::Name && !identifies)
            values.emplace_back(path, ValueText(content, node, place));
    });
    return values;
}

}   // namespace

bool PlaceOf(const fs::path& path, fs::path& gameFolder, std::string& fileName, std::string& errorText)
{
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec) {
        const fs::path folder = fs::canonical(fs::absolute(path, ec).parent_path(), ec);
        if (ec) {
            errorText = ec.message();
            return false;
        }
        target = folder / path.filename();
    }
    gameFolder = target.parent_path();
    fileName = PathText(target.filename());
    return true;
}

bool List(const fs::path& gameFolder, const std::string& fileName, std::vector<EarlierContent>& states,
          std::string& errorText)
{
    states.clear();
    std::vector<state_history::Entry> entries;
    if (!state_history::List(gameFolder, fileName, entries, errorText))
        return false;
    for (std::size_t i = entries.size(); i-- > 0;) {
        EarlierContent& state = states.emplace_back();
        state.file = fileName;
        state.entry = entries[i];
        state.first = i == 0;
    }

    // The safe write keeps NAME.bak beside the file under the file's own name.
    const fs::path backup = gameFolder / PathFromText(fileName + ".bak");
    platform::FileFacts facts;
    std::string ignored;
    if (platform::LookAt(backup, facts, ignored) && facts.exists) {
        EarlierContent& state = states.emplace_back();
        state.source = Source::Backup;
        state.file = fileName;
        state.backup = backup;
    }
    return true;
}

bool Read(const fs::path& gameFolder, const EarlierContent& state, platform::Bytes& bytes, std::string& errorText)
{
    if (state.source == Source::History)
        return state_history::Read(gameFolder, state.entry, bytes, errorText);
    platform::FileFacts facts;
    if (platform::ReadRegularFile(state.backup, kMaxSaveFileSize, false, bytes, facts, errorText)
        == platform::ReadStatus::Ok)
        return true;
    bytes.clear();
    errorText = "cannot read " + PathText(state.backup) + " (" + errorText + ")";
    return false;
}

bool LoadContent(SaveKind kind, const fs::path& path, const platform::Bytes& bytes, SaveContent& content,
                 std::string& errorText)
{
    content.kind = kind;
    if (kind == SaveKind::Common) {
        if (content.common.LoadFromBytes(path, bytes) == 0)
            return true;
        errorText = content.common.GetErrorText();
        return false;
    }
    if (content.file.LoadFromBytes(path, kind == SaveKind::Slot ? kSlotHeadSize : kBattleHeadSize, bytes) == kLoadOk)
        return true;
    errorText = content.file.GetErrorText();
    return false;
}

std::vector<std::string> DifferingFields(const SaveContent& before, const SaveContent& after)
{
    const std::vector<std::pair<std::string, std::string>> old = Values(before);
    const std::vector<std::pair<std::string, std::string>> now = Values(after);
    const std::map<std::string, std::string> nowByPath(now.begin(), now.end());
    std::map<std::string, std::string> oldByPath;
    std::vector<std::string> fields;
    for (const auto& [path, value] : old) {
        oldByPath.emplace(path, value);
        const auto it = nowByPath.find(path);
        if (it == nowByPath.end() || it->second != value)
            fields.push_back(path);
    }
    for (const auto& [path, value] : now)
        if (!oldByPath.contains(path))
            fields.push_back(path);
    return fields;
}

std::string ShownTime(std::string_view time)
{
    if (time.size() < 15)
        return std::string(time);
    std::string text;
    text.append(time.substr(0, 4)).append("-").append(time.substr(4, 2)).append("-").append(time.substr(6, 2));
    text.append(" ").append(time.substr(9, 2)).append(":").append(time.substr(11, 2)).append(":");
    text.append(time.substr(13, 2));
    return text;
}

}   // namespace earlier_contents
