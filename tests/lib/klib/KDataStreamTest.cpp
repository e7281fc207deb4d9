/*
 * Covers byte arrays taken from a heap and the ring stream that keeps its bytes in such a block. A
 * stream whose block was refused has capacity 0, and its reads and writes succeed while moving
 * nothing. Writes and reads move as much as they can and report the number, so callers have to
 * look at that number and not just at the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "klib/ByteArray.h"
#include "klib/HeapBlock.h"
#include "klib/KDataStream.h"

namespace {

using Stream = KLIB::KDataStream<unsigned char>;

constexpr int32_t kNullBuffer = static_cast<int32_t>(0x80000002);

// Consecutive values make a lost or swapped byte visible. Keep first + count within 256, or the
// values wrap to 0.
std::vector<unsigned char> bytes(uint32_t count, unsigned char first)
{
    std::vector<unsigned char> data(count);
    std::iota(data.begin(), data.end(), first);
    return data;
}

TEST(ByteArrayTest, RefusalsAndBlockHeader)
{
    struct Row {
        const char* name;
        uint32_t heapId;
        uint32_t count;
    };
    const Row refused[] = { { "empty heap", 7, 4 }, { "count 0", 0, 0 }, { "count above 0xFFFFFF", 0, 0x1000000 } };
    for (const Row& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KLIB::allocateByteArray(row.heapId, "test", row.count), nullptr);
    }

    uint8_t* block = KLIB::allocateByteArray(0, "test", 300);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(KLIB::blockElementCount(block), 300u);
    EXPECT_EQ(KLIB::HeapBlockHeader::of(block)->heapId, 0u);
    // Asserting stops at the first byte that is not zero instead of reporting up to 300 of them.
    for (uint32_t i = 0; i < 300; ++i)
        ASSERT_EQ(block[i], 0u) << i;
    KLIB::releaseArray(block);
}

TEST(KDataStreamTest, ConstructionRefusalsLeaveCapacityZero)
{
    for (uint32_t capacity : { 0u, 0x1000000u }) {
        Stream stream(0, capacity);
        EXPECT_EQ(stream.capacity(), 0u);
        unsigned char byte = 1;
        // Starts at 99 to show that the number is set to 0 even when nothing moves.
        uint32_t moved = 99;
        EXPECT_EQ(stream.write(&byte, 1, &moved), 0);
        EXPECT_EQ(moved, 0u);
        EXPECT_EQ(stream.read(&byte, 1, &moved), 0);
        EXPECT_EQ(moved, 0u);
    }
    Stream noHeap(5, 10);
    EXPECT_EQ(noHeap.capacity(), 0u);
}

TEST(KDataStreamTest, NullBuffersAreRefused)
{
    Stream stream(0, 8);
    uint32_t moved = 99;
    EXPECT_EQ(stream.read(nullptr, 1, &moved), kNullBuffer);
    EXPECT_EQ(moved, 0u);
    EXPECT_EQ(stream.write(nullptr, 1, &moved), kNullBuffer);
    EXPECT_EQ(moved, 0u);
}

TEST(KDataStreamTest, WriteTakesWhatFitsAndReadsWrapInOrder)
{
    // With capacity 10, the first write ends at index 7 and the read leaves 6 and 7 at indices 5
    // and 6. Of the second write, three bytes go to indices 7 to 9 and five to 0 to 4; the ninth,
    // 108, is dropped.
    Stream stream(0, 10);
    const auto first = bytes(7, 1);
    uint32_t moved = 0;
    ASSERT_EQ(stream.write(first.data(), 7, &moved), 0);
    EXPECT_EQ(moved, 7u);

    std::vector<unsigned char> out(10);
    ASSERT_EQ(stream.read(out.data(), 5, &moved), 0);
    EXPECT_EQ(moved, 5u);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 5), bytes(5, 1));

    // 2 held, 8 free: the write wraps past the end of the block and is cut at the free room.
    const auto second = bytes(9, 100);
    ASSERT_EQ(stream.write(second.data(), 9, &moved), 0);
    EXPECT_EQ(moved, 8u);
    EXPECT_EQ(stream.count(), 10u);
    EXPECT_EQ(stream.freeSpace(), 0u);

    // Asks for 20 although out has room for 10: the read stops at the 10 bytes held.
    ASSERT_EQ(stream.read(out.data(), 20, &moved), 0);
    EXPECT_EQ(moved, 10u);
    std::vector<unsigned char> expected = { 6, 7 };
    const auto wrapped = bytes(8, 100);
    expected.insert(expected.end(), wrapped.begin(), wrapped.end());
    EXPECT_EQ(out, expected);
    EXPECT_EQ(stream.count(), 0u);
    // The positions also meet when the ring is full, so count() is what tells full from empty.
    EXPECT_EQ(stream.readPosition(), stream.writePosition());
}

TEST(KDataStreamTest, MakeEmptyKeepsTheBlock)
{
    Stream stream(0, 4);
    const auto data = bytes(3, 1);
    ASSERT_EQ(stream.write(data.data(), 3, nullptr), 0);
    stream.makeEmpty();
    EXPECT_EQ(stream.count(), 0u);
    EXPECT_EQ(stream.capacity(), 4u);
    uint32_t moved = 0;
    // Three bytes fit again; had the first three still counted, there would be room for one.
    EXPECT_EQ(stream.write(data.data(), 3, &moved), 0);
    EXPECT_EQ(moved, 3u);
}

} // namespace
