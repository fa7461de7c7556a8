#pragma once

#include <cstddef>
#include <functional>

// Runs job(0) to job(count - 1) at the same time: job 0 on the caller's
// thread, each other job on a thread of its own, and returns once all have
// finished. A job whose thread cannot be started runs on the caller's
// thread instead, and a job that throws counts as failed. True when every
// job returned true.
bool runSideBySide(std::size_t count, const std::function<bool(std::size_t)>& job);

// How many jobs runSideBySide should be given for work that splits evenly:
// as many as the machine has threads, at least one and at most cap.
std::size_t sideBySideJobs(std::size_t cap);
