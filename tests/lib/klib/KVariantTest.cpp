/*
 * Checks KVariant, a value that is empty, a 32-bit integer, a float, a text or a binary block.
 * Tables drive the setters, the typed getters, comparison and conversion. Getters report through
 * an optional flag whether the type suited them, because a returned 0 can also be a real value.
 * Text and binary live in heap blocks owned by the value, so several tests look at storage
 * addresses and raw header bytes to pin down the layout and the deep copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "klib/HeapBlock.h"
#include "klib/KVariant.h"

namespace {

constexpr int32_t kStored = 0x10000;
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80010001);
constexpr int32_t kNoMemory = static_cast<int32_t>(0x80010002);

// Copies the eight header bytes that belong to an element pointer; the tests expect the element
// count in the first four, big-endian, and zeros in the rest. The pointer must be the start of the
// block's elements, which for a binary value is four bytes before getBinary().
std::vector<uint8_t> blockHeader(const void* elements)
{
    const auto* header = reinterpret_cast<const uint8_t*>(KLIB::HeapBlockHeader::of(elements));
    return std::vector<uint8_t>(header, header + 8);
}

struct NumberRow
{
    const char* name;
    KVariant value;
    uint32_t type;
    // The 32-bit pattern read as signed, so an unsigned 0xFFFFFFFF is expected as -1.
    int32_t integer;
};

TEST(KVariantTest, NumbersKeepTheirKindAndExtension)
{
    const NumberRow rows[] = {
        {"int8 -1 sign-extends", KVariant(int8_t(-1)), KVariant::TypeInt32, -1},
        {"int16 -300", KVariant(int16_t(-300)), KVariant::TypeInt32, -300},
        {"int32 min", KVariant(std::numeric_limits<int32_t>::min()), KVariant::TypeInt32,
         std::numeric_limits<int32_t>::min()},
        {"uint8 200 zero-extends", KVariant(uint8_t(200)), KVariant::TypeUInt32, 200},
        {"uint16 60000", KVariant(uint16_t(60000)), KVariant::TypeUInt32, 60000},
        {"uint32 all ones", KVariant(uint32_t(0xFFFFFFFF)), KVariant::TypeUInt32, -1},
    };
    for (const NumberRow& row : rows) {
        SCOPED_TRACE(row.name);
        bool ok = false;
        EXPECT_EQ(row.value.getType(), row.type);
        EXPECT_EQ(row.value.getInteger(&ok), row.integer);
        EXPECT_TRUE(ok);
        EXPECT_EQ(row.value.getSize(), 4u);
        EXPECT_TRUE(row.value.isValid());
    }
}

TEST(KVariantTest, NumericAssignmentsReplaceAnyValue)
{
    KVariant value("text", 4);
    value = int8_t(-5);
    EXPECT_EQ(value.getType(), KVariant::TypeInt32);
    EXPECT_EQ(value.getInteger(), -5);
    value = uint16_t(65535);
    EXPECT_EQ(value.getType(), KVariant::TypeUInt32);
    EXPECT_EQ(value.getInteger(), 65535);
    value = 1.5f;
    EXPECT_EQ(value.getType(), KVariant::TypeFloat);
    EXPECT_EQ(value.toFloat(), 1.5f);
    value = int16_t(-2);
    EXPECT_EQ(value.getInteger(), -2);
    value = uint8_t(255);
    EXPECT_EQ(value.getInteger(), 255);
    value.clear();
    EXPECT_EQ(value.getType(), KVariant::TypeEmpty);
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(value.getSize(), 0u);
}

struct TextRow
{
    const char* name;
    std::string text;
    bool nullText;
    // An upper bound, not a length: the terminator can end the text sooner.
    uint32_t maxLength;
    int32_t result;
    // Checked after failures too: a refused text leaves "ERROR:" in the value, whereas a refused
    // binary leaves it empty.
    std::string stored;
};

TEST(KVariantTest, TextLimits)
{
    const std::string longest(1023, 'a');
    const std::string tooLong(1024, 'b');
    // The longest text is 1023 characters, 1024 bytes with its terminator. One more is an error if
    // the limit lets it through, but a limit of 1023 cuts the same input first and reports
    // success.
    const TextRow rows[] = {
        {"1023 characters are stored whole", longest, false, 0xFFFFFFFF, kStored, longest},
        {"1024 characters become ERROR:", tooLong, false, 0xFFFFFFFF, kBadArgument, "ERROR:"},
        {"a limit of 1023 cuts quietly", tooLong, false, 1023, kStored, tooLong.substr(0, 1023)},
        {"maximum length cuts", "abcdef", false, 3, kStored, "abc"},
        {"maximum length 0", "abcdef", false, 0, kStored, ""},
        {"the terminator ends first", "ab", false, 10, kStored, "ab"},
        {"null text is the empty text", "", true, 50, kStored, ""},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        const char* text = row.nullText ? nullptr : row.text.c_str();
        KVariant value;
        EXPECT_EQ(value.setString(text, row.maxLength), row.result);
        bool ok = false;
        ASSERT_NE(value.getString(&ok), nullptr);
        EXPECT_TRUE(ok);
        EXPECT_EQ(std::string(value.getString()), row.stored);
        // Sizes count the terminator, so "abc" has size 4 and the empty text size 1.
        EXPECT_EQ(value.getSize(), row.stored.size() + 1);
        EXPECT_EQ(value.getStringSize(&ok), row.stored.size() + 1);
        EXPECT_TRUE(ok);
        // The same through the constructor.
        KVariant constructed(text, row.maxLength);
        EXPECT_EQ(std::string(constructed.getString()), row.stored);
    }
}

TEST(KVariantTest, TextLivesInAZeroFilledProcessHeapBlock)
{
    KVariant value("abc", 3);
    EXPECT_EQ(blockHeader(value.getString()), (std::vector<uint8_t>{0, 0, 0, 4, 0, 0, 0, 0}));
    EXPECT_EQ(value.getString()[3], '\0');
}

TEST(KVariantTest, BlockHoldsABigEndianLengthWord)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    KVariant value(static_cast<const void*>(bytes), 5);
    bool ok = false;
    const uint8_t* data = value.getBinary(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(value.getType(), KVariant::TypeBinary);
    // getBinary points past a four-byte length word, so the allocation starts at data - 4 and
    // holds 4 + 5 = 9 bytes, which is the count in its header.
    EXPECT_EQ(std::vector<uint8_t>(data - 4, data + 5), (std::vector<uint8_t>{0, 0, 0, 5, 1, 2, 3, 4, 5}));
    EXPECT_EQ(blockHeader(data - 4), (std::vector<uint8_t>{0, 0, 0, 9, 0, 0, 0, 0}));
    EXPECT_EQ(value.getBinarySize(&ok), 5u);
    EXPECT_TRUE(ok);
}

TEST(KVariantTest, BlockLimits)
{
    // With the length word this makes 16777211 + 4 = 0xFFFFFF bytes, the largest block the heap
    // gives.
    const std::vector<uint8_t> largest(16777211, 0x5A);
    KVariant value;
    EXPECT_EQ(value.setBinary(largest.data(), 16777211), kStored);
    EXPECT_EQ(value.getSize(), 16777211u);
    EXPECT_EQ(value.getBinary()[16777210], 0x5A);

    struct Row {
        const char* name;
        const void* data;
        uint32_t length;
        int32_t result;
    };
    // One byte more passes the argument check and fails in the heap. 0xFFFFFFFB + 4 still fits 32
    // bits, while 0xFFFFFFFC + 4 would wrap to 0. Both oversized lengths exceed the source vector,
    // so setBinary must refuse them before it reads.
    const Row rows[] = {
        {"one byte past the heap's limit", largest.data(), 16777212, kNoMemory},
        {"null data", nullptr, 4, kBadArgument},
        {"length 0", largest.data(), 0, kBadArgument},
        {"length above 0xFFFFFFFB", largest.data(), 0xFFFFFFFC, kBadArgument},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KVariant refused("old", 3);
        EXPECT_EQ(refused.setBinary(row.data, row.length), row.result);
        EXPECT_EQ(refused.getType(), KVariant::TypeEmpty);
        EXPECT_EQ(refused.getBinary(), nullptr);
    }
}

struct EqualityRow
{
    const char* name;
    KVariant left;
    KVariant right;
    bool equal;
};

KVariant block(const char* bytes)
{
    // The cast picks the binary constructor; a const char pointer would pick the text one. strlen
    // leaves out the terminator and stops at the first zero byte.
    return KVariant(static_cast<const void*>(bytes), static_cast<uint32_t>(std::strlen(bytes)));
}

TEST(KVariantTest, EqualityIsDecidedByTheLeftType)
{
    // A float on the left converts an integer on the right, but an integer on the left does not
    // equal a float, so == is not symmetric and swapping the operands can change the answer.
    // Signed and unsigned integers compare by their 32 bits. 0xFFFFFFFF rounds to 2^32 as a float,
    // which makes that row equal. An empty value equals nothing, not even another empty one.
    const EqualityRow rows[] = {
        {"float 2.0 == unsigned 2", KVariant(2.0f), KVariant(uint32_t(2)), true},
        {"unsigned 2 != float 2.0", KVariant(uint32_t(2)), KVariant(2.0f), false},
        {"float 3.0 == signed 3", KVariant(3.0f), KVariant(int32_t(3)), true},
        {"signed 3 != float 3.0", KVariant(int32_t(3)), KVariant(3.0f), false},
        {"signed -1 == unsigned 0xFFFFFFFF", KVariant(int32_t(-1)), KVariant(uint32_t(0xFFFFFFFF)), true},
        {"unsigned 0xFFFFFFFF == signed -1", KVariant(uint32_t(0xFFFFFFFF)), KVariant(int32_t(-1)), true},
        {"float 2^32 == unsigned 0xFFFFFFFF", KVariant(4294967296.0f), KVariant(uint32_t(0xFFFFFFFF)), true},
        {"NaN equals nothing", KVariant(std::nanf("")), KVariant(std::nanf("")), false},
        {"empty != empty", KVariant(), KVariant(), false},
        {"empty != 0", KVariant(), KVariant(int32_t(0)), false},
        {"texts ab == ab", KVariant("ab", 2), KVariant("ab", 10), true},
        {"texts ab != abc", KVariant("ab", 2), KVariant("abc", 3), false},
        {"text 3 != signed 3", KVariant("3", 1), KVariant(int32_t(3)), false},
        {"float 3 != text 3", KVariant(3.0f), KVariant("3", 1), false},
        {"same blocks", block("xyz"), block("xyz"), true},
        {"blocks of other lengths", block("xy"), block("xyz"), false},
        {"block != text of the same bytes", block("xyz"), KVariant("xyz", 3), false},
    };
    for (const EqualityRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.left == row.right, row.equal);
        EXPECT_EQ(row.left != row.right, !row.equal);
    }
}

TEST(KVariantTest, GettersRefuseOtherTypes)
{
    bool ok = true;
    EXPECT_EQ(KVariant(2.5f).getInteger(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant(int32_t(-3)).toFloat(&ok), -3.0f);
    EXPECT_TRUE(ok);
    // Here the unsigned value counts as 4294967295, although getInteger gives -1 for the same
    // bits.
    EXPECT_EQ(KVariant(uint32_t(0xFFFFFFFF)).toDouble(&ok), 4294967295.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(KVariant("1", 1).toFloat(&ok), 0.0f);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant().toDouble(&ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant(int32_t(1)).getString(&ok), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant("a", 1).getBinary(&ok), nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant(int32_t(1)).getStringSize(&ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant("a", 1).getBinarySize(&ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(KVariant().getInteger(&ok), 0);
    EXPECT_FALSE(ok);
}

TEST(KVariantTest, ToIntForArithmetic)
{
    struct Row {
        const char* name;
        KVariant value;
        int32_t expected;
        bool ok;
    };
    // toInt accepts floats, which getInteger refuses. Floats out of range are clamped, 3e9 to
    // 2147483647, and ok is still true, so the caller is not told. NaN has no nearest integer and
    // gives 0 with ok false.
    const Row rows[] = {
        {"signed", KVariant(int32_t(-7)), -7, true},
        {"unsigned", KVariant(uint32_t(7)), 7, true},
        {"float cut toward zero", KVariant(2.9f), 2, true},
        {"negative float cut toward zero", KVariant(-2.9f), -2, true},
        {"float above the range", KVariant(3e9f), std::numeric_limits<int32_t>::max(), true},
        {"float below the range", KVariant(-3e9f), std::numeric_limits<int32_t>::min(), true},
        {"NaN", KVariant(std::nanf("")), 0, false},
        {"text", KVariant("12", 2), 0, false},
        {"empty", KVariant(), 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set to the opposite of the expected flag, so a call that does not write it is caught.
        bool ok = !row.ok;
        EXPECT_EQ(row.value.toInt(&ok), row.expected);
        EXPECT_EQ(ok, row.ok);
    }
}

TEST(KVariantTest, CopiesAreDeep)
{
    KVariant original("first", 5);
    KVariant copy(original);
    ASSERT_NE(copy.getString(), original.getString());
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(original.setString("second", 6), kStored);
    EXPECT_STREQ(copy.getString(), "first");

    KVariant assigned(int32_t(1));
    assigned = block("bytes");
    KVariant source = block("other");
    assigned = source;
    ASSERT_NE(assigned.getBinary(), source.getBinary());
    EXPECT_TRUE(assigned == source);
    // Shared storage would be gone after this, so the next check shows that the assigned copy owns
    // its bytes.
    source.clear();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(assigned.getBinary()), 5), "other");

    assigned = KVariant();
    EXPECT_EQ(assigned.getType(), KVariant::TypeEmpty);
}

// An assignment that released the old storage before copying would destroy its own source. The
// unchanged address shows that the text is not even reallocated.
TEST(KVariantTest, SelfAssignmentChangesNothing)
{
    KVariant text("keep", 4);
    const char* storage = text.getString();
    KVariant& alias = text;
    text = alias;
    EXPECT_EQ(text.getString(), storage);
    EXPECT_STREQ(text.getString(), "keep");
}

TEST(KVariantTest, FailedSetterLeavesNoOldValue)
{
    KVariant value("old", 3);
    EXPECT_EQ(value.setBinary(nullptr, 3), kBadArgument);
    EXPECT_EQ(value.getType(), KVariant::TypeEmpty);
    EXPECT_EQ(value.getString(), nullptr);
}

} // namespace
