#pragma once

#include <cstddef>

// Memory figures of the running process, read from Linux's /proc and from
// glibc's allocator. The benchmark runs every step in a process of its own,
// so these describe one step.
namespace memoryProbe {

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), -1 when unreadable.
long statusKb(const char* field);

// Gives freed heap back to the system and restarts the peak resident size
// (VmHWM) from the current one, so that the next peak belongs to the next
// piece of work alone.
void restartPeak();

// Bytes the allocator has handed out and not yet taken back.
std::size_t heapInUse();

} // namespace memoryProbe
