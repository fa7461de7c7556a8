#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

// Fixed-size slots carved from blocks. A large timetable holds well over a
// hundred thousand hours; taking them from a pool instead of one malloc each
// makes loading a good deal cheaper and packs them tighter. The first blocks
// are 64 KiB from the heap; once the pool holds 2 MiB, further blocks are
// 2 MiB mappings that the system may back with one huge page each, which
// spares the first touch of every 4 KiB page of a large model. Freed slots
// are reused, and all blocks go back as soon as the last slot is released,
// so a closed timetable leaves nothing behind. Safe to use from several
// threads.
class slotPool {
public:
    static constexpr std::size_t blockBytes = 64 * 1024;
    static constexpr std::size_t largeBlockBytes = 2 * 1024 * 1024;

    // Slots of that size, each aligned to alignment (a power of two no
    // larger than malloc's own).
    slotPool(std::size_t slotBytes, std::size_t alignment);
    slotPool(const slotPool&) = delete;
    slotPool& operator=(const slotPool&) = delete;
    ~slotPool();

    // A slot of slotSize() bytes; throws std::bad_alloc, as operator new
    // does, when no memory is left.
    void* allocate();
    void release(void* slot) noexcept;

    std::size_t slotSize() const { return slotBytes; }
    // Slots handed out and not yet released, blocks held, and the bytes of
    // the blocks that are mappings of their own rather than heap blocks.
    std::size_t liveSlots() const;
    std::size_t blocksHeld() const;
    std::size_t mappedBytes() const;

private:
    struct freeSlot {
        freeSlot* next;
    };

    struct block {
        void* base;
        std::size_t bytes;
        bool mapped;
    };

    // A short spin lock: a slot is taken or given back in a few instructions,
    // and a mutex would cost more than the work it guards.
    class spinGuard {
    public:
        explicit spinGuard(std::atomic_flag& flag);
        ~spinGuard() { held.clear(std::memory_order_release); }
        spinGuard(const spinGuard&) = delete;
        spinGuard& operator=(const spinGuard&) = delete;

    private:
        std::atomic_flag& held;
    };

    block newBlock() const;
    void dropBlocks() noexcept;

    const std::size_t slotBytes;
    mutable std::atomic_flag busy = ATOMIC_FLAG_INIT;
    std::vector<block> blocks;
    std::size_t heldBytes = 0;
    char* unused = nullptr; // the rest of the newest block, never handed out yet
    char* unusedEnd = nullptr;
    freeSlot* freed = nullptr;
    std::size_t live = 0;
};
