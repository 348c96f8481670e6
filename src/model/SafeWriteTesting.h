// What the tests and the fuzzers need from the safe write beyond what the
// program uses; the program itself never includes it.
#pragma once

// Forget which files were backed up in this run, as a new run of the program
// would.
void ResetBackupsForTesting();
// Make every later write (backups included) fail, as on a full disk, once the
// bytes written since this call exceed the given number (-1: never fail).
void FailWritesAfterForTesting(long long bytes);
