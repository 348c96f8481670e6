// What the tests and the fuzzers need from the safe write beyond what the
// program uses; the program itself never includes it.
#pragma once

#include <cstddef>
#include <cstdint>

// Forget which files were backed up in this run, as a new run of the program
// would.
void ResetBackupsForTesting();
// Make every later write (backups included) fail, as on a full disk, once the
// bytes written since this call exceed the given number (-1: never fail).
void FailWritesAfterForTesting(long long bytes);
// How many states of each file the history keeps besides its first one, and
// how many bytes it may hold in all (the program keeps 20 and 4 MiB).
void SetHistoryLimitsForTesting(std::size_t perFile, std::uint64_t totalBytes);
