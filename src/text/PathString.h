// Paths between Qt's strings and the model's std::filesystem::path. A
// narrow std::string path is the ANSI code page on Windows, where a game
// folder under a user name in Hangul cannot be named in it, so the editor and
// talvenor-cli never pass a path through one.
#pragma once

#include <QString>

#include <filesystem>

#include "model/PathText.h"

inline std::filesystem::path PathFromQString(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

// Through UTF-8 rather than path::u16string(), which throws on Linux for a
// name that is not valid UTF-8; such bytes show as replacement characters.
inline QString QStringFromPath(const std::filesystem::path& path)
{
    return QString::fromStdString(PathText(path));
}
