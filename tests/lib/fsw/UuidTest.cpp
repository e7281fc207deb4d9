/*
 * Checks the fixed bits, the variety and the length handling of createUuidBytes. Buffers are
 * filled with 0xAA beforehand where the test must tell written bytes from untouched ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "fsw/fsw_api.h"

namespace {

TEST(UuidTest, IsARandomVersion4UuidOfRfc4122)
{
    std::set<std::array<uint8_t, 16>> seen;
    for (int i = 0; i < 64; ++i) {
        std::array<uint8_t, 16> uuid {};
        ASSERT_EQ(createUuidBytes(uuid.data(), uuid.size()), FSW_OK);
        EXPECT_EQ(uuid[6] & 0xF0, 0x40); // version 4
        EXPECT_EQ(uuid[8] & 0xC0, 0x80); // RFC 4122 variant
        seen.insert(uuid);
    }
    // The set drops duplicates, so 64 entries mean that no two of the generated values were equal.
    EXPECT_EQ(seen.size(), 64u);
}

TEST(UuidTest, BytesBeyondTheSixteenthAreZero)
{
    std::array<uint8_t, 24> buffer;
    buffer.fill(0xAA);
    // With a length of 20 in a 24-byte buffer, bytes 16 to 19 must become 0 and bytes 20 to 23
    // must keep the fill.
    ASSERT_EQ(createUuidBytes(buffer.data(), 20), FSW_OK);
    EXPECT_EQ(buffer[6] & 0xF0, 0x40);
    for (size_t i = 16; i < 20; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    for (size_t i = 20; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xAA) << "written past the length at " << i;
}

TEST(UuidTest, AShortBufferGetsItsLengthOnly)
{
    std::array<uint8_t, 16> buffer;
    buffer.fill(0xAA);
    ASSERT_EQ(createUuidBytes(buffer.data(), 8), FSW_OK);
    for (size_t i = 8; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], 0xAA) << i;
}

} // namespace
