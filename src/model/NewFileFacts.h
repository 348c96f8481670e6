// Who a file a write creates belongs to. Run as root (a game installed for
// all users, a sudo by mistake), a write must not leave a file that the
// player, or the game running as the player, cannot write again.
#pragma once

#include <filesystem>

#include "model/FileSystem.h"

// The owner, group and permission bits to give a new file in folder named as
// newFile is (CNewFile::TakeModeAndOwner then applies them):
// - for FILE.bak or FILE.bak.N, those of FILE, when it is a regular file;
// - else those most of the game's save files in folder share (regular files
//   only, no link followed; a tie goes to the first in the game's order);
// - else the folder's owner and group, and its permission bits less the
//   execute bits.
// Never set-id or sticky bits, and always writable by the owner: a file a
// write made is one the next write can replace. exists is false when not
// even the folder could be looked at.
platform::FileFacts NewFileFacts(const std::filesystem::path& folder, const std::filesystem::path& newFile);
