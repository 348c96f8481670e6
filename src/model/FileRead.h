// Reading a whole save file into memory, with the load results of the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/FileStamp.h"

// True when the path has fewer than 260 characters (a 260-byte buffer in the
// game's tools). Characters are counted as UTF-8 code points.
bool IsPathLengthAccepted(const std::filesystem::path& path);

// Reads the file at path whole. Returns kLoadOk, or a negative LoadResult with
// a reason in errorText (bytes is then empty). A file shorter than minSize is
// refused with kLoadTooShort; anything but a regular file (a folder, FIFO or
// device: never waited on) and a file larger than kMaxSaveFileSize are
// refused before a byte is read. stamp, when given, receives what the file
// was, for a later save to compare with.
int ReadWholeFile(const std::filesystem::path& path, std::size_t minSize, std::vector<std::uint8_t>& bytes,
                  std::string& errorText, CFileStamp* stamp = nullptr);

// Splits a whole file's bytes into its head (headSize bytes) and the rest.
// Returns kLoadOk, or kLoadPathTooLong / kLoadTooShort with a reason in
// errorText, leaving head and rest empty.
int SplitHeadAndRest(const std::filesystem::path& path, std::size_t headSize, std::vector<std::uint8_t> bytes,
                     std::vector<std::uint8_t>& head, std::vector<std::uint8_t>& rest, std::string& errorText);
