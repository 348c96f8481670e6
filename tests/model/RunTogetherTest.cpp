// The flushes of a save wait for the disk together, on threads kept for the
// process: every job runs once, all of them at the same time, each index
// always on the same thread, and callers from several threads take turns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "model/RunTogether.h"

namespace {

using namespace std::chrono_literals;

// Runs count jobs that each wait until all count have started: they end
// only when they really run at once (or after the timeout, which fails).
bool AllRunAtOnce(std::size_t count, std::vector<std::thread::id>& threads)
{
    std::mutex mutex;
    std::condition_variable allStarted;
    std::size_t started = 0;
    std::atomic<int> late = 0;
    threads.assign(count, {});
    run_together::Run(count, [&](std::size_t i) {
        std::unique_lock lock(mutex);
        threads[i] = std::this_thread::get_id();
        ++started;
        allStarted.notify_all();
        if (!allStarted.wait_for(lock, 5s, [&] { return started == count; }))
            ++late;
    });
    return late == 0 && started == count;
}

TEST(RunTogether, EveryJobRunsOnceAndAllAtTheSameTime)
{
    for (const std::size_t count : {0u, 1u, 2u, 10u}) {
        SCOPED_TRACE(count);
        std::vector<std::thread::id> threads;
        EXPECT_TRUE(AllRunAtOnce(count, threads));
        if (count > 0) {
            EXPECT_EQ(threads[0], std::this_thread::get_id()) << "job 0 runs in the caller";
        }
        EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), count);
    }
}

TEST(RunTogether, EachJobKeepsItsThreadFromCallToCall)
{
    std::vector<std::thread::id> first;
    std::vector<std::thread::id> second;
    ASSERT_TRUE(AllRunAtOnce(6, first));
    ASSERT_TRUE(AllRunAtOnce(4, second));   // fewer jobs: the same threads, by index
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "job " << i;
}

TEST(RunTogether, CallersFromSeveralThreadsTakeTurns)
{
    std::atomic<int> runs = 0;
    std::atomic<int> inside = 0;
    std::atomic<int> crowded = 0;   // jobs of two callers at once
    std::vector<std::jthread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                run_together::Run(3, [&](std::size_t) {
                    if (++inside > 3)
                        ++crowded;
                    std::this_thread::yield();
                    --inside;
                    ++runs;
                });
        });
    callers.clear();   // joins
    EXPECT_EQ(runs, 4 * 50 * 3);
    EXPECT_EQ(crowded, 0);
}

}   // namespace
