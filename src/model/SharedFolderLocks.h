// The folder locks of this process that further CFolderLock::Acquire calls in
// it share (Sharing::WithinProcess), by the identity of their folder (device
// and inode, or volume and file index), however the folder was named. Used
// by each platform's CFolderLock alone.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace platform::shared_locks {

struct SharedLock {
    int fd = -1;   // the platform's lock, held while holders > 0
    int holders = 0;
};
using FolderId = std::pair<std::uint64_t, std::uint64_t>;

inline std::mutex& SharedLocksMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Guarded by SharedLocksMutex.
inline std::map<FolderId, SharedLock>& SharedLocks()
{
    static std::map<FolderId, SharedLock> locks;
    return locks;
}

}   // namespace platform::shared_locks
