#include "model/FileRead.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "model/SaveFile.h"

namespace {

int Fail(int result, const std::string& path, const std::string& reason,
         std::vector<std::uint8_t>& bytes, std::string& errorText)
{
    bytes.clear();
    errorText = path + ": " + reason;
    return result;
}

std::string TooShortText(std::size_t size, std::size_t minSize)
{
    return "the file is too short (" + std::to_string(size) + " bytes, at least " + std::to_string(minSize)
           + " expected)";
}

} // namespace

std::string LastSystemError()
{
    return std::strerror(errno);
}

bool IsPathLengthAccepted(const std::string& path)
{
    std::size_t characters = 0;
    for (unsigned char c : path)
        characters += (c & 0xC0) != 0x80;   // continuation bytes belong to the character before
    return characters <= kMaxPathLength;
}

int ReadWholeFile(const std::string& path, std::size_t minSize,
                  std::vector<std::uint8_t>& bytes, std::string& errorText)
{
    bytes.clear();
    if (!IsPathLengthAccepted(path))
        return Fail(kLoadPathTooLong, path, "the path has 260 or more characters", bytes, errorText);

    // A folder opens for reading on some systems and reports a meaningless size.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return Fail(kLoadCannotOpen, path, "cannot open: it is a folder", bytes, errorText);

    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return Fail(kLoadCannotOpen, path, "cannot open: " + LastSystemError(), bytes, errorText);

    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return Fail(kLoadCannotMeasure, path, "cannot measure: " + LastSystemError(), bytes, errorText);
    const long size = std::ftell(file.get());
    if (size < 0)
        return Fail(kLoadCannotMeasure, path, "cannot measure: " + LastSystemError(), bytes, errorText);
    if (std::fseek(file.get(), 0, SEEK_SET) != 0)
        return Fail(kLoadCannotRewind, path, "cannot rewind: " + LastSystemError(), bytes, errorText);

    const auto wanted = static_cast<std::size_t>(size);
    if (wanted < minSize)
        return Fail(kLoadTooShort, path, TooShortText(wanted, minSize), bytes, errorText);

    // Save files are small; the game keeps their size in 32 bits.
    if (size > INT32_MAX)
        return Fail(kLoadCannotMeasure, path, "the file is too large to be a save file", bytes, errorText);
    try {
        bytes.resize(wanted);
    } catch (const std::bad_alloc&) {
        return Fail(kLoadCannotOpen, path, "not enough memory to read the file", bytes, errorText);
    }
    const std::size_t got = wanted ? std::fread(bytes.data(), 1, wanted, file.get()) : 0;
    if (got != wanted) {
        if (std::ferror(file.get()))
            return Fail(kLoadCannotOpen, path, "cannot read: " + LastSystemError(), bytes, errorText);
        // The file shrank between measuring and reading.
        return Fail(kLoadTooShort, path, "the file is shorter than measured", bytes, errorText);
    }
    errorText.clear();
    return kLoadOk;
}

int SplitHeadAndRest(const std::string& path, std::size_t headSize, std::vector<std::uint8_t> bytes,
                     std::vector<std::uint8_t>& head, std::vector<std::uint8_t>& rest, std::string& errorText)
{
    head.clear();
    rest.clear();
    if (!IsPathLengthAccepted(path)) {
        errorText = path + ": the path has 260 or more characters";
        return kLoadPathTooLong;
    }
    if (headSize == 0 || bytes.size() < headSize) {
        errorText = path + ": " + TooShortText(bytes.size(), headSize);
        return kLoadTooShort;
    }
    rest.assign(bytes.begin() + static_cast<std::ptrdiff_t>(headSize), bytes.end());
    bytes.resize(headSize);
    head = std::move(bytes);
    errorText.clear();
    return kLoadOk;
}
