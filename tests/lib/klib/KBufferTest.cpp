/*
 * Checks that a KBuffer starts zero filled, that size 0 means no data, and that a move hands the
 * bytes over and leaves the source empty.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "klib/KBuffer.h"

namespace {

using KLIB::KBuffer;

TEST(KBufferTest, ZeroFilledBufferOfTheRequestedSize)
{
    KBuffer buffer(100);
    ASSERT_TRUE(buffer.isValid());
    EXPECT_EQ(buffer.size(), 100u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.data(), buffer.data() + 100), std::vector<uint8_t>(100, 0));
}

TEST(KBufferTest, SizeZeroHasNoData)
{
    const KBuffer buffer(0);
    EXPECT_FALSE(buffer.isValid());
    EXPECT_EQ(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), 0u);
}

TEST(KBufferTest, MovingHandsTheBytesOver)
{
    KBuffer first(8);
    first.data()[0] = 42;
    KBuffer second(std::move(first));
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(second.data()[0], 42);
    KBuffer third(4);
    // The target already owns 4 bytes; they must give way to the 8 bytes of the source.
    third = std::move(second);
    EXPECT_EQ(third.size(), 8u);
    EXPECT_EQ(third.data()[0], 42);
}

} // namespace
