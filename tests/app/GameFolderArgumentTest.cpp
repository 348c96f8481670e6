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
};

void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << "talvenor";
    for (const std::string& argument : c.arguments)
        *os << " '" << argument << "'";
}

class GameFolderArgumentTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(GameFolderArgumentTest, NamesAtMostOneFolder)
{
    const FolderCase& c = GetParam();
    const GameFolderArgument parsed = ParseGameFolderArgument(c.arguments);
    EXPECT_EQ(parsed.folder, c.folder);
    EXPECT_EQ(parsed.tooMany, c.tooMany);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, GameFolderArgumentTest,
    ::testing::Values(
        // No folder: the editor stays where it was started.
        FolderCase{{}, std::nullopt, {}}, FolderCase{{"--"}, std::nullopt, {}},
        FolderCase{{"Velmora"}, "Velmora", {}}, FolderCase{{"/games/Velmora 2"}, "/games/Velmora 2", {}},
        FolderCase{{"--", "Velmora"}, "Velmora", {}}, FolderCase{{"Velmora", "--"}, "Velmora", {}},
        // Names Qt would take for its own options are folders all the same.
        FolderCase{{"-reverse"}, "-reverse", {}}, FolderCase{{"-style"}, "-style", {}},
        FolderCase{{"-platform"}, "-platform", {}}, FolderCase{{"--", "-reverse"}, "-reverse", {}},
        // Only the first "--" ends options; a second one is a folder's name.
        FolderCase{{"--", "--"}, "--", {}},
        // An empty name is passed on, for entering it to fail as any other.
        FolderCase{{""}, "", {}},
        // More than one folder is a mistake, reported with every name.
        FolderCase{{"a", "b"}, std::nullopt, {"a", "b"}},
        FolderCase{{"--", "a", "b"}, std::nullopt, {"a", "b"}},
        FolderCase{{"a", "--", "b"}, std::nullopt, {"a", "b"}},
        FolderCase{{"-style", "fusion"}, std::nullopt, {"-style", "fusion"}}));

} // namespace
