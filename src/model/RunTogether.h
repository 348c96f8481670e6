// Runs a handful of blocking jobs at the same time, on threads that are kept
// for the life of the process: a save issues its flushes together, and
// starting a thread for each (a stack mapped, a clone, a stack unmapped)
// cost more than the flushes' own work on a fast disk.
#pragma once

#include <cstddef>
#include <functional>

namespace run_together {

// Calls job(0) ... job(count - 1) at once and returns when all have returned:
// job 0 in the calling thread, job i in the i-th kept thread, always the same
// one (so a tracer counting each thread's calls sees the same calls in each
// run). Where no thread can be started the remaining jobs run one after
// another in the calling thread. Callers from several threads take turns.
// job must not throw.
void Run(std::size_t count, const std::function<void(std::size_t)>& job);

}   // namespace run_together
