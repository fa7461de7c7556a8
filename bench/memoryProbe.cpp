/*
 * Reads this process's memory figures from the kernel and the C library, and restarts the peak
 * count before a measurement.
 */
#include "memoryProbe.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>

namespace memoryProbe {

long statusKb(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long value = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The colon makes the whole name match, not just its beginning.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &value);
            break;
        }
    }
    std::fclose(status);
    return value;
}

void restartPeak()
{
    // Gives free heap memory back first, so that it doesn't count in the new peak.
    malloc_trim(0);
    // Writing 5 to clear_refs resets the peak resident set size to the
    // current one (Linux 4.0 and later).
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks mapped on their own are counted apart from the rest.
    return info.uordblks + info.hblkhd;
}

} // namespace memoryProbe
