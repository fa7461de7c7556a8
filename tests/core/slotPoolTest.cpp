/*
 * Checks a pool that hands out slots of one fixed size from larger blocks: size and alignment,
 * reuse, the return of blocks, refusal and use from several threads. The tests fill slots with a
 * byte pattern and read it back later, so that an overlap shows up as a changed byte. The pool's
 * counts of live slots and held blocks are compared along the way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "model/slotPool.h"

namespace {

// Fills a slot with a pattern of its own, so that two slots sharing bytes
// show up when one of them is read back.
void stamp(void* slot, std::size_t bytes, std::uint8_t mark)
{
    std::memset(slot, mark, bytes);
}

bool stampIntact(const void* slot, std::size_t bytes, std::uint8_t mark)
{
    const auto* byte = static_cast<const std::uint8_t*>(slot);
    for (std::size_t i = 0; i < bytes; ++i)
        if (byte[i] != mark)
            return false;
    return true;
}

TEST(slotPoolTest, slotsAreRoundedAlignedAndDisjoint)
{
    struct sizeCase {
        std::size_t bytes;
        std::size_t alignment;
        // The size rounded up to a multiple of the alignment, and to 8 at the least: 57 bytes
        // become 64, and 24 bytes aligned to 16 become 32.
        std::size_t slot;
    };
    const sizeCase cases[] = {
        {1, 1, 8},    // room for the free-list link
        {56, 8, 56},  // an hour on a 64-bit system: no padding to 64
        {57, 8, 64},
        {24, 16, 32},
    };
    for (const sizeCase& c : cases) {
        SCOPED_TRACE(c.bytes);
        slotPool pool(c.bytes, c.alignment);
        EXPECT_EQ(pool.slotSize(), c.slot);
        // More than one block's worth, so that slots come from two blocks.
        const std::size_t count = slotPool::blockBytes / c.slot + 5;
        std::vector<void*> slots;
        for (std::size_t i = 0; i < count; ++i) {
            void* slot = pool.allocate();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % c.alignment, 0u);
            // The mark is the low byte of i: it repeats every 256 slots but differs between
            // neighbours.
            stamp(slot, c.slot, static_cast<std::uint8_t>(i));
            slots.push_back(slot);
        }
        EXPECT_EQ(pool.blocksHeld(), 2u);
        // Reads back only after all slots are written; checked at once, a slot overwritten by a
        // later one would pass.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_TRUE(stampIntact(slots[i], c.slot, static_cast<std::uint8_t>(i))) << i;
        for (void* slot : slots)
            pool.release(slot);
    }
}

TEST(slotPoolTest, freedSlotsAreReusedAndTheLastReleaseGivesTheBlocksBack)
{
    slotPool pool(40, 8);
    void* first = pool.allocate();
    void* second = pool.allocate();
    // The second slot is still live, so the block stays and the freed slot is the next one handed
    // out.
    pool.release(first);
    EXPECT_EQ(pool.liveSlots(), 1u);
    EXPECT_EQ(pool.allocate(), first);
    // Releasing null changes nothing: the count stays at 2.
    pool.release(nullptr);
    EXPECT_EQ(pool.liveSlots(), 2u);

    pool.release(first);
    pool.release(second);
    EXPECT_EQ(pool.liveSlots(), 0u);
    EXPECT_EQ(pool.blocksHeld(), 0u);

    // The pool starts afresh after giving its blocks back.
    void* again = pool.allocate();
    EXPECT_EQ(pool.blocksHeld(), 1u);
    stamp(again, pool.slotSize(), 0xA5);
    EXPECT_TRUE(stampIntact(again, pool.slotSize(), 0xA5));
    pool.release(again);
}

// Past the first 2 MiB the pool takes large blocks; slots stay whole across
// the change and everything goes back at the end.
TEST(slotPoolTest, aLargePoolMovesOnToLargeBlocks)
{
    slotPool pool(56, 8);
    const std::size_t perSmallBlock = slotPool::blockBytes / 56;
    const std::size_t perLargeBlock = slotPool::largeBlockBytes / 56;
    const std::size_t smallBlocks = slotPool::largeBlockBytes / slotPool::blockBytes;
    // Enough to fill the small blocks and one large block; the last slot opens a second large one,
    // which makes smallBlocks + 2.
    const std::size_t count = smallBlocks * perSmallBlock + perLargeBlock + 1;
    std::vector<void*> slots;
    for (std::size_t i = 0; i < count; ++i) {
        slots.push_back(pool.allocate());
        stamp(slots.back(), 56, static_cast<std::uint8_t>(i * 7));
    }
    EXPECT_EQ(pool.blocksHeld(), smallBlocks + 2);
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_TRUE(stampIntact(slots[i], 56, static_cast<std::uint8_t>(i * 7))) << i;
    // Marks repeat every 256 slots, so an address handed out twice with the same mark would pass
    // the check above; the set counts it once.
    const std::set<void*> distinct(slots.begin(), slots.end());
    EXPECT_EQ(distinct.size(), count);
    for (void* slot : slots)
        pool.release(slot);
    EXPECT_EQ(pool.blocksHeld(), 0u);
    EXPECT_EQ(pool.mappedBytes(), 0u);
}

TEST(slotPoolTest, aSlotLargerThanABlockIsRefusedLikeAFailedNew)
{
    slotPool pool(slotPool::blockBytes + 1, 8);
    EXPECT_THROW(pool.allocate(), std::bad_alloc);
    // The failed allocation must not count as a live slot.
    EXPECT_EQ(pool.liveSlots(), 0u);
}

TEST(slotPoolTest, threadsNeverShareASlot)
{
    slotPool pool(56, 8);
    constexpr int threadCount = 4;
    constexpr int rounds = 50;
    constexpr int slotsPerRound = 2000;
    // Each thread writes only its own element, so no lock is needed; the main thread reads them
    // after the joins.
    std::vector<int> damaged(threadCount, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&pool, &damaged, t] {
            const auto mark = static_cast<std::uint8_t>(0x10 + t);
            std::vector<void*> mine;
            for (int round = 0; round < rounds; ++round) {
                for (int i = 0; i < slotsPerRound; ++i) {
                    mine.push_back(pool.allocate());
                    stamp(mine.back(), pool.slotSize(), mark);
                }
                // All 2000 slots of a round are written before the first is read back, which
                // leaves the other threads time to spoil a shared one.
                for (void* slot : mine) {
                    damaged[t] += !stampIntact(slot, pool.slotSize(), mark);
                    pool.release(slot);
                }
                mine.clear();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < threadCount; ++t)
        EXPECT_EQ(damaged[t], 0) << "thread " << t;
    EXPECT_EQ(pool.liveSlots(), 0u);
    EXPECT_EQ(pool.blocksHeld(), 0u);
}

} // namespace
