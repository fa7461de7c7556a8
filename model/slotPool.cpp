#include "model/slotPool.h"

#include <cstdlib>
#include <new>
#include <thread>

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
        if (slotBytes > blockBytes)
            throw std::bad_alloc();
        blocks.reserve(blocks.size() + 1);
        void* block = std::malloc(blockBytes);
        if (block == nullptr)
            throw std::bad_alloc();
        blocks.push_back(block);
        unused = static_cast<char*>(block);
        unusedEnd = unused + blockBytes / slotBytes * slotBytes;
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

void slotPool::dropBlocks() noexcept
{
    for (void* block : blocks)
        std::free(block);
    blocks.clear();
    unused = unusedEnd = nullptr;
    freed = nullptr;
}
