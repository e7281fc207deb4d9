/*
 * Checks the helpers that store and read integers, texts and raw bytes in fixed-size fields, plus
 * the size rounding and the byte scrambling. Most tests prefill a field with a marker value, call
 * one helper and compare the bytes, so both missing and surplus writes show. The refusals of null
 * pointers, zero lengths and unsupported widths are checked along with the results.
 */
#include "FileCache/fcache_BinaryAccessor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace BA = FILECACHE::BinaryAccessor;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

// One value with the bytes expected for it in both orders; each list holds exactly width bytes.
struct UIntRow {
    uint32_t width;
    uint32_t value;
    std::vector<uint8_t> bigEndian;
    std::vector<uint8_t> littleEndian;
};

class UIntFieldTest : public testing::TestWithParam<UIntRow> { };

TEST_P(UIntFieldTest, StoresBothByteOrdersAndReadsThemBack)
{
    const UIntRow& row = GetParam();
    uint8_t field[4] = {};
    ASSERT_EQ(BA::putUInt(field, row.width, row.value, true), 0);
    EXPECT_EQ(std::vector<uint8_t>(field, field + row.width), row.bigEndian);
    EXPECT_EQ(BA::getUInt(field, row.width, true), row.value);
    // Overwrites the big-endian bytes in the same field, so the little-endian comparison cannot
    // pass on old content, except at width 1 where both orders are equal.
    ASSERT_EQ(BA::putUInt(field, row.width, row.value, false), 0);
    EXPECT_EQ(std::vector<uint8_t>(field, field + row.width), row.littleEndian);
    EXPECT_EQ(BA::getUInt(field, row.width, false), row.value);
}

INSTANTIATE_TEST_SUITE_P(Widths, UIntFieldTest,
    testing::Values(UIntRow { 1, 0xAB, { 0xAB }, { 0xAB } }, UIntRow { 2, 0x1234, { 0x12, 0x34 }, { 0x34, 0x12 } },
        UIntRow { 4, 0x11223344, { 0x11, 0x22, 0x33, 0x44 }, { 0x44, 0x33, 0x22, 0x11 } }));

TEST(BinaryAccessorTest, PutStoresOnlyTheLowBytesOfTheValue)
{
    // The 0xEE bytes stand behind the two-byte field and must survive. Of 0xAABBCCDD only CC DD is
    // stored, and the upper half is dropped without an error.
    uint8_t field[4] = { 0, 0, 0xEE, 0xEE };
    ASSERT_EQ(BA::putUInt(field, 2, 0xAABBCCDD, true), 0);
    EXPECT_EQ(field[0], 0xCC);
    EXPECT_EQ(field[1], 0xDD);
    EXPECT_EQ(field[2], 0xEE);
}

TEST(BinaryAccessorTest, RefusesNullFieldsAndOtherWidths)
{
    uint8_t field[4] = { 1, 2, 3, 4 };
    // A refused read returns 0, which a caller cannot tell from a stored zero; only the put side
    // reports kFailed.
    EXPECT_EQ(BA::getUInt(nullptr, 4, true), 0u);
    EXPECT_EQ(BA::getUInt(field, 3, true), 0u);
    EXPECT_EQ(BA::putUInt(nullptr, 4, 1, true), kFailed);
    EXPECT_EQ(BA::putUInt(field, 8, 1, true), kFailed);
    EXPECT_EQ(field[0], 1);
}

TEST(BinaryAccessorTest, AlignedAndPaddingSizesDoNotWrapAt32Bits)
{
    EXPECT_EQ(BA::alignedSize(0), 0u);
    EXPECT_EQ(BA::alignedSize(5), 8u);
    EXPECT_EQ(BA::alignedSize(8), 8u);
    EXPECT_EQ(BA::paddingSize(5), 3u);
    EXPECT_EQ(BA::paddingSize(8), 0u);
    // 4,294,967,293 rounds up to 4,294,967,296, which needs 33 bits; a 32-bit result would be 0.
    EXPECT_EQ(BA::alignedSize(0xFFFFFFFDu), 0x100000000ull);
}

