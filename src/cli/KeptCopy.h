// A copy of a save file kept to be put back (FILE.bak, a state of the
// history) is read as strictly as a save file: what it holds goes into the
// save file, so a link planted in its place, a FIFO, a huge file or a few
// bytes that are no save must never get there.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "SaveDocument.h"

// Reads the copy at path: never through a final link, only a regular file of
// at most kMaxSaveFileSize bytes, never waiting on a FIFO or device; then
// checks that it loads as a file of kind named file (the save file it is a
// copy of). False with the reason ("it is a symbolic link", "it does not
// load as a slot file: ...") in reason; missing tells that nothing is there.
bool ReadKeptCopy(const std::filesystem::path& path, const QString& file, SaveKind kind,
                  std::vector<std::uint8_t>& bytes, QString& reason, bool* missing = nullptr);

// Whether bytes load as a file of kind named file, as the model's loader
// decides; false with the reason.
bool LoadsAsKind(const QString& file, SaveKind kind, const std::vector<std::uint8_t>& bytes, QString& reason);
