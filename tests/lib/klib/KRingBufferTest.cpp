/*
 * Tests a ring of records with fixed capacity that must be allocated before use. push() overwrites
 * the oldest record when the ring is full, while append() and appendAll() refuse and change
 * nothing. keepOldest() drops records from the newest end. After each step the write index equals
 * oldest index plus count, modulo the capacity, and several tests check just that across the wrap.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "klib/KRingBuffer.h"

namespace {

using KLIB::KRingBuffer;

constexpr int32_t kBadCapacity = static_cast<int32_t>(0x80000001);
// One code for two cases: allocate() returns it when it gets no storage, the append calls when
// there is no room.
constexpr int32_t kNoStorageOrFull = static_cast<int32_t>(0x80000002);
constexpr int32_t kNotAllocated = static_cast<int32_t>(0x80000003);

// Lists the records from oldest to newest, because at(0) is the oldest one wherever it lies in the
// slots.
std::vector<std::string> held(const KRingBuffer<std::string>& ring)
{
    std::vector<std::string> records;
    for (uint32_t i = 0; i < ring.count(); ++i)
        records.push_back(*ring.at(i));
    return records;
}

TEST(KRingBufferTest, AllocationFailures)
{
    struct Row {
        const char* name;
        uint32_t heapId;
        uint32_t capacity;
        int32_t result;
    };
    // Capacity 0 has a code of its own; a capacity that is too large looks the same as a missing
    // heap.
    const Row rows[] = {
        {"capacity 0", 0, 0, kBadCapacity},
        {"capacity above 0xFFFFFF", 0, 0x1000000, kNoStorageOrFull},
        {"unknown heap", 9, 4, kNoStorageOrFull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KRingBuffer<std::string> ring;
        EXPECT_EQ(ring.allocate(row.heapId, row.capacity), row.result);
        EXPECT_FALSE(ring.isAllocated());
        EXPECT_EQ(ring.capacity(), 0u);
        // After a failed allocate() the ring must behave as if it had not been called.
        EXPECT_EQ(ring.push("x"), kNotAllocated);
        EXPECT_EQ(ring.append("x"), kNotAllocated);
        EXPECT_EQ(ring.at(0), nullptr);
    }
}

TEST(KRingBufferTest, PushKeepsTheNewestRecords)
{
    KRingBuffer<std::string> ring;
    ASSERT_EQ(ring.allocate(0, 3), 0);
    EXPECT_EQ(ring.heapId(), 0u);
    // With 3 slots, "4" replaces "1" in slot 0 and "5" replaces "2" in slot 1, which leaves "3" in
    // slot 2 as the oldest.
    for (const char* record : {"1", "2", "3", "4", "5"})
        EXPECT_EQ(ring.push(record), 0);
    EXPECT_EQ(ring.count(), 3u);
    EXPECT_EQ(held(ring), (std::vector<std::string>{"3", "4", "5"}));
    EXPECT_EQ(ring.oldestIndex(), 2u);
    EXPECT_EQ(ring.writeIndex(), (ring.oldestIndex() + ring.count()) % ring.capacity());
    // Index 3 equals the capacity and is the first one out of range.
    EXPECT_EQ(ring.at(3), nullptr);
}

TEST(KRingBufferTest, AppendNeverOverwrites)
{
    KRingBuffer<uint8_t> ring;
    ASSERT_EQ(ring.allocate(0, 2), 0);
    EXPECT_EQ(ring.append(1), 0);
    EXPECT_EQ(ring.append(2), 0);
    EXPECT_EQ(ring.append(3), kNoStorageOrFull);
    EXPECT_EQ(*ring.at(0), 1);
    EXPECT_EQ(*ring.at(1), 2);
    EXPECT_EQ(ring.writeIndex(), 0u);  // wrapped at the capacity
}

TEST(KRingBufferTest, AppendAllStoresEverythingOrNothingAcrossTheWrap)
{
    KRingBuffer<std::string> ring;
    const std::string records[] = {"1", "2", "3", "4", "5"};
    EXPECT_EQ(ring.appendAll(records, 1), kNotAllocated);
    ASSERT_EQ(ring.allocate(0, 5), 0);
    EXPECT_EQ(ring.appendAll(records, 5), 0);
    EXPECT_EQ(ring.push("6"), 0);  // the oldest is now in slot 1
    // Keeps "2" and "3" in slots 1 and 2, so the write index moves back from 1 to 3.
    ring.keepOldest(2);
    EXPECT_EQ(ring.writeIndex(), 3u);
    const std::string more[] = {"7", "8", "9"};
    EXPECT_EQ(ring.appendAll(more, 3), 0);  // slots 3, 4 and 0
    EXPECT_EQ(held(ring), (std::vector<std::string>{"2", "3", "7", "8", "9"}));
    EXPECT_EQ(ring.writeIndex(), 1u);
    // Zero records succeed even on a full ring; a single one is refused.
    EXPECT_EQ(ring.appendAll(more, 0), 0);
    EXPECT_EQ(ring.appendAll(more, 1), kNoStorageOrFull);
    EXPECT_EQ(ring.count(), 5u);
}

TEST(KRingBufferTest, KeepOldestTakesBackTheNewestAcrossTheWrap)
{
    KRingBuffer<std::string> ring;
    ASSERT_EQ(ring.allocate(0, 4), 0);
    // "5" and "6" overwrite slots 0 and 1, so the oldest record, "3", lies in slot 2 and the write
    // index is 2.
    for (const char* record : {"1", "2", "3", "4", "5", "6"})
        EXPECT_EQ(ring.push(record), 0);
    ring.keepOldest(5);  // more than it holds: nothing happens
    EXPECT_EQ(held(ring), (std::vector<std::string>{"3", "4", "5", "6"}));
    // Dropping three records takes the write index back over the wrap from 2 to 3, right behind
    // the record that stays.
    ring.keepOldest(1);
    EXPECT_EQ(held(ring), (std::vector<std::string>{"3"}));
    EXPECT_EQ(ring.writeIndex(), (ring.oldestIndex() + ring.count()) % ring.capacity());
    EXPECT_EQ(ring.append("7"), 0);
    EXPECT_EQ(held(ring), (std::vector<std::string>{"3", "7"}));
}

TEST(KRingBufferTest, MakeEmptyKeepsTheSlotsAndClearReleasesThem)
{
    KRingBuffer<std::string> ring;
    ASSERT_EQ(ring.allocate(0, 4), 0);
    EXPECT_EQ(ring.push("kept"), 0);
    ring.makeEmpty();
    EXPECT_EQ(ring.count(), 0u);
    // at() is bounded by the capacity, not the count, so a pointer that is not null does not prove
    // that a record is held; callers must compare with count().
    ASSERT_NE(ring.at(0), nullptr);
    EXPECT_EQ(*ring.at(0), "kept");  // slots past the count hold what they held
    EXPECT_EQ(*ring.at(3), "");

    // Unlike makeEmpty(), this gives up the slots, and allocate() is needed before the next push.
    EXPECT_EQ(ring.clear(), 0);
    EXPECT_FALSE(ring.isAllocated());
    EXPECT_EQ(ring.capacity(), 0u);
    EXPECT_EQ(ring.writeIndex(), 0u);
    EXPECT_EQ(ring.push("x"), kNotAllocated);
}

TEST(KRingBufferTest, AllocateAgainStartsEmpty)
{
    KRingBuffer<std::string> ring;
    ASSERT_EQ(ring.allocate(0, 2), 0);
    EXPECT_EQ(ring.push("old"), 0);
    // No clear() is needed in between; the old record must not show up in the new slots.
    ASSERT_EQ(ring.allocate(0, 5), 0);
    EXPECT_EQ(ring.count(), 0u);
    EXPECT_EQ(ring.capacity(), 5u);
    EXPECT_EQ(*ring.at(0), "");
}

} // namespace