TEST(BinaryAccessorTest, PaddedTextFillsTheFieldWithoutTerminatorWhenFull)
{
    uint8_t field[16];
    // Filled with ones so that zero padding has to be written to be seen.
    std::memset(field, 0xFF, sizeof(field));
    ASSERT_EQ(BA::copyTextPadded(field, 16, "0123456789ABCDEF"), 0);
    EXPECT_EQ(std::memcmp(field, "0123456789ABCDEF", 16), 0);
    ASSERT_EQ(BA::copyTextPadded(field, 16, "TZ8"), 0);
    EXPECT_EQ(std::memcmp(field, "TZ8\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
    // A longer text is cut to the field and still counts as success, here leaving "long" with no
    // terminator.
    ASSERT_EQ(BA::copyTextPadded(field, 4, "longer than the field"), 0);
    EXPECT_EQ(std::memcmp(field, "long", 4), 0);
    // A null text is accepted and clears the whole field, while a null field or size 0 is refused.
    ASSERT_EQ(BA::copyTextPadded(field, 16, nullptr), 0);
    EXPECT_EQ(std::vector<uint8_t>(field, field + 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(BA::copyTextPadded(nullptr, 16, "x"), kFailed);
    EXPECT_EQ(BA::copyTextPadded(field, 0, "x"), kFailed);
}

TEST(BinaryAccessorTest, CopyTextKeepsRoomForTheTerminator)
{
    char target[16];
    ASSERT_EQ(BA::copyText(target, sizeof(target), "0123456789ABCDEFGH", 18), 0);
    // Of 18 characters 15 fit, as the last of the 16 bytes is kept for the terminator.
    EXPECT_STREQ(target, "0123456789ABCDE");
    EXPECT_EQ(BA::copyText(target, 0, "x", 1), kFailed);
    EXPECT_EQ(BA::copyText(target, 16, nullptr, 1), kFailed);
    EXPECT_EQ(BA::copyText(target, 16, "x", 0), kFailed);
}

TEST(BinaryAccessorTest, PaddedBytesRefuseASourceLongerThanTheField)
{
    const uint8_t source[5] = { 1, 2, 3, 4, 5 };
    uint8_t field[8];
    std::memset(field, 0xFF, sizeof(field));
    ASSERT_EQ(BA::copyBytesPadded(field, 8, source, 5), 0);
    EXPECT_EQ(std::vector<uint8_t>(field, field + 8), (std::vector<uint8_t> { 1, 2, 3, 4, 5, 0, 0, 0 }));
    // Bytes are never cut as a text is: 5 bytes for a field of 4 are an error.
    EXPECT_EQ(BA::copyBytesPadded(field, 4, source, 5), kFailed);
    EXPECT_EQ(BA::copyBytesPadded(field, 8, nullptr, 5), kFailed);
}

TEST(BinaryAccessorTest, ScrambleTwiceRestoresTheBytes)
{
    std::vector<uint8_t> bytes { 0x00, 0x5A, 0xFF, 0x10 };
    const std::vector<uint8_t> original = bytes;
    ASSERT_EQ(BA::scramble(bytes.data(), 4, 0x5A), 0);
    // Each byte is XORed with the key: 0x5A becomes 0x00 and 0xFF becomes 0xA5. A second pass with
    // the same key therefore restores the input.
    EXPECT_EQ(bytes, (std::vector<uint8_t> { 0x5A, 0x00, 0xA5, 0x4A }));
    ASSERT_EQ(BA::unscramble(bytes.data(), 4, 0x5A), 0);
    EXPECT_EQ(bytes, original);
    // Every byte of every length flips, the ones past the last whole word included.
    for (uint32_t length = 1; length <= 19; ++length) {
        // The one extra byte lies past the given length and must stay 0x33, while those before it
        // become 0x69.
        std::vector<uint8_t> run(length + 1, 0x33);
        ASSERT_EQ(BA::scramble(run.data(), length, 0x5A), 0);
        EXPECT_EQ(run, [&] {
            std::vector<uint8_t> expected(length, 0x33 ^ 0x5A);
            expected.push_back(0x33);
            return expected;
        }()) << length;
    }
    EXPECT_EQ(BA::scramble(nullptr, 4, 1), kFailed);
    EXPECT_EQ(BA::scramble(bytes.data(), 0, 1), kFailed);
    EXPECT_EQ(BA::fill(bytes.data(), 0, 1), kFailed);
}

} // namespace
