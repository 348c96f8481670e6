// The names that export, diff, check, import and set give a field: a member
// by its key ("officers[3].level"), an element by its place ("treasures[49]").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "officers[3]": the element at index of the list at path.
inline std::string ElementPath(std::string_view path, std::int64_t index)
{
    std::string text(path);
    text += '[';
    text += std::to_string(index);
    text += ']';
    return text;
}

// "officers[3].level": the member key of the object at path ("" for the file itself).
inline std::string MemberPath(std::string_view path, std::string_view key)
{
    std::string text(path);
    if (!text.empty())
        text += '.';
    text += key;
    return text;
}
