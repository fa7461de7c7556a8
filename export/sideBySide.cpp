/*
 * Spreads jobs over threads that share one atomic flag, which starts true and is only ever set to
 * false, and joins them before the captured references end.
 */
#include "export/sideBySide.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// An exception leaving a thread's function would end the whole program.
bool runGuarded(const std::function<bool(std::size_t)>& job, std::size_t index) noexcept
{
    try {
        return job(index);
    } catch (...) {
        return false; // out of memory inside the job
    }
}

} // namespace

bool runSideBySide(std::size_t count, const std::function<bool(std::size_t)>& job)
{
    std::atomic<bool> allPassed{true};
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftOver;
    // Reserved before any thread starts, since a vector failing to grow later would destroy
    // running threads unjoined.
    threads.reserve(count);
    leftOver.reserve(count);
    for (std::size_t index = 1; index < count; ++index) {
        try {
            threads.emplace_back([&job, &allPassed, index] {
                if (!runGuarded(job, index))
                    allPassed = false;
            });
        } catch (const std::exception&) {
            leftOver.push_back(index); // no thread to be had: run it here
        }
    }
    if (count > 0 && !runGuarded(job, 0))
        allPassed = false;
    for (std::size_t index : leftOver)
        if (!runGuarded(job, index))
            allPassed = false;
    for (std::thread& thread : threads)
        thread.join();
    return allPassed;
}

std::size_t sideBySideJobs(std::size_t cap)
{
    // May be 0 when unknown, hence the lower bound; raising cap to 1 keeps the bounds in order.
    const std::size_t machine = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(machine, 1, std::max<std::size_t>(cap, 1));
}
