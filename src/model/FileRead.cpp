#include "model/FileRead.h"

#include <cstdint>
#include <filesystem>

#include "model/FileSystem.h"
#include "model/PathText.h"
#include "model/SaveFile.h"

namespace {

int Fail(int result, const std::filesystem::path& path, const std::string& reason, std::vector<std::uint8_t>& bytes,
         std::string& errorText)
{
    bytes.clear();
    errorText = PathText(path) + ": " + reason;
    return result;
}

std::string TooShortText(std::size_t size, std::size_t minSize)
{
    return "the file is too short (" + std::to_string(size) + " bytes, at least " + std::to_string(minSize)
           + " expected)";
}

}   // namespace

bool IsPathLengthAccepted(const std::filesystem::path& path)
{
    std::size_t characters = 0;
    for (unsigned char c : PathText(path))
        characters += (c & 0xC0) != 0x80;   // continuation bytes belong to the character before
    return characters <= kMaxPathLength;
}

int ReadWholeFile(const std::filesystem::path& path, std::size_t minSize, std::vector<std::uint8_t>& bytes,
                  std::string& errorText, CFileStamp* stamp)
{
    bytes.clear();
    if (stamp)
        *stamp = {};
    if (!IsPathLengthAccepted(path))
        return Fail(kLoadPathTooLong, path, "the path has 260 or more characters", bytes, errorText);

    platform::FileFacts facts;
    std::string reason;
    switch (platform::ReadRegularFile(path, kMaxSaveFileSize, true, bytes, facts, reason)) {
    case platform::ReadStatus::Ok:
        break;
    case platform::ReadStatus::TooLarge:
        return Fail(kLoadCannotMeasure, path, reason, bytes, errorText);
    case platform::ReadStatus::Missing:
    case platform::ReadStatus::NotRegular:
    case platform::ReadStatus::Failed:
        return Fail(kLoadCannotOpen, path, "cannot open: " + reason, bytes, errorText);
    }
    if (bytes.size() < minSize)
        return Fail(kLoadTooShort, path, TooShortText(bytes.size(), minSize), bytes, errorText);

    if (stamp) {
        platform::FileFacts entry;
        std::string ignored;
        std::error_code ec;
        stamp->known = true;
        stamp->viaLink = platform::LookAt(path, entry, ignored) && entry.isLink;
        stamp->target = std::filesystem::canonical(path, ec);
        stamp->device = facts.device;
        stamp->inode = facts.inode;
        stamp->size = bytes.size();
        stamp->hash = HashBytes(bytes);
    }
    errorText.clear();
    return kLoadOk;
}

int SplitHeadAndRest(const std::filesystem::path& path, std::size_t headSize, std::vector<std::uint8_t> bytes,
                     std::vector<std::uint8_t>& head, std::vector<std::uint8_t>& rest, std::string& errorText)
{
    head.clear();
    rest.clear();
    if (!IsPathLengthAccepted(path)) {
        errorText = PathText(path) + ": the path has 260 or more characters";
        return kLoadPathTooLong;
    }
    if (headSize == 0 || bytes.size() < headSize) {
        errorText = PathText(path) + ": " + TooShortText(bytes.size(), headSize);
        return kLoadTooShort;
    }
    rest.assign(bytes.begin() + static_cast<std::ptrdiff_t>(headSize), bytes.end());
    bytes.resize(headSize);
    head = std::move(bytes);
    errorText.clear();
    return kLoadOk;
}
