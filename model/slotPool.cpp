#include "model/slotPool.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

// The slot size rounded up to the alignment, and big enough to hold the
// link of the free list while it is not in use.
std::size_t roundedSlot(std::size_t bytes, std::size_t alignment)
{
    if (alignment < alignof(void*))
        alignment = alignof(void*);
    if (bytes < sizeof(void*))
        bytes = sizeof(void*);
    return (bytes + alignment - 1) / alignment * alignment;
}

// bytes of fresh memory aligned to bytes (a power of two), offered to the
// system for a huge page; null where there is no such mapping.
void* mapAligned(std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Twice the size is mapped, and what lies outside the aligned middle
    // is given back at once.
    void* area = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
    if (aligned > start)
        munmap(area, aligned - start);
    if (start + 2 * bytes > aligned + bytes)
        munmap(reinterpret_cast<void*>(aligned + bytes), start + 2 * bytes - (aligned + bytes));
    // Only advice: without huge pages the block is ordinary memory.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
#else
    (void)bytes;
    return nullptr;
#endif
}

void unmap(void* base, std::size_t bytes) noexcept
{
#if defined(__linux__)
    munmap(base, bytes);
#else
    (void)base;
    (void)bytes;
#endif
}

} // namespace

slotPool::slotPool(std::size_t slotBytes, std::size_t alignment) : slotBytes(roundedSlot(slotBytes, alignment)) {}

slotPool::spinGuard::spinGuard(std::atomic_flag& flag) : held(flag)
{
    while (held.test_and_set(std::memory_order_acquire))
        std::this_thread::yield();
}

slotPool::~slotPool()
{
    dropBlocks();
}

slotPool::block slotPool::newBlock() const
{
    if (heldBytes >= largeBlockBytes && slotBytes <= largeBlockBytes)
        if (void* mapped = mapAligned(largeBlockBytes))
            return block{mapped, largeBlockBytes, true};
    if (slotBytes > blockBytes)
        throw std::bad_alloc();
    void* allocated = std::malloc(blockBytes);
    if (allocated == nullptr)
        throw std::bad_alloc();
    return block{allocated, blockBytes, false};
}

void* slotPool::allocate()
{
    spinGuard guard(busy);
    if (freed != nullptr) {
        freeSlot* slot = freed;
        freed = slot->next;
        ++live;
        return slot;
    }
    if (static_cast<std::size_t>(unusedEnd - unused) < slotBytes) {
        blocks.reserve(blocks.size() + 1);
        const block added = newBlock();
        blocks.push_back(added);
        heldBytes += added.bytes;
        unused = static_cast<char*>(added.base);
        unusedEnd = unused + added.bytes / slotBytes * slotBytes;
    }
    void* slot = unused;
    unused += slotBytes;
    ++live;
    return slot;
}

void slotPool::release(void* slot) noexcept
{
    if (slot == nullptr)
        return;
    spinGuard guard(busy);
    auto* entry = static_cast<freeSlot*>(slot);
    entry->next = freed;
    freed = entry;
    if (--live == 0)
        dropBlocks();
}

std::size_t slotPool::liveSlots() const
{
    spinGuard guard(busy);
    return live;
}

std::size_t slotPool::blocksHeld() const
{
    spinGuard guard(busy);
    return blocks.size();
}

std::size_t slotPool::mappedBytes() const
{
    spinGuard guard(busy);
    std::size_t bytes = 0;
    for (const block& held : blocks)
        bytes += held.mapped ? held.bytes : 0;
    return bytes;
}

void slotPool::dropBlocks() noexcept
{
    for (const block& held : blocks) {
        if (held.mapped)
            unmap(held.base, held.bytes);
        else
            std::free(held.base);
    }
    blocks.clear();
    heldBytes = 0;
    unused = unusedEnd = nullptr;
    freed = nullptr;
}
