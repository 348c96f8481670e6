// Reading a whole save file into memory, with the load results of the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/FileStamp.h"

// An open C file, closed when it goes out of scope.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The reason of the last failed C library call, as text. Call it right after
// the failing call, before anything else can change errno.
std::string LastSystemError();

// True when the path has fewer than 260 characters (a 260-byte buffer in the
// game's tools). Characters are counted as UTF-8 code points.
bool IsPathLengthAccepted(const std::string& path);

// Reads the file at path whole. Returns kLoadOk, or a negative LoadResult with
// a reason in errorText (bytes is then empty). A file shorter than minSize is
// refused with kLoadTooShort; anything but a regular file (a folder, FIFO or
// device: never waited on) and a file larger than kMaxSaveFileSize are
// refused before a byte is read. stamp, when given, receives what the file
// was, for a later save to compare with.
int ReadWholeFile(const std::string& path, std::size_t minSize, std::vector<std::uint8_t>& bytes,
                  std::string& errorText, CFileStamp* stamp = nullptr);

// Splits a whole file's bytes into its head (headSize bytes) and the rest.
// Returns kLoadOk, or kLoadPathTooLong / kLoadTooShort with a reason in
// errorText, leaving head and rest empty.
int SplitHeadAndRest(const std::string& path, std::size_t headSize, std::vector<std::uint8_t> bytes,
                     std::vector<std::uint8_t>& head, std::vector<std::uint8_t>& rest, std::string& errorText);
