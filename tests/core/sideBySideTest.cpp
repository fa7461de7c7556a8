/*
 * Checks that runSideBySide gives each job a thread, with the caller's own for job 0, and sums up
 * their results in one bool. The jobs note what happened in atomics and in data under a mutex,
 * which the test reads once the call has returned. The last test checks the bounds of the job
 * count.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "export/sideBySide.h"

namespace {

TEST(sideBySideTest, everyJobRunsOnceAndTheFirstOnTheCallersThread)
{
    for (std::size_t count : {0u, 1u, 2u, 7u}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> runs(count);
        // Guards threads and firstThread, which jobs may reach at the same time; runs needs no
        // lock because its elements are atomic.
        std::mutex lock;
        std::set<std::thread::id> threads;
        std::thread::id firstThread;
        const bool passed = runSideBySide(count, [&](std::size_t job) {
            ++runs[job];
            std::lock_guard<std::mutex> guard(lock);
            threads.insert(std::this_thread::get_id());
            if (job == 0)
                firstThread = std::this_thread::get_id();
            return true;
        });
        EXPECT_TRUE(passed);
        for (std::size_t job = 0; job < count; ++job)
            EXPECT_EQ(runs[job], 1) << "job " << job;
        if (count > 0) {
            EXPECT_EQ(firstThread, std::this_thread::get_id());
            EXPECT_EQ(threads.size(), count);
        }
    }
}

TEST(sideBySideTest, oneFailingOrThrowingJobFailsTheWholeButTheOthersStillRun)
{
    // Job 0 runs on the caller's thread and job 3 on another, so an exception has to be caught on
    // both kinds of thread.
    for (std::size_t bad : {0u, 3u}) {
        for (bool throws : {false, true}) {
            SCOPED_TRACE(testing::Message() << "job " << bad << (throws ? " throws" : " fails"));
            std::atomic<int> finished{0};
            const bool passed = runSideBySide(5, [&](std::size_t job) {
                if (job == bad) {
                    if (throws)
                        throw std::runtime_error("out of memory");
                    return false;
                }
                ++finished;
                return true;
            });
            EXPECT_FALSE(passed);
            EXPECT_EQ(finished, 4);
        }
    }
}

TEST(sideBySideTest, jobCountFollowsTheMachineWithinBounds)
{
    // hardware_concurrency may return 0 when the number is not known; that counts as one.
    const std::size_t machine = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(sideBySideJobs(4), std::min<std::size_t>(machine, 4));
    EXPECT_EQ(sideBySideJobs(1), 1u);
    EXPECT_EQ(sideBySideJobs(0), 1u);
}

} // namespace
