/*
 * Checks KVariantArray, which packs elements of one type code and one byte size into a flat block.
 * setAt turns a KVariant into the element's bytes and getAt rebuilds one from them, so what comes
 * back can differ from what went in. The block is either owned and zero-filled or caller memory
 * seen through a view. An array built with bad arguments can still be called but refuses access.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "klib/HeapBlock.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"

namespace {

// Success is 0x10000, not 0, and failures are negative. kStored from setAt does not prove that the
// element changed: numeric arrays also return it for a kind of value they ignore.
constexpr int32_t kStored = 0x10000;
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80010001);

TEST(KVariantArrayTest, TypesAndSizesThatFit)
{
    struct Row {
        uint32_t type;
        uint32_t size;
        int32_t result;
    };
    // Types 0 and 1 are signed and unsigned integers, 2 is text, 3 float and 4 binary; 5 is what
    // an invalid array reports. Text takes 1 to 1024 bytes and binary up to 0xFFFFFFFB, but this
    // judges one element: the constructor also limits the count and the total.
    const Row rows[] = {
        {0, 1, kStored}, {0, 2, kStored}, {0, 4, kStored}, {0, 3, kBadArgument}, {0, 8, kBadArgument},
        {1, 4, kStored}, {1, 0, kBadArgument}, {2, 1, kStored}, {2, 1024, kStored}, {2, 0, kBadArgument},
        {2, 1025, kBadArgument}, {3, 4, kStored}, {3, 8, kBadArgument}, {4, 1, kStored},
        {4, 0xFFFFFFFB, kStored}, {4, 0xFFFFFFFC, kBadArgument}, {4, 0, kBadArgument}, {5, 4, kBadArgument},
        {6, 1, kBadArgument},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " size " << row.size);
        EXPECT_EQ(KVariantArray::checkType(row.type, row.size), row.result);
    }
}

TEST(KVariantArrayTest, OwningArraysOutsideTheLimitsAreInvalid)
{
    struct Row {
        const char* name;
        uint32_t type;
        uint32_t size;
        uint32_t count;
    };
    // 16384 * 1024 is 0x1000000, one byte over the limit, although size and count each pass on
    // their own.
    const Row rows[] = {
        {"count 0", 0, 4, 0},
        {"count 1025", 0, 1, 1025},
        {"more than 0xFFFFFF bytes", 4, 16384, 1024},
        {"bad size", 3, 2, 4},
        {"bad type", 5, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KVariantArray array(row.type, row.size, row.count);
        EXPECT_FALSE(array.isValid());
        EXPECT_EQ(array.getType(), 5u);
        EXPECT_EQ(array.data(), nullptr);
        EXPECT_EQ(array.getCount(), 0u);
        KVariant value(int32_t(1));
        EXPECT_EQ(array.getAt(&value, 0), kBadArgument);
        EXPECT_EQ(array.setAt(0, value), kBadArgument);
    }
}

TEST(KVariantArrayTest, OwningArrayIsAZeroFilledByteBlock)
{
    KVariantArray array(1, 2, 1024);
    ASSERT_TRUE(array.isValid());
    // The block counts bytes, not elements: 1024 * 2 = 2048.
    EXPECT_EQ(KLIB::blockElementCount(array.data()), 2048u);
    const auto* bytes = static_cast<const uint8_t*>(array.data());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 2048), std::vector<uint8_t>(2048, 0));
}

// 0x12345 keeps its low 16 bits, 0x2345. -2 is held as 0xFFFE and regains its upper bits on
// reading.
TEST(KVariantArrayTest, SignedElementsTakeLowBitsAndSignExtend)
{
    KVariantArray array(0, 2, 3);
    EXPECT_EQ(array.setAt(0, KVariant(int32_t(-2))), kStored);
    EXPECT_EQ(array.setAt(1, KVariant(uint32_t(0x12345))), kStored);
    EXPECT_EQ(array.setAt(2, KVariant(1.5f)), kStored);  // another kind: unchanged
    KVariant out;
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    EXPECT_EQ(out.getType(), KVariant::TypeInt32);
    EXPECT_EQ(out.getInteger(), -2);
    EXPECT_EQ(array.getAt(&out, 1), kStored);
    EXPECT_EQ(out.getInteger(), 0x2345);
    EXPECT_EQ(array.getAt(&out, 2), kStored);
    EXPECT_EQ(out.getInteger(), 0);
}

// A negative value is skipped and the element stays 0, yet the result is kStored. 0xFE comes back
// as 254, since unsigned elements are not sign-extended.
TEST(KVariantArrayTest, UnsignedArrayRefusesNegativeValuesSilently)
{
    KVariantArray array(1, 1, 2);
    EXPECT_EQ(array.setAt(0, KVariant(int32_t(-5))), kStored);
    KVariant out;
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    EXPECT_EQ(out.getInteger(), 0);
    EXPECT_EQ(array.setAt(0, KVariant(int32_t(5))), kStored);
    EXPECT_EQ(array.setAt(1, KVariant(uint32_t(0xFE))), kStored);
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    EXPECT_EQ(out.getInteger(), 5);
    EXPECT_EQ(array.getAt(&out, 1), kStored);
    EXPECT_EQ(out.getType(), KVariant::TypeUInt32);
    EXPECT_EQ(out.getInteger(), 0xFE);
}

TEST(KVariantArrayTest, FloatArrayTakesOnlyFloats)
{
    KVariantArray array(3, 4, 1);
    EXPECT_EQ(array.setAt(0, KVariant(int32_t(3))), kStored);
    KVariant out;
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    EXPECT_EQ(out.toFloat(), 0.0f);
    EXPECT_EQ(array.setAt(0, KVariant(-0.25f)), kStored);
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    EXPECT_EQ(out.getType(), KVariant::TypeFloat);
    EXPECT_EQ(out.toFloat(), -0.25f);
}

// "abcdef" is cut to "abcd", which leaves no room for a terminator, so getAt has to bound its read
// by the element size. Writing "q" over "xyz" also clears the old tail. Unlike numeric arrays, a
// text array answers a wrong kind of value with kBadArgument.
TEST(KVariantArrayTest, TextThatFillsItsElementCarriesNoTerminator)
{
    KVariantArray array(2, 4, 2);
    EXPECT_EQ(array.setAt(0, KVariant("abcdef", 6)), kStored);
    EXPECT_EQ(array.setAt(1, KVariant("xyz", 3)), kStored);
    EXPECT_EQ(array.setAt(1, KVariant("q", 1)), kStored);
    const auto* bytes = static_cast<const uint8_t*>(array.data());
    EXPECT_EQ(std::string(bytes, bytes + 8), std::string("abcdq\0\0\0", 8));
    KVariant out;
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    EXPECT_STREQ(out.getString(), "abcd");
    EXPECT_EQ(array.getAt(&out, 1), kStored);
    EXPECT_STREQ(out.getString(), "q");
    EXPECT_EQ(array.setAt(0, KVariant(int32_t(1))), kBadArgument);
}

// Six bytes are cut to four, then the shorter pair replaces them without leaving 3 and 4 behind.
// The original length is not kept, so getAt returns the full four bytes.
TEST(KVariantArrayTest, BinaryElementsAreZeroedThenFilled)
{
    KVariantArray array(4, 4, 1);
    const uint8_t pair[2] = {7, 8};
    const uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(array.setAt(0, KVariant(static_cast<const void*>(six), 6)), kStored);
    EXPECT_EQ(array.setAt(0, KVariant(static_cast<const void*>(pair), 2)), kStored);
    KVariant out;
    EXPECT_EQ(array.getAt(&out, 0), kStored);
    ASSERT_EQ(out.getBinarySize(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(out.getBinary(), out.getBinary() + 4), (std::vector<uint8_t>{7, 8, 0, 0}));
    EXPECT_EQ(array.setAt(0, KVariant("ab", 2)), kBadArgument);
}

TEST(KVariantArrayTest, IndexAndOutputAreChecked)
{
    KVariantArray array(0, 4, 2);
    KVariant out;
    EXPECT_EQ(array.getAt(&out, 2), kBadArgument);
    EXPECT_EQ(array.getAt(nullptr, 0), kBadArgument);
    EXPECT_EQ(array.setAt(2, KVariant(int32_t(1))), kBadArgument);
}

TEST(KVariantArrayTest, ViewWorksOnCallerMemoryAtAnyAlignment)
{
    uint8_t memory[9] = {};
    // Elements start at offsets 1 and 5, so the view must not assume 4-byte alignment; the test
    // reads with memcpy for the same reason. The memory belongs to the caller and has to outlive
    // the view's use.
    KVariantArray view(memory + 1, 1, 4, 2);
    ASSERT_TRUE(view.isValid());
    EXPECT_EQ(view.setAt(1, KVariant(uint32_t(0xA1B2C3D4))), kStored);
    uint32_t stored;
    std::memcpy(&stored, memory + 5, sizeof(stored));
    EXPECT_EQ(stored, 0xA1B2C3D4u);
    KVariant out;
    EXPECT_EQ(view.getAt(&out, 1), kStored);
    EXPECT_EQ(static_cast<uint32_t>(out.getInteger()), 0xA1B2C3D4u);

    EXPECT_FALSE(KVariantArray(nullptr, 1, 4, 2).isValid());
    EXPECT_FALSE(KVariantArray(memory, 1, 4, 0).isValid());
    EXPECT_FALSE(KVariantArray(memory, 1, 3, 2).isValid());
}

} // namespace
