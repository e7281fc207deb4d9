/*
 * Tests a ring buffer that works on storage supplied by the caller and keeps its state in a
 * FifoControl. The read and write indices each hold a position in the low 24 bits and a wrap
 * counter in the 8 bits above. That is how equal positions can mean either empty or full. The
 * tests cover order, partial transfers, counter roll-over, corrupt indices and the limits of
 * fifoCreate.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "klib/Fifo.h"

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kNotAll = static_cast<int32_t>(0x80000002);
constexpr int32_t kEmpty = static_cast<int32_t>(0x80000003);
constexpr int32_t kInconsistent = static_cast<int32_t>(0x80000005);

class FifoTest : public testing::Test
{
protected:
    // Elements are 2 bytes wide and the capacity is 4 elements, which matches m_storage.
    void SetUp() override { ASSERT_EQ(fifoCreate(2, 4, m_storage, &m_fifo), 0); }

    uint16_t m_storage[4] = {};
    FifoControl m_fifo = {};
};

TEST_F(FifoTest, FillsRefusesAndDrainsInOrder)
{
    const uint16_t in[5] = {11, 22, 33, 44, 55};
    uint32_t moved = 0;
    EXPECT_EQ(fifoWrite(4, in, &moved, &m_fifo), 0);
    EXPECT_EQ(moved, 4u);
    EXPECT_EQ(fifoGetCount(&m_fifo), 4);
    EXPECT_EQ(fifoGetFree(&m_fifo), 0);
    // The buffer is full, so nothing is stored and moved is set to 0.
    EXPECT_EQ(fifoWrite(1, in + 4, &moved, &m_fifo), kNotAll);
    EXPECT_EQ(moved, 0u);

    uint16_t out[4] = {};
    EXPECT_EQ(fifoRead(4, out, &moved, &m_fifo), 0);
    EXPECT_EQ(moved, 4u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{11, 22, 33, 44}));
    EXPECT_EQ(fifoRead(1, out, &moved, &m_fifo), kEmpty);
    EXPECT_EQ(moved, 0u);
}

TEST_F(FifoTest, PartialReadsAndWrites)
{
    const uint16_t in[6] = {1, 2, 3, 4, 5, 6};
    uint32_t moved = 0;
    ASSERT_EQ(fifoWrite(2, in, &moved, &m_fifo), 0);
    // Two places are left, so 3 and 4 are stored while 5 and 6 are refused; the call reports
    // kNotAll together with the number moved.
    EXPECT_EQ(fifoWrite(4, in + 2, &moved, &m_fifo), kNotAll);
    EXPECT_EQ(moved, 2u);
    uint16_t out[6] = {};
    // A count of 0 succeeds even with a null buffer.
    EXPECT_EQ(fifoWrite(0, nullptr, &moved, &m_fifo), 0);
    EXPECT_EQ(fifoRead(0, nullptr, &moved, &m_fifo), 0);
    EXPECT_EQ(moved, 0u);
    // A read that gets fewer elements than asked for reports kFifoPartial, and kEmpty is kept for
    // a read that gets none.
    EXPECT_EQ(fifoRead(6, out, &moved, &m_fifo), kFifoPartial);
    EXPECT_EQ(moved, 4u);
    EXPECT_EQ(std::vector<uint16_t>(out, out + 4), (std::vector<uint16_t>{1, 2, 3, 4}));
}

TEST_F(FifoTest, KeepsOrderAcrossManyWraps)
{
    // More than 256 wraps, so the wrap counters roll over too.
    uint16_t next = 0;
    uint16_t expected = 0;
    // Each round moves 3 elements through 4 places, so 1000 rounds pass 3000 elements and wrap 750
    // times. Since 3 does not divide 4, the start position shifts from round to round and
    // transfers get split at the end of the storage.
    for (int round = 0; round < 1000; ++round) {
        const uint16_t in[3] = {next, static_cast<uint16_t>(next + 1), static_cast<uint16_t>(next + 2)};
        uint32_t moved = 0;
        ASSERT_EQ(fifoWrite(3, in, &moved, &m_fifo), 0);
        next = static_cast<uint16_t>(next + 3);
        uint16_t out[3] = {};
        ASSERT_EQ(fifoRead(3, out, &moved, &m_fifo), 0) << round;
        for (uint16_t value : out)
            ASSERT_EQ(value, expected++) << round;
        ASSERT_EQ(fifoGetCount(&m_fifo), 0);
    }
}

TEST_F(FifoTest, InconsistentIndicesMoveNothing)
{
    const uint16_t in[1] = {7};
    uint16_t out[1] = {};
    // The odd start value shows that the failing calls set the count to 0 themselves.
    uint32_t moved = 99;
    // In the third row the writer is one wrap ahead at position 2 and the reader is at 1, which
    // would mean 4 + 2 - 1 = 5 stored elements in 4 places. The last row has a plausible
    // difference of 1, so only a check of the positions themselves can catch it.
    const struct
    {
        uint32_t writeIndex;
        uint32_t readIndex;
    } states[] = {
        {0x02000000, 0x00000000},  // two wraps ahead
        {0x00000000, 0x00000001},  // read ahead of write
        {0x01000002, 0x00000001},  // more than capacity stored
        {0x00000009, 0x00000008},  // positions beyond the capacity
    };
    for (const auto& state : states) {
        m_fifo.writeIndex = state.writeIndex;
        m_fifo.readIndex = state.readIndex;
        EXPECT_EQ(fifoGetCount(&m_fifo), kInconsistent);
        EXPECT_EQ(fifoGetFree(&m_fifo), kInconsistent);
        EXPECT_EQ(fifoWrite(1, in, &moved, &m_fifo), kInconsistent);
        EXPECT_EQ(fifoRead(1, out, &moved, &m_fifo), kInconsistent);
        EXPECT_EQ(moved, 0u);
        // The refusal must leave both indices as they were; only fifoClear below brings the buffer
        // back into use.
        EXPECT_EQ(m_fifo.writeIndex, state.writeIndex);
        EXPECT_EQ(m_fifo.readIndex, state.readIndex);
    }
    EXPECT_EQ(fifoClear(&m_fifo), 0);
    EXPECT_EQ(fifoGetCount(&m_fifo), 0);
}

TEST(FifoCreateTest, ChecksElementSizeAndCapacity)
{
    uint32_t storage[4];
    FifoControl fifo = {};
    for (uint16_t size : {1, 2, 4})
        EXPECT_EQ(fifoCreate(size, 4, storage, &fifo), 0) << size;
    EXPECT_EQ(fifoCreate(4, kFifoMaxCapacity, storage, &fifo), 0);  // nothing is touched yet
    EXPECT_EQ(fifoCreate(3, 4, storage, &fifo), kBadArgument);
    EXPECT_EQ(fifoCreate(4, kFifoMaxCapacity + 1, storage, &fifo), kBadArgument);
    EXPECT_EQ(fifoCreate(4, 0, storage, &fifo), kBadArgument);
    EXPECT_EQ(fifoCreate(4, 4, nullptr, &fifo), kBadArgument);
    EXPECT_EQ(fifoCreate(4, 4, storage, nullptr), kBadArgument);
}

TEST(FifoCreateTest, FullCapacityWrapsAtTwentyFourBits)
{
    // One-byte elements keep the storage for the largest capacity as small as possible.
    std::vector<uint8_t> storage(kFifoMaxCapacity);
    FifoControl fifo = {};
    ASSERT_EQ(fifoCreate(1, kFifoMaxCapacity, storage.data(), &fifo), 0);
    fifo.writeIndex = kFifoMaxCapacity - 1;  // the last position, as after that many writes and reads
    fifo.readIndex = kFifoMaxCapacity - 1;
    const uint8_t in[2] = {0xA1, 0xB2};
    uint32_t moved = 0;
    ASSERT_EQ(fifoWrite(2, in, &moved, &fifo), 0);
    // The first element takes the last position and the second takes position 0. The next write
    // position is therefore 1, with the wrap counter at 1.
    EXPECT_EQ(fifo.writeIndex, 0x01000001u);
    EXPECT_EQ(fifoGetCount(&fifo), 2);
    uint8_t out[2] = {};
    ASSERT_EQ(fifoRead(2, out, &moved, &fifo), 0);
    EXPECT_EQ(out[0], 0xA1);
    EXPECT_EQ(out[1], 0xB2);
}

} // namespace
