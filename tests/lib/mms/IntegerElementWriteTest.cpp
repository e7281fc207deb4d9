// The integer store beside the general one: for every kind and bound it takes, the same result
// code, previous value, bytes and kept element as the range check, decode, write and keep.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MmsTestTree.h"
#include "klib/KVariant.h"
#include "mms/ElementCodec.h"
#include "mms/IntegerElementWrite.h"
#include "mms/KeptElement.h"
#include "mms/MmsResult.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterType.h"
#include "mms/ParameterValueAccess.h"
#include "mms/ValueImages.h"
#include "mms/ValueRangeCheck.h"

using namespace MMS;
using MmsTest::Attributes;
using MmsTest::TestTree;

namespace {

// One row drives both stores: the parameter to build, the bits its element holds beforehand, the
// value to write and how range violations are treated. Expected results are not listed, because
// the general store supplies them.
struct IntegerCase
{
    uint32_t type;
    KVariant minimum;  // empty: none
    KVariant maximum;
    KVariant defaultValue;
    uint8_t rangeMode;
    // Only the first elementSize() bytes are used. On a little-endian host these are the low ones,
    // so 0xF6 in a kTypeInt8 row is a stored -10.
    uint32_t storedBefore;  // the element's raw bits before the write
    KVariant written;
};

const KVariant kNone;

// Signed and unsigned literals get separate helpers because the kind of the variant is part of
// what is tested: a signed value may be written to an unsigned parameter and the other way round.
KVariant s(int32_t value)
{
    return KVariant(value);
}

KVariant u(uint32_t value)
{
    return KVariant(value);
}

// Element 1 of a two-element parameter "Value" holding the raw bits, bounds as given.
class IntegerTree
{
public:
    // An empty variant becomes a null attribute pointer, which is how a missing bound or default
    // reaches addParameter. The raw bits go in after prepare(), since prepare() sizes the data
    // image and fills it with zeros.
    explicit IntegerTree(const IntegerCase& row)
    {
        Attributes attributes;
        attributes.minimum = row.minimum.isValid() ? &row.minimum : nullptr;
        attributes.maximum = row.maximum.isValid() ? &row.maximum : nullptr;
        attributes.defaultValue = row.defaultValue.isValid() ? &row.defaultValue : nullptr;
        EXPECT_EQ(tree.addParameter({}, "Value", 2, row.type, attributes), kResultOk);
        tree.prepare();
        const uint32_t size = parameter().elementSize();
        // Element 1 starts one element size into the image, so a 16-bit parameter gets its bits at
        // bytes 2 and 3. Using element 1 rather than 0 also shows up a store that ignores the
        // element index.
        std::memcpy(tree.data().data() + size, &row.storedBefore, size);
    }

    const ParameterNode& parameter() { return *tree.root().parameterAt(0); }

