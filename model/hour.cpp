#include "model/hour.h"

#include <new>

#include "model/slotPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORVALIS_POOLED_HOURS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ORVALIS_POOLED_HOURS 0
#endif
#endif
#ifndef ORVALIS_POOLED_HOURS
#define ORVALIS_POOLED_HOURS 1
#endif

namespace {

// Never destroyed: an hour that outlives main (one held by a static
// timetable) must still find its pool when it is deleted.
slotPool& hourSlots()
{
    static slotPool* pool = new slotPool(sizeof(hour), alignof(hour));
    return *pool;
}

} // namespace

void* hour::operator new(std::size_t size)
{
    if (ORVALIS_POOLED_HOURS && size == sizeof(hour))
        return hourSlots().allocate();
    return ::operator new(size);
}

void hour::operator delete(void* object, std::size_t size) noexcept
{
    if (ORVALIS_POOLED_HOURS && size == sizeof(hour))
        hourSlots().release(object);
    else
        ::operator delete(object);
}

std::size_t hour::mappedStorageBytes()
{
    return ORVALIS_POOLED_HOURS ? hourSlots().mappedBytes() : 0;
}
