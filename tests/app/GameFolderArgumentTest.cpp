#include "app/GameFolderArgument.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct FolderCase {
    std::vector<std::string> arguments;
    std::optional<std::string> folder;
    std::vector<std::string> tooMany;
    EditorRequest request = EditorRequest::Run;
    std::string badOption;
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << "talvenor";
    for (const std::string& argument : c.arguments)
        *os << " '" << argument << "'";
}

FolderCase Folder(std::vector<std::string> arguments, std::optional<std::string> folder)
{
    return FolderCase{std::move(arguments), std::move(folder), {}, EditorRequest::Run, {}};
}

FolderCase TooMany(std::vector<std::string> arguments, std::vector<std::string> names)
{
    return FolderCase{std::move(arguments), std::nullopt, std::move(names), EditorRequest::Run, {}};
}

FolderCase Request(std::vector<std::string> arguments, EditorRequest request, std::string badOption = {})
{
    return FolderCase{std::move(arguments), std::nullopt, {}, request, std::move(badOption)};
}

class GameFolderArgumentTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameFolderArgumentTest, NamesAtMostOneFolder)
{
    const FolderCase& c = GetParam();
    const GameFolderArgument parsed = ParseGameFolderArgument(c.arguments);
    EXPECT_EQ(parsed.request, c.request);
    EXPECT_EQ(parsed.folder, c.folder);
    EXPECT_EQ(parsed.tooMany, c.tooMany);
    EXPECT_EQ(parsed.badOption, c.badOption);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, GameFolderArgumentTest,
    ::testing::Values(
        // No folder: the editor looks for the game folder itself.
        Folder({}, std::nullopt), Folder({"--"}, std::nullopt), Folder({"Velmora"}, "Velmora"),
        Folder({"/games/Velmora 2"}, "/games/Velmora 2"), Folder({"Velmora/SV03D.E5S"}, "Velmora/SV03D.E5S"),
        Folder({"--", "Velmora"}, "Velmora"), Folder({"Velmora", "--"}, "Velmora"),
        // A folder named like an option, Qt's or the editor's, after "--".
        Folder({"--", "-reverse"}, "-reverse"), Folder({"--", "--help"}, "--help"), Folder({"--", "-"}, "-"),
        Folder({"./-reverse"}, "./-reverse"),
        // Only the first "--" ends options; a second one is a folder's name.
        Folder({"--", "--"}, "--"),
        // An empty name is passed on, for entering it to fail as any other.
        Folder({""}, ""),
        // More than one folder is a mistake, reported with every name.
        TooMany({"a", "b"}, {"a", "b"}), TooMany({"--", "a", "b"}, {"a", "b"}), TooMany({"a", "--", "b"}, {"a", "b"}),
        TooMany({"--", "-style", "fusion"}, {"-style", "fusion"}),
        // Help and version, wherever they stand before "--".
        Request({"--help"}, EditorRequest::Help), Request({"-h"}, EditorRequest::Help),
        Request({"Velmora", "--help"}, EditorRequest::Help), Request({"a", "b", "-h"}, EditorRequest::Help),
        Request({"--version"}, EditorRequest::Version), Request({"Velmora", "--version"}, EditorRequest::Version),
        // The first option decides.
        Request({"--version", "--help"}, EditorRequest::Version), Request({"--help", "--bogus"}, EditorRequest::Help),
        Request({"--bogus", "--help"}, EditorRequest::BadOption, "--bogus"),
        // Any other option is refused, Qt's own and near misses included:
        // none of them may open a folder of that name.
        Request({"--bogus"}, EditorRequest::BadOption, "--bogus"),
        Request({"-reverse"}, EditorRequest::BadOption, "-reverse"),
        Request({"-style", "fusion"}, EditorRequest::BadOption, "-style"),
        Request({"-platform"}, EditorRequest::BadOption, "-platform"),
        Request({"Velmora", "-x"}, EditorRequest::BadOption, "-x"),
        Request({"-help"}, EditorRequest::BadOption, "-help"), Request({"--Help"}, EditorRequest::BadOption, "--Help"),
        Request({"--help=all"}, EditorRequest::BadOption, "--help=all"),
        Request({"--version2"}, EditorRequest::BadOption, "--version2"), Request({"-"}, EditorRequest::BadOption, "-"),
        Request({"---"}, EditorRequest::BadOption, "---")));

}   // namespace