    TestTree tree{"Root"};
};

class IntegerStore : public testing::TestWithParam<IntegerCase>
{
};

// Each path gets its own tree built from the same row, so both start from equal images and neither
// write can influence the other.
TEST_P(IntegerStore, GivesWhatTheGeneralStoreGives)
{
    const IntegerCase& row = GetParam();
    IntegerTree general(row);
    IntegerTree fast(row);
    const ValueImages generalImages = general.tree.images();
    const ValueImages fastImages = fast.tree.images();

    // The range check takes a pointer and may replace the value, so it works on a copy. The
    // integer store below must start from the untouched row.written.
    KVariant checked(row.written);
    const int32_t generalCheck = ValueRangeCheck::check(general.parameter(), &checked, row.rangeMode);
    KVariant generalPrevious;
    // The previous value has to be decoded before the write, which would otherwise overwrite it.
    ParameterValueAccess::decode(general.parameter(), generalImages, 0, 1, &generalPrevious);
    int32_t generalWrite = kResultOk;
    KeptElement generalKept;
    if (!isFailure(generalCheck)) {
        generalWrite = ElementCodec::write(general.parameter(), generalImages, 0, 1, checked);
        ElementCodec::keep(general.parameter(), generalImages, 0, 1, checked, &generalKept);
    }

    IntegerElementWrite integer;
    // The value goes in unchecked, and the later calls work on what take() has stored in the
    // object: first check(), then readPrevious(), and store() only if the check did not fail. A
    // refusal here would leave nothing to compare, hence the assertion.
    ASSERT_TRUE(integer.take(fast.parameter(), fastImages, 0, 1, row.written));
    const int32_t fastCheck = integer.check(row.rangeMode);
    KVariant fastPrevious;
    integer.readPrevious(&fastPrevious);
    int32_t fastWrite = kResultOk;
    KeptElement fastKept;
    if (!isFailure(fastCheck))
        fastWrite = integer.store(&fastKept);

    EXPECT_EQ(fastCheck, generalCheck);
    // The kind is compared as well as the value, so the same number handed back as signed by one
    // path and unsigned by the other counts as a difference.
    EXPECT_EQ(fastPrevious.getType(), generalPrevious.getType());
    EXPECT_TRUE(fastPrevious == generalPrevious);
    EXPECT_EQ(fastWrite, generalWrite);
    // The whole data image is compared, so a stray write into element 0 is noticed too.
    EXPECT_EQ(fast.tree.data(), general.tree.data());
    EXPECT_EQ(fastKept.at == nullptr, generalKept.at == nullptr);
    if (fastKept.at != nullptr && generalKept.at != nullptr) {
        // The two trees have separate buffers, so the kept addresses can only be compared as
        // offsets from the start of each image.
        EXPECT_EQ(fastKept.at - fastImages.data, generalKept.at - generalImages.data);
        EXPECT_EQ(fastKept.size, generalKept.size);
        // All of the bytes array is compared, not just the first size bytes, so the unused tail
        // must match as well.
        EXPECT_EQ(std::memcmp(fastKept.bytes, generalKept.bytes, sizeof(fastKept.bytes)), 0);
        EXPECT_EQ(fastKept.number, generalKept.number);
        EXPECT_EQ(fastKept.isSigned, generalKept.isSigned);
    }
}

constexpr uint8_t kAbove = ValueRangeCheck::kRefuseAbove;
constexpr uint8_t kBelow = ValueRangeCheck::kRefuseBelow;

// Some rows sit at the edge of a type. 0x80 is a stored -128, below the minimum of -10; 300 and
// 70000 do not fit 8 and 16 signed bits; 0xFFFFFFFF against a maximum of 0xFFFFFFF0 goes wrong if
// compared as signed. The lowest 32-bit number is spelled -2147483647 - 1 because 2147483648 does
// not fit an int.
INSTANTIATE_TEST_SUITE_P(
    KindsAndBounds, IntegerStore,
    testing::Values(
        // inside, on and beyond the bounds, clamped and refused; a stored value out of range
        IntegerCase{kTypeInt8, s(-10), s(10), s(3), 0, 0, s(5)},
        IntegerCase{kTypeInt8, s(-10), s(10), s(3), 0, 5, s(5)},
        IntegerCase{kTypeInt8, s(-10), s(10), s(3), 0, 50, s(20)},
        IntegerCase{kTypeInt8, s(-10), s(10), kNone, 0, 0xF6, s(-20)},
        IntegerCase{kTypeInt8, s(-10), s(10), s(3), kAbove, 0, s(20)},
        IntegerCase{kTypeInt8, s(-10), s(10), s(3), kBelow, 0, s(-20)},
        IntegerCase{kTypeInt8, s(-10), s(10), kNone, 0, 0x80, u(7)},
        IntegerCase{kTypeInt8, kNone, kNone, kNone, 0, 0, s(300)},
        IntegerCase{kTypeInt16, kNone, kNone, kNone, 0, 0, s(70000)},
        IntegerCase{kTypeInt16, kNone, s(100), kNone, 0, 0x7FFF, s(-32768)},
        IntegerCase{kTypeInt32, kNone, kNone, kNone, 0, 1, s(-2147483647 - 1)},
        IntegerCase{kTypeInt32, s(-5), s(5), s(0), kAbove | kBelow, 0, u(0x7FFFFFFFu)},
        IntegerCase{kTypeUInt8, kNone, u(200), kNone, 0, 255, u(300)},
        IntegerCase{kTypeUInt8, kNone, u(200), u(1), 0, 255, s(250)},
        IntegerCase{kTypeUInt8, kNone, kNone, kNone, 0, 0, u(300)},
        IntegerCase{kTypeUInt16, u(10), kNone, u(10), 0, 3, s(5)},
        IntegerCase{kTypeUInt16, u(10), kNone, u(10), kBelow, 3, s(5)},
        IntegerCase{kTypeUInt32, kNone, kNone, kNone, 0, 0, u(0xFFFFFFFFu)},
        IntegerCase{kTypeUInt32, kNone, u(0xFFFFFFF0u), kNone, 0, 0xFFFFFFFFu, u(0xFFFFFFFFu)},
        IntegerCase{kTypeUInt32, kNone, u(0xFFFFFFF0u), kNone, 0, 0, s(0x7FFFFFFF)}));

TEST(IntegerStore, LeavesOtherWritesToTheGeneralStore)
{
    TestTree tree("Root");
    const KVariant step(int32_t{2});
    const KVariant nominal(int32_t{0});
    Attributes stepped;
    stepped.step = &step;
    stepped.nominal = &nominal;
    ASSERT_EQ(tree.addParameter({}, "Signed", 1, kTypeInt16), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Unsigned", 1, kTypeUInt8), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Mute", 1, kTypeBit), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Stepped", 1, kTypeInt16, stepped), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Gain", 1, kTypeFloat), kResultOk);
    tree.prepare();
    const ValueImages images = tree.images();
    const ParameterNode& signedOne = *tree.root().parameterAt(0);
    const ParameterNode& unsignedOne = *tree.root().parameterAt(1);
    // One object serves all the calls, so a refused take() must not hinder the next one.
    IntegerElementWrite integer;
    EXPECT_TRUE(integer.take(signedOne, images, 0, 0, KVariant(int32_t{-1})));
    // 0x80000000 is one more than a signed 32-bit number can hold. The largest one that fits,
    // 0x7FFFFFFF, is taken in the table above.
    EXPECT_FALSE(integer.take(signedOne, images, 0, 0, KVariant(uint32_t{0x80000000u})));
    EXPECT_FALSE(integer.take(signedOne, images, 0, 0, KVariant(1.0f)));
    EXPECT_FALSE(integer.take(signedOne, images, 0, 1000, KVariant(int32_t{1})));  // beyond the data image
    EXPECT_FALSE(integer.take(unsignedOne, images, 0, 0, KVariant(int32_t{-1})));
    EXPECT_FALSE(integer.take(*tree.root().parameterAt(2), images, 0, 0, KVariant(uint32_t{1})));
    // Type and value would be accepted on a plain parameter, so it is the step and nominal value
    // that send this write to the general store.
    EXPECT_FALSE(integer.take(*tree.root().parameterAt(3), images, 0, 0, KVariant(int32_t{1})));
    EXPECT_FALSE(integer.take(*tree.root().parameterAt(4), images, 0, 0, KVariant(int32_t{1})));
}

} // namespace
