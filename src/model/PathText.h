// Paths stay std::filesystem::path from the caller down to the system call.
// A narrow std::string holding a path means the ANSI code page on Windows,
// where a game folder under a user name in Hangul cannot be written in it, so
// the model turns a path into text (for messages, and for the bare names its
// journal and history record) and back only as UTF-8, through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The path as UTF-8 text. On POSIX the bytes of the name as they are.
inline std::string PathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The path a UTF-8 text names (a bare name the model recorded, or PathText's result).
inline std::filesystem::path PathFromText(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}
