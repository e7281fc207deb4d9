// Parameter nodes: definition checks, the value table, range and step, texts, bits and merges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "MmsTestTree.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/ISetChecker.h"
#include "mms/ISetOrderListener.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterChangeScan.h"
#include "mms/ParameterDefinition.h"
#include "mms/ParameterInfo.h"
#include "mms/ParameterMerge.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterType.h"
#include "mms/ParameterValueAccess.h"
#include "mms/SetOrderNotifyWrapper.h"
#include "mms/TreeNavigator.h"
#include "mms/ValueImages.h"
#include "mms/WriteContext.h"
#include "os/os.h"

using namespace MMS;
using MmsTest::Attributes;
using MmsTest::Ids;
using MmsTest::TestTree;

namespace {

// Keeps the dirty slots in the order they are set. Import flags are answered with 0 and not kept,
// so a slot list compared in a test holds dirty flags alone.
class SlotRecorder : public IDirtyFlagHolder
{
public:
    int32_t setDirtyFlag(uint32_t slot) override
    {
        slots.push_back(slot);
        return 0;
    }
    int32_t setImportFlag(uint32_t) override { return 0; }
    int32_t setImportSearchFlag(uint32_t) override { return 0; }
    std::vector<uint32_t> slots;
};

// The attribute pointers are passed on as they are, so the values behind them must live until
// setUp has run.
ParameterDefinition definition(const char* name, uint32_t arraySize, uint32_t type, const Attributes& attributes = {})
{
    return ParameterDefinition{name,
                               arraySize,
                               type,
                               attributes.minimum,
                               attributes.maximum,
                               attributes.defaultValue,
                               attributes.step,
                               attributes.nominal,
                               0,
                               0,
                               1,
                               0};
}

// ---- the value table ----

struct TypeCase
{
    uint32_t type;
    uint32_t elementSize;
    KVariant written;
    // Differs from written where storing converts: the bit written as 5 reads 1, 7.9 reads 7 and
    // 70000 in an int16 reads 4464.
    KVariant read;
};

class ValueTable : public testing::TestWithParam<TypeCase>
{
};

TEST_P(ValueTable, StoresAndReadsEachType)
{
    const TypeCase& row = GetParam();
    TestTree tree("Root");
    const KVariant maximum(uint32_t{8});
    Attributes attributes;
    if (row.type == kTypeString)
        attributes.maximum = &maximum;
    // Two elements are added and element 1 is written, so a wrong element offset would show. For
    // texts the maximum sets the element size, 8 bytes here.
    ASSERT_EQ(tree.addParameter({}, "Value", 2, row.type, attributes), kResultOk);
    tree.prepare();
    EXPECT_EQ(tree.root().parameterAt(0)->elementSize(), row.elementSize);
    EXPECT_EQ(tree.data().size(), row.type == kTypeBit ? 1u : 2 * row.elementSize);
    // The image starts at zero and no row stores zero, so the first write has to report a change.
    // The repeated write below compares the converted value: 5 into a bit that holds 1 is no
    // change.
    ASSERT_EQ(tree.set({0}, {1}, row.written), kStatusChanged);
    KVariant value;
    ASSERT_EQ(tree.get({0}, {1}, &value), kResultOk);
    EXPECT_EQ(value.getType(), row.read.getType());
    EXPECT_TRUE(value == row.read);
    EXPECT_EQ(tree.set({0}, {1}, row.written), kResultOk);  // the same value again changes nothing
}

// The lowest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int. In the
// last row the parameter has no bounds, and 70000 keeps its low 16 bits, 70000 - 65536 = 4464,
// without an adjusted status.
INSTANTIATE_TEST_SUITE_P(
    Types, ValueTable,
    testing::Values(TypeCase{kTypeInt8, 1, KVariant(int32_t{-128}), KVariant(int32_t{-128})},
                    TypeCase{kTypeInt16, 2, KVariant(int32_t{-32768}), KVariant(int32_t{-32768})},
                    TypeCase{kTypeInt32, 4, KVariant(int32_t{-2147483647 - 1}), KVariant(int32_t{-2147483647 - 1})},
                    TypeCase{kTypeBit, 0, KVariant(uint32_t{5}), KVariant(uint32_t{1})},
                    TypeCase{kTypeUInt8, 1, KVariant(uint32_t{255}), KVariant(uint32_t{255})},
                    TypeCase{kTypeUInt16, 2, KVariant(uint32_t{65535}), KVariant(uint32_t{65535})},
                    TypeCase{kTypeUInt32, 4, KVariant(uint32_t{0xFFFFFFFFu}), KVariant(uint32_t{0xFFFFFFFFu})},
                    TypeCase{kTypeFloat, 4, KVariant(-3.5f), KVariant(-3.5f)},
                    TypeCase{kTypeString, 8, KVariant("abc", 8), KVariant("abc", 8)},
                    TypeCase{kTypeUInt8, 1, KVariant(7.9f), KVariant(uint32_t{7})},
                    TypeCase{kTypeInt16, 2, KVariant(int32_t{70000}), KVariant(int32_t{70000 - 65536})}));

// A number takes no text, a text takes no number, and a float takes neither an invalid variant nor
// a NaN. Comparing the whole data image at the end shows that a refused write leaves no partial
// bytes.
TEST(ParameterNode, WrongKindsAreRefusedAndWriteNothing)
{
    TestTree tree("Root");
    const KVariant maximum(uint32_t{4});
    Attributes text;
    text.maximum = &maximum;
    ASSERT_EQ(tree.addParameter({}, "Number", 1, kTypeInt32), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Text", 1, kTypeString, text), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Gain", 1, kTypeFloat), kResultOk);
    tree.prepare();
    EXPECT_EQ(tree.set({0}, {0}, KVariant("12", 4)), kResultBadArgument);
    EXPECT_EQ(tree.set({1}, {0}, KVariant(int32_t{12})), kResultBadArgument);
    EXPECT_EQ(tree.set({2}, {0}, KVariant()), kResultBadArgument);
    EXPECT_EQ(tree.set({2}, {0}, KVariant(std::nanf(""))), kResultBadArgument);
    EXPECT_EQ(tree.data(), std::vector<uint8_t>(tree.data().size(), 0));
}

// ---- definition checks ----

TEST(ParameterDefinitionChecks, BadAttributesAreDroppedSilently)
{
    struct Row
    {
        const char* what;
        uint32_t type;
        KVariant minimum, maximum, defaultValue, step;
        uint8_t kept;
    };
    using A = ParameterAttributeCheck;
    const KVariant none;
    // A later attribute is measured against those kept before it. With minimum 10 and maximum 5
    // the maximum goes; the default 3 is then below the minimum and goes too, which leaves
    // kMinimum. A negative step is dropped for a float but kept for an int8, as -2 shows.
    const std::vector<Row> rows = {
        {"int16 maximum 32767", kTypeInt16, none, KVariant(int32_t{32767}), none, none, A::kMaximum},
        {"int16 maximum 32768", kTypeInt16, none, KVariant(int32_t{32768}), none, none, 0},
        {"minimum above maximum", kTypeInt8, KVariant(int32_t{10}), KVariant(int32_t{5}), KVariant(int32_t{3}), none,
         A::kMinimum},
        {"default above the kept maximum", kTypeInt8, none, KVariant(int32_t{5}), KVariant(int32_t{6}), none,
         A::kMaximum},
        {"step 0", kTypeInt8, none, none, none, KVariant(int32_t{0}), 0},
        {"float step -0.5", kTypeFloat, none, none, none, KVariant(-0.5f), 0},
        {"int8 step -2", kTypeInt8, none, none, none, KVariant(int32_t{-2}), A::kStep},
        {"uint8 step 300", kTypeUInt8, none, none, none, KVariant(uint32_t{300}), 0},
        {"bit step", kTypeBit, none, none, none, KVariant(uint32_t{1}), 0},
        {"uint8 maximum -1", kTypeUInt8, none, KVariant(int32_t{-1}), none, none, 0},
        {"float bounds", kTypeFloat, KVariant(-1.5f), KVariant(2.5f), KVariant(0.5f), KVariant(0.25f),
         A::kMinimum | A::kMaximum | A::kDefault | A::kStep},
        {"int8 text default", kTypeInt8, none, none, KVariant("1", 2), none, 0},
    };
    for (const Row& row : rows) {
        const auto optional = [](const KVariant& value) { return value.isValid() ? &value : nullptr; };
        Attributes attributes;
        attributes.minimum = optional(row.minimum);
        attributes.maximum = optional(row.maximum);
        attributes.defaultValue = optional(row.defaultValue);
        attributes.step = optional(row.step);
        // A fresh node for each row, so no flag of an earlier row can remain. setUp succeeds
        // throughout: a bad attribute costs the attribute and not the parameter.
        ParameterNode node;
        ASSERT_EQ(node.setUp(definition("P", 1, row.type, attributes)), kResultOk) << row.what;
        EXPECT_EQ(node.attributeFlags(), row.kept) << row.what;
    }
}

TEST(ParameterDefinitionChecks, NamesSizesAndTypesAreChecked)
{
    // Both sides of each limit are tried: names of 1 to 23 characters and array sizes from 1 to
    // 65535 pass, one step beyond fails. The same node is used again after a refusal, so a failed
    // setUp does not bar a later one.
    ParameterNode node;
    EXPECT_EQ(node.setUp(definition("", 1, kTypeInt8)), kResultInternal);
    EXPECT_EQ(node.setUp(definition("ABCDEFGHIJKLMNOPQRSTUVWX", 1, kTypeInt8)), kResultInternal);  // 24 characters
    EXPECT_EQ(node.setUp(definition("ABCDEFGHIJKLMNOPQRSTUVW", 1, kTypeInt8)), kResultOk);         // 23 characters
    EXPECT_EQ(node.setUp(definition("P", 0, kTypeInt8)), kResultInternal);
    EXPECT_EQ(node.setUp(definition("P", 65536, kTypeInt8)), kResultInternal);
    EXPECT_EQ(node.setUp(definition("P", 65535, kTypeInt8)), kResultOk);
    EXPECT_EQ(node.setUp(definition("P", 1, 0x103)), kResultInternal);
}

class ReportedDefinitions : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(osInitialize(), OS_OK); }
    static void TearDownTestSuite() { EXPECT_EQ(osFinalize(), OS_OK); }
};

TEST_F(ReportedDefinitions, TextLongerThanAValueHoldsIsRefusedAndLogged)
{
    DBGC::ConsoleCapture console;
    ASSERT_TRUE(console.isActive());
    const KVariant fits(uint32_t{1023});
    const KVariant tooLong(uint32_t{1024});
    Attributes attributes;
    attributes.maximum = &fits;
    ParameterNode node;
    EXPECT_EQ(node.setUp(definition("Name", 1, kTypeString, attributes)), kResultOk);
    EXPECT_EQ(console.text().find("[E]"), std::string::npos);
    attributes.maximum = &tooLong;
    EXPECT_EQ(node.setUp(definition("Name", 1, kTypeString, attributes)), kResultInternal);
    EXPECT_NE(console.text().find("[E] ParameterNode::setUp"), std::string::npos);
}

// ---- range and step ----

class StepGrid : public testing::Test
{
protected:
    // An int16 from 0 to 100 with default 0 and step 10, so the grid is 0, 10, 20 up to 100.
    // prepare comes last because it lays out the nodes added before it.
    void SetUp() override
    {
        Attributes attributes;
        attributes.minimum = &minimum;
        attributes.maximum = &maximum;
        attributes.defaultValue = &defaultValue;
        attributes.step = &step;
        ASSERT_EQ(tree.addParameter({}, "Level", 1, kTypeInt16, attributes), kResultOk);
        tree.prepare();
    }

    int32_t stored()
    {
        KVariant value;
        EXPECT_EQ(tree.get({0}, {0}, &value), kResultOk);
        return value.getInteger();
    }

    const KVariant minimum{int32_t{0}};
    const KVariant maximum{int32_t{100}};
    const KVariant defaultValue{int32_t{0}};
    const KVariant step{int32_t{10}};
    TestTree tree{"Root"};
};

TEST_F(StepGrid, WritesMoveOntoTheGridOrTheBounds)
{
    struct Row
    {
        int32_t written;
        // Bit flags for refusing instead of adjusting: in the rows below 1 refuses values over the
        // maximum, 2 values under the minimum and 4 values off the grid.
        uint8_t rangeMode;
        int32_t result;
        int32_t stored;
    };
    // The rows share one parameter, so their order counts: each starts from the value the row
    // before it left. 37 moves down to 30 and reports changed and adjusted; 120 is cut to 100, but
    // 100 is already stored, so adjusted stands alone. A refused write leaves the stored value as
    // it was.
    const std::vector<Row> rows = {
        {37, 0, kStatusChanged | kStatusAdjusted, 30},
        {30, 0, kResultOk, 30},
        {100, 0, kStatusChanged, 100},
        {120, 0, kStatusAdjusted, 100},
        {120, 1, kResultRefused, 100},
        {-5, 0, kStatusChanged | kStatusAdjusted, 0},
        {-5, 2, kResultRefused, 0},
        {59, 4, kResultRefused, 0},
        {50, 4, kStatusChanged, 50},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tree.set({0}, {0}, KVariant(row.written), row.rangeMode), row.result) << row.written;
        EXPECT_EQ(stored(), row.stored) << row.written;
    }
}

TEST_F(StepGrid, CheckValueAnswersWithoutChangingTheValue)
{
    const Ids ids = {0};
    const Ids indexes = {0};
    NodeLocation location;
    ASSERT_EQ(TreeNavigator::find(tree.root(), {ids.data(), nullptr, 1}, &location), kResultOk);
    KVariant value(int32_t{37});
    // The answer is the range status a write would give, without the changed part, and the
    // caller's variant still holds 37 afterwards. Mode 4 turns the same value into a refusal.
    EXPECT_EQ(ParameterValueAccess::checkValue(*location.parameter, {ids.data(), indexes.data(), 1}, 0, &value, 0),
              kStatusAdjusted);
    EXPECT_EQ(value.getInteger(), 37);
    EXPECT_EQ(ParameterValueAccess::checkValue(*location.parameter, {ids.data(), indexes.data(), 1}, 0, &value, 4),
              kResultRefused);
    EXPECT_EQ(ParameterValueAccess::checkValue(*location.parameter, {ids.data(), indexes.data(), 2}, 0, &value, 0),
              kResultNoPath);
}

TEST(StepGridEdges, UnsignedValuesBelowTheReferenceStayInRange)
{
    // Reference 5, step 10: the grid point under 3 would be -5; an unsigned value must not wrap.
    TestTree tree("Root");
    // No default is given, so the nominal value 5 is the reference of the grid: 5, 15, 25 and so
    // on. 17 is one whole step above it and becomes 15.
    const KVariant nominal(uint32_t{5});
    const KVariant step(uint32_t{10});
    Attributes attributes;
    attributes.nominal = &nominal;
    attributes.step = &step;
    ASSERT_EQ(tree.addParameter({}, "Count", 1, kTypeUInt32, attributes), kResultOk);
    tree.prepare();
    ASSERT_EQ(tree.set({0}, {0}, KVariant(uint32_t{17})), kStatusChanged | kStatusAdjusted);
    KVariant value;
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_EQ(value.getInteger(), 15);
    // Below the reference the value ends at 0, the lower end of the type, although 0 is not a grid
    // point.
    ASSERT_EQ(tree.set({0}, {0}, KVariant(uint32_t{3})), kStatusChanged | kStatusAdjusted);
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_EQ(value.getInteger(), 0);
}

TEST(StepGridEdges, FloatGridHoldsFarBeyondTheIntegerRange)
{
    TestTree tree("Root");
    const KVariant defaultValue(0.0f);
    const KVariant step(0.5f);
    Attributes attributes;
    attributes.defaultValue = &defaultValue;
    attributes.step = &step;
    ASSERT_EQ(tree.addParameter({}, "Gain", 1, kTypeFloat, attributes), kResultOk);
    tree.prepare();
    KVariant value;
    // 1.25 / 0.5 is 2.5 and goes down to 2 steps, giving 1.0.
    ASSERT_EQ(tree.set({0}, {0}, KVariant(1.25f)), kStatusChanged | kStatusAdjusted);
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_FLOAT_EQ(value.toFloat(), 1.0f);
    // The move is toward lower values and not toward zero: -1.25 / 0.5 is -2.5, which becomes -3
    // steps and -1.5.
    ASSERT_EQ(tree.set({0}, {0}, KVariant(-1.25f)), kStatusChanged | kStatusAdjusted);
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_FLOAT_EQ(value.toFloat(), -1.5f);
    // x / step is about 6e37 here: no conversion to a 32-bit integer may take place.
    ASSERT_FALSE(isFailure(tree.set({0}, {0}, KVariant(3.0e37f))));
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_TRUE(std::isfinite(value.toFloat()));
    // At this size neighbouring floats lie far more than one step apart, so the value comes back
    // as it went in, within float rounding.
    EXPECT_FLOAT_EQ(value.toFloat(), 3.0e37f);
}

TEST(StepGridEdges, FloatRoundingNearAGridPointIsNoMove)
{
    TestTree tree("Root");
    const KVariant defaultValue(0.0f);
    const KVariant step(0.1f);
    Attributes attributes;
    attributes.defaultValue = &defaultValue;
    attributes.step = &step;
    ASSERT_EQ(tree.addParameter({}, "Gain", 1, kTypeFloat, attributes), kResultOk);
    tree.prepare();
    // 0.3 and 0.1 have no exact float form, so the quotient may miss 3 by a tiny amount. Such a
    // miss must not count as off the grid: the status has no adjusted part.
    EXPECT_EQ(tree.set({0}, {0}, KVariant(0.3f)), kStatusChanged);
    EXPECT_EQ(tree.set({0}, {0}, KVariant(0.35f)), kStatusAdjusted);  // down onto 0.3, which is stored
    // 0.58 is 5.8 steps and goes down to 5. The result is compared with a tolerance because 5
    // times the float 0.1 need not equal 0.5 to the last bit.
    EXPECT_EQ(tree.set({0}, {0}, KVariant(0.58f)), kStatusChanged | kStatusAdjusted);
    KVariant value;
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_NEAR(value.toFloat(), 0.5f, 1e-6f);
}

TEST(RangeCheck, UnsignedValuesAboveTheSignedRangeClampOrRefuse)
{
    TestTree tree("Root");
    ASSERT_EQ(tree.addParameter({}, "Signed", 1, kTypeInt32), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Unsigned", 1, kTypeUInt16), kResultOk);
    tree.prepare();
    // Without bounds of its own the parameter is held to its type's range. 0x80000000 is
    // 2147483648, one above the int32 maximum; the same bits read as int32 are negative and would
    // pass as in range.
    EXPECT_EQ(tree.set({0}, {0}, KVariant(uint32_t{0x80000000u})), kStatusChanged | kStatusAdjusted);
    KVariant value;
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_EQ(value.getInteger(), 2147483647);
    EXPECT_EQ(tree.set({0}, {0}, KVariant(uint32_t{0x80000001u}), 1), kResultRefused);
    EXPECT_EQ(tree.set({1}, {0}, KVariant(int32_t{-4})), kStatusAdjusted);  // becomes 0, which is stored already
    EXPECT_EQ(tree.set({1}, {0}, KVariant(int32_t{-4}), 2), kResultRefused);
}

// ---- reads ----

TEST(ParameterReads, StoredValuesOutsideTheRangeReadAsDefaultOrNominal)
{
    TestTree tree("Root");
    const KVariant minimum(int32_t{0});
    const KVariant maximum(int32_t{10});
    const KVariant defaultValue(int32_t{5});
    const KVariant nominal(int32_t{7});
    Attributes withDefault{&minimum, &maximum, &defaultValue, nullptr, &nominal};
    Attributes withNominal{&minimum, &maximum, nullptr, nullptr, &nominal};
    Attributes boundsOnly{&minimum, &maximum, nullptr, nullptr, nullptr};
    ASSERT_EQ(tree.addParameter({}, "A", 1, kTypeInt8, withDefault), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "B", 1, kTypeInt8, withNominal), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "C", 1, kTypeInt8, boundsOnly), kResultOk);
    tree.prepare();
    // Writing the bytes directly passes by the range check that set would apply, so each one-byte
    // element holds 50 although the maximum is 10.
    tree.data() = {50, 50, 50};  // written by an older definition
    // The read picks a replacement: the default 5 if there is one, even with a nominal present,
    // else the nominal 7, else, with bounds alone, the maximum 10.
    const std::vector<int32_t> expected = {5, 7, 10};
    for (uint32_t id = 0; id < 3; ++id) {
        KVariant value;
        ASSERT_EQ(tree.get({id}, {0}, &value), kResultOk);
        EXPECT_EQ(value.getInteger(), expected[id]) << id;
    }
}

TEST(ParameterReads, RunsPastTheArrayGiveSignedZeros)
{
    TestTree tree("Root");
    ASSERT_EQ(tree.addParameter({}, "Values", 4, kTypeUInt8), kResultOk);
    tree.prepare();
    tree.data() = {10, 11, 12, 13};
    // Status slot 0 belongs to the root, so elements 0 to 3 have slots 1 to 4, and element i holds
    // i + 1 here.
    tree.status() = {0, 1, 2, 3, 4};
    const ParameterNode& parameter = *tree.root().parameterAt(0);
    KVariantArray values(KVariant::TypeInt32, 4, 4);
    uint8_t status[4] = {9, 9, 9, 9};
    uint32_t position = 0;
    // 2 and 5 are the first and last index, both included. Elements 2 and 3 give 12 and 13 with
    // status 3 and 4; indexes 4 and 5 lie past the array and give zeros, yet they still advance
    // position, which ends at 4.
    ASSERT_EQ(ParameterValueAccess::getValues(parameter, 2, 5, {0, 0, 0, 0}, tree.images(), &values, &position, status,
                                              nullptr),
              kResultOk);
    EXPECT_EQ(position, 4u);
    const int32_t expected[4] = {12, 13, 0, 0};
    const uint8_t expectedStatus[4] = {3, 4, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) {
        KVariant value;
        ASSERT_EQ(values.getAt(&value, i), KVariant::kStored);
        EXPECT_EQ(value.getInteger(), expected[i]);
        EXPECT_EQ(status[i], expectedStatus[i]);
    }
}

// ---- texts ----

TEST(TextParameters, FillTheirMaximumWithoutTerminator)
{
    TestTree tree("Root");
    ASSERT_EQ(tree.addText({}, "Name", 8, "Ch"), kResultOk);
    tree.prepare();
    // All 8 bytes carry characters, so the image has no room for a terminator; the read has to
    // supply one, which the string comparison below depends on.
    EXPECT_EQ(tree.set({0}, {0}, KVariant("abcdefgh", 16)), kStatusChanged);
    EXPECT_EQ(std::string(tree.data().begin(), tree.data().end()), "abcdefgh");
    KVariant value;
    ASSERT_EQ(tree.get({0}, {0}, &value), kResultOk);
    EXPECT_STREQ(value.getString(), "abcdefgh");
    // Nine characters are refused whole and not cut to eight.
    EXPECT_EQ(tree.set({0}, {0}, KVariant("abcdefghi", 16)), kResultBadArgument);
    // A shorter text clears the rest of the element, so none of the old characters c to h remain.
    EXPECT_EQ(tree.set({0}, {0}, KVariant("ab", 16)), kStatusChanged);
    EXPECT_EQ(tree.data(), (std::vector<uint8_t>{'a', 'b', 0, 0, 0, 0, 0, 0}));

    const ParameterNode& name = *tree.root().parameterAt(0);
    KVariant text;
    ASSERT_EQ(name.getDefault(&text, &tree.strings()), kResultOk);
    EXPECT_STREQ(text.getString(), "Ch");
    EXPECT_EQ(name.getDefault(&text, nullptr), kResultInternal);
    // Texts have no minimum, step or unit, so the answer is a bad argument; a number whose
    // attribute is just not set answers kResultAbsent in the next test. The maximum is the text
    // length, given as an unsigned number.
    EXPECT_EQ(name.getMinimum(&text), kResultBadArgument);
    EXPECT_EQ(name.getStep(&text), kResultBadArgument);
    uint32_t unitLength = 0;
    EXPECT_EQ(name.getUnitLength(&unitLength), kResultBadArgument);
    ASSERT_EQ(name.getMaximum(&text), kResultOk);
    EXPECT_EQ(text.getType(), uint32_t{KVariant::TypeUInt32});
    EXPECT_EQ(text.getInteger(), 8);
    ASSERT_EQ(ParameterValueAccess::setDefaults(name, {0, 0, 0, 0}, tree.images(), nullptr, 3), kStatusChanged);
    EXPECT_EQ(tree.data(), (std::vector<uint8_t>{'C', 'h', 0, 0, 0, 0, 0, 0}));
}

// ---- attributes ----

TEST(ParameterAttributes, AnswersFollowTheType)
{
    MMS::SharedMemWrapper memory;
    MMS::StringMemoryFactory pool;
    ASSERT_EQ(pool.create(&memory, 16), kResultOk);
    uint32_t unitOffset = 0;
    uint32_t unitLength = 0;
    // The unit text goes to the pool, and the definition carries its offset and length. The length
    // counts the terminator: 3 for "dB", as the info shows further down.
    ASSERT_EQ(pool.store(&unitOffset, &unitLength, "dB", 24, false), kResultOk);
    const KVariant minimum(int32_t{-10});
    const KVariant maximum(int32_t{10});
    ParameterDefinition levelDefinition = definition("Level", 1, kTypeInt16, {&minimum, &maximum, nullptr, nullptr, nullptr});
    levelDefinition.unitOffset = unitOffset;
    levelDefinition.unitLength = unitLength;
    levelDefinition.scaling = 100;
    levelDefinition.kind = 3;
    ParameterNode level;
    ASSERT_EQ(level.setUp(levelDefinition), kResultOk);

    KVariant value;
    ASSERT_EQ(level.getMinimum(&value), kResultOk);
    EXPECT_EQ(value.getType(), uint32_t{KVariant::TypeInt32});
    EXPECT_EQ(value.getInteger(), -10);
    // Level was set up without default and step; both are valid questions for a number, hence
    // absent and not a bad argument.
    EXPECT_EQ(level.getDefault(&value, &pool), kResultAbsent);
    EXPECT_EQ(level.getStep(&value), kResultAbsent);
    EXPECT_EQ(level.getMinimum(nullptr), kResultBadArgument);
    char unit[8] = "xxxxxxx";
    ASSERT_EQ(level.getUnit(unit, sizeof(unit), &pool), kResultOk);
    EXPECT_STREQ(unit, "dB");
    EXPECT_EQ(level.getUnit(unit, sizeof(unit), nullptr), kResultAbsent);

    ParameterInfo info;
    ASSERT_EQ(level.getParameterInfo(&info, &pool), kResultOk);
    EXPECT_EQ(info.type, kTypeInt16);
    EXPECT_EQ(info.maximum.getInteger(), 10);
    // In the info record an attribute that is not set appears as an invalid variant, so isValid
    // has to be asked before the value is used.
    EXPECT_FALSE(info.defaultValue.isValid());
    EXPECT_EQ(info.unitLength, 3u);
    EXPECT_STREQ(info.unit, "dB");
    EXPECT_EQ(info.scaling, 100);
    EXPECT_EQ(info.kind, 3);

    ParameterNode plain;
    ASSERT_EQ(plain.setUp(definition("Plain", 1, kTypeUInt8)), kResultOk);
    // With no unit defined the call succeeds and writes nothing, not even an empty string; a
    // caller has to fill the buffer beforehand.
    char untouched[4] = "abc";
    EXPECT_EQ(plain.getUnit(untouched, sizeof(untouched), &pool), kResultOk);
    EXPECT_STREQ(untouched, "abc");
    pool.release(&memory);
}

// ---- writes: recorder, filter, notifier, runs, defaults ----

class Blocker : public ISetChecker
{
public:
    // Called with the status byte already stored for the element and the tag of the new writer. A
    // result other than 0 blocks the write; here that is the case when the stored byte is 9.
    int32_t check(uint8_t statusByte, uint8_t writerTag) override
    {
        seen.push_back({statusByte, writerTag});
        return statusByte == 9 ? 1 : 0;
    }
    std::vector<std::pair<uint8_t, uint8_t>> seen;
};

class Listener : public ISetOrderListener
{
public:
    void release() override {}
    int32_t notify(uint32_t elementNumber) override
    {
        numbers.push_back(elementNumber);
        return 0;
    }
    std::vector<uint32_t> numbers;
};

class ArrayWrites : public testing::Test
{
protected:
    // Status and dirty slots run 0 for the root, 1 and 2 for Before, 3 to 6 for Values; the
    // notifier counts elements without the root, so Values has 2 to 5 there. prepare leaves the
    // elements at 0 and not at the default -1, which the tests below build on.
    void SetUp() override
    {
        ASSERT_EQ(tree.addParameter({}, "Before", 2, kTypeUInt8), kResultOk);
        ASSERT_EQ(tree.addParameter({}, "Values", 4, kTypeInt16, {nullptr, nullptr, &defaultValue}), kResultOk);
        tree.prepare();
        ASSERT_EQ(notifier.setListener(&listener), kResultOk);
    }

    const ParameterNode& values() { return *tree.root().parameterAt(1); }
    // 5 is the writer's tag: it is stored as the status byte of a changed element and handed to
    // the checker.
    WriteContext context(ISetChecker* filter = nullptr) { return WriteContext{5, 0, filter, &recorder, &notifier}; }

    const KVariant defaultValue{int32_t{-1}};
    TestTree tree{"Root"};
    SlotRecorder recorder;
    Listener listener;
    SetOrderNotifyWrapper notifier;
};

TEST_F(ArrayWrites, ChangesAreRecordedNotifiedAndTagged)
{
    const Ids ids = {1};
    const Ids indexes = {2};
    KVariant previous;
    ASSERT_EQ(ParameterValueAccess::setValue(values(), {ids.data(), indexes.data(), 1}, 0, {0, 0, 0, 0},
                                             tree.images(), KVariant(int32_t{300}), context(), &previous),
              kStatusChanged);
    EXPECT_EQ(previous.getInteger(), 0);
    EXPECT_EQ(recorder.slots, std::vector<uint32_t>{1 + 2 + 2});  // root slot, Before x 2, element 2
    EXPECT_EQ(listener.numbers, std::vector<uint32_t>{2 + 2});      // Before's 2 elements first
    EXPECT_EQ(tree.status()[5], 5);
    EXPECT_EQ(ParameterValueAccess::setValue(values(), {ids.data(), indexes.data(), 1}, 0, {0, 0, 0, 0},
                                             tree.images(), KVariant(int32_t{300}), context(), nullptr),
              kResultOk);
    EXPECT_EQ(recorder.slots.size(), 1u);
    const Ids beyond = {4};
    EXPECT_EQ(ParameterValueAccess::setValue(values(), {ids.data(), beyond.data(), 1}, 0, {0, 0, 0, 0},
                                             tree.images(), KVariant(int32_t{1}), context(), nullptr),
              kResultBadArgument);
}

TEST_F(ArrayWrites, WriteFilterLeavesElementsAlone)
{
    Blocker blocker;
    tree.status()[3] = 9;  // element 0 of Values
    const Ids ids = {1};
    const Ids indexes = {0};
    // A write held back by the checker is no failure: it returns kResultOk without a changed
    // status and records no slot.
    EXPECT_EQ(ParameterValueAccess::setValue(values(), {ids.data(), indexes.data(), 1}, 0, {0, 0, 0, 0},
                                             tree.images(), KVariant(int32_t{8}), context(&blocker), nullptr),
              kResultOk);
    EXPECT_TRUE(recorder.slots.empty());
    EXPECT_EQ(blocker.seen, (std::vector<std::pair<uint8_t, uint8_t>>{{9, 5}}));
}

TEST_F(ArrayWrites, RunsSkipFailingElementsAndCountValues)
{
    KVariantArray input(KVariant::TypeInt32, 4, 3);
    input.setAt(0, KVariant(int32_t{1}));
    input.setAt(1, KVariant(int32_t{2}));
    input.setAt(2, KVariant(int32_t{3}));
    KVariantArray previous(KVariant::TypeInt32, 4, 3);
    uint32_t counter = 0;
    // 2 and 4 are the first and last index, both included. Elements 2 and 3 take 1 and 2; index 4
    // uses up the 3 and fails, but the result still reports the changes made before it.
    EXPECT_EQ(ParameterValueAccess::setValues(values(), 2, 4, {0, 0, 0, 0}, tree.images(), input, &counter, false,
                                              context(), &previous),
              kStatusChanged);
    EXPECT_EQ(counter, 3u);  // index 4 takes a value and fails alone
    KVariant value;
    ASSERT_EQ(tree.get({1}, {3}, &value), kResultOk);
    EXPECT_EQ(value.getInteger(), 2);

    counter = 0;
    // With the flag true a single input value serves the whole run: the 1 at position 0 fills
    // elements 0 to 3.
    EXPECT_EQ(ParameterValueAccess::setValues(values(), 0, 3, {0, 0, 0, 0}, tree.images(), input, &counter, true,
                                              context(), nullptr),
              kStatusChanged);
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(tree.get({1}, {i}, &value), kResultOk);
        EXPECT_EQ(value.getInteger(), 1);
    }
}

TEST_F(ArrayWrites, DefaultsAreWrittenWhereTheyDiffer)
{
    // Element 1 gets the default by hand first. setDefaults then has to write elements 0, 2 and 3,
    // slots 3, 5 and 6, and leave slot 4 out.
    ASSERT_EQ(tree.set({1}, {1}, KVariant(int32_t{-1})), kStatusChanged);
    recorder.slots.clear();
    EXPECT_EQ(ParameterValueAccess::setDefaults(values(), {0, 0, 0, 0}, tree.images(), &recorder, 6), kStatusChanged);
    EXPECT_EQ(recorder.slots, (std::vector<uint32_t>{3, 5, 6}));
    EXPECT_EQ(tree.status()[3], 6);
    EXPECT_EQ(ParameterValueAccess::setDefaults(values(), {0, 0, 0, 0}, tree.images(), &recorder, 6), kResultOk);
    EXPECT_EQ(ParameterValueAccess::setDefaults(*tree.root().parameterAt(0), {0, 0, 0, 0}, tree.images(), &recorder, 6),
              kResultAbsent);
}

// ---- change bits ----

TEST_F(ArrayWrites, ChangeBitsAreTestedScannedAndCleared)
{
    std::vector<uint8_t> bits(1, 0);
    const ChangeMap map{bits.data(), 1};
    // The change map puts slot 0 in the highest bit, so slot n is 0x80 >> n. Slots 4 and 6 give
    // 0x08 | 0x02 = 0x0A; one byte is enough for the 7 slots of this root.
    bits[0] = 0x80 >> 4 | 0x80 >> 6;  // elements 1 and 3 of Values (slots 4 and 6)
    EXPECT_TRUE(ParameterChangeScan::anyChanged(values(), {0, 0, 0, 0}, map));
    EXPECT_FALSE(ParameterChangeScan::anyChanged(*tree.root().parameterAt(0), {0, 0, 0, 0}, map));

    const Ids ids = {1};
    const Ids indexes = {3};
    uint8_t changed = 0;
    ASSERT_EQ(ParameterChangeScan::isChanged(values(), {ids.data(), indexes.data(), 1}, 0, {0, 0, 0, 0}, map, false,
                                             &changed),
              kResultOk);
    EXPECT_EQ(changed, 1);

    uint32_t found[kMaxAddressDepth] = {};
    ParameterChangeScan::Hit hit{found, kMaxAddressDepth, 0};
    // Without a start position the search begins at element 0 and finds element 1. Clearing is on,
    // so its bit goes, and kStatusChanged joins kStatusFound for that.
    ASSERT_EQ(ParameterChangeScan::nextChanged(values(), 0, nullptr, {0, 0, 0, 0}, map, true, &hit),
              kStatusFound | kStatusChanged);
    EXPECT_EQ(found[0], 1u);
    EXPECT_EQ(hit.depth, 1u);
    const uint32_t after = 1;
    // The search goes on behind element 1 and finds 3. Clearing is off, so kStatusFound stands
    // alone and the bit remains.
    ASSERT_EQ(ParameterChangeScan::nextChanged(values(), 0, &after, {0, 0, 0, 0}, map, false, &hit), kStatusFound);
    EXPECT_EQ(found[0], 3u);
    // No room for even one id: the search fails and must not clear the bit it could not report,
    // since isChanged still finds it below.
    ParameterChangeScan::Hit small{found, 0, 0};
    EXPECT_EQ(ParameterChangeScan::nextChanged(values(), 0, nullptr, {0, 0, 0, 0}, map, true, &small),
              kResultBadArgument);
    const uint32_t last = 3;
    EXPECT_EQ(ParameterChangeScan::nextChanged(values(), 0, &last, {0, 0, 0, 0}, map, true, &hit), kResultOk);
    ASSERT_EQ(ParameterChangeScan::isChanged(values(), {ids.data(), indexes.data(), 1}, 0, {0, 0, 0, 0}, map, true,
                                             &changed),
              kStatusChanged);
    EXPECT_EQ(bits[0], 0);
}

// ---- merges ----

class BitMerge : public testing::Test
{
protected:
    // Pad takes bit 0, so the three bits of On are bits 1 to 3 of the same byte and do not start
    // on a byte boundary. Slots are 0 for the root, 1 for Pad and 2 to 4 for On.
    void SetUp() override
    {
        for (TestTree* tree : {&local, &foreign}) {
            ASSERT_EQ(tree->addParameter({}, "Pad", 1, kTypeBit), kResultOk);
            ASSERT_EQ(tree->addParameter({}, "On", 3, kTypeBit), kResultOk);
            tree->prepare();
        }
    }

    // The result points into the foreign tree's records and data, so that tree must outlive it.
    // The value size counts from the parameter's own base to the end of the data.
    ParameterMerge::Foreign foreignSide(uint32_t parameter)
    {
        const ParameterNode& node = *foreign.root().parameterAt(parameter);
        return ParameterMerge::Foreign{foreign.records().data() + node.recordArea().base,
                                       foreign.data().data() + node.valueArea().base,
                                       uint32_t(foreign.data().size() - node.valueArea().base), node.bitBase()};
    }

    TestTree local{"Root"};
    TestTree foreign{"Root"};
};

TEST_F(BitMerge, ProtectedElementsKeepTheirValue)
{
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(foreign.set({1}, {i}, KVariant(uint32_t{1})), kStatusChanged);
    // Protection laid out like the value bytes: the bit of element 1 of "On" (bit 2 of byte 0).
    const uint8_t protection[1] = {0x04};
    SlotRecorder recorder;
    // Protection bits count from the lowest bit of a byte, unlike the change map. Elements 0 and 2
    // are taken over and recorded in slots 2 and 4; the protected one gets neither a slot nor the
    // tag 4.
    EXPECT_EQ(ParameterMerge::merge(*local.root().parameterAt(1), foreignSide(1), {0, 0, 0, 0}, local.images(),
                                    protection, &recorder, 4),
              kStatusChanged);
    const uint32_t expected[3] = {1, 0, 1};
    for (uint32_t i = 0; i < 3; ++i) {
        KVariant value;
        ASSERT_EQ(local.get({1}, {i}, &value), kResultOk);
        EXPECT_EQ(uint32_t(value.getInteger()), expected[i]) << i;
    }
    EXPECT_EQ(recorder.slots, (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(local.status()[2], 4);
    EXPECT_EQ(local.status()[3], 0);
}

TEST(ParameterMergeSizes, OlderElementSizesAreConvertedAndClamped)
{
    TestTree local("Root");
    TestTree foreign("Root");
    const KVariant maximum(uint32_t{1000});
    ASSERT_EQ(local.addParameter({}, "Delay", 3, kTypeUInt16, {nullptr, &maximum}), kResultOk);
    ASSERT_EQ(foreign.addParameter({}, "Delay", 2, kTypeUInt32), kResultOk);
    local.prepare();
    foreign.prepare();
    ASSERT_EQ(foreign.set({0}, {0}, KVariant(uint32_t{700})), kStatusChanged);
    ASSERT_EQ(foreign.set({0}, {1}, KVariant(uint32_t{70000})), kStatusChanged);
    const ParameterNode& node = *foreign.root().parameterAt(0);
    const ParameterMerge::Foreign side{foreign.records().data() + node.recordArea().base, foreign.data().data(),
                                       uint32_t(foreign.data().size()), 0};
    // The foreign elements are 4 bytes wide and the local ones 2, so values are converted. 700
    // fits; 70000 exceeds the maximum and becomes 1000, not 70000 - 65536 = 4464. Element 2 has no
    // foreign partner and stays 0.
    EXPECT_EQ(ParameterMerge::merge(*local.root().parameterAt(0), side, {0, 0, 0, 0}, local.images(), nullptr, nullptr,
                                    1),
              kStatusChanged);
    const uint32_t expected[3] = {700, 1000, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        KVariant value;
        ASSERT_EQ(local.get({0}, {i}, &value), kResultOk);
        EXPECT_EQ(uint32_t(value.getInteger()), expected[i]) << i;
    }
    // Foreign values that do not reach as far as the record says are refused.
    const ParameterMerge::Foreign short_{side.record, side.values, 4, 0};
    // The record tells of 2 elements of 4 bytes, 8 in all, but the side offers 4.
    EXPECT_EQ(ParameterMerge::merge(*local.root().parameterAt(0), short_, {0, 0, 0, 0}, local.images(), nullptr,
                                    nullptr, 1),
              kResultBadArgument);
}

TEST(ParameterMergeSizes, SameSizeCopiesFromTheFirstDifferingByte)
{
    TestTree local("Root");
    TestTree foreign("Root");
    for (TestTree* tree : {&local, &foreign}) {
        ASSERT_EQ(tree->addParameter({}, "Word", 2, kTypeInt32), kResultOk);
        tree->prepare();
    }
    ASSERT_EQ(foreign.set({0}, {1}, KVariant(int32_t{0x01020304})), kStatusChanged);
    ASSERT_EQ(local.set({0}, {0}, KVariant(int32_t{5})), kStatusChanged);
    std::vector<uint8_t> protection(8, 0);
    std::fill(protection.begin(), protection.begin() + 4, 0xFF);  // element 0 selected as protected
    const ParameterNode& node = *foreign.root().parameterAt(0);
    const ParameterMerge::Foreign side{foreign.records().data() + node.recordArea().base, foreign.data().data(), 8, 0};
    SlotRecorder recorder;
    EXPECT_EQ(ParameterMerge::merge(*local.root().parameterAt(0), side, {0, 0, 0, 0}, local.images(),
                                    protection.data(), &recorder, 2),
              kStatusChanged);
    KVariant value;
    ASSERT_EQ(local.get({0}, {0}, &value), kResultOk);
    EXPECT_EQ(value.getInteger(), 5);
    ASSERT_EQ(local.get({0}, {1}, &value), kResultOk);
    EXPECT_EQ(value.getInteger(), 0x01020304);
    // Slot 0 is the root and slot 1 the protected element 0, which leaves slot 2 for the copied
    // element 1.
    EXPECT_EQ(recorder.slots, std::vector<uint32_t>{2});

    TestTree text("Root");
    const KVariant maximum(uint32_t{4});
    // Texts of up to 4 characters make elements of 4 bytes, the same size as int32, so the value
    // class and not the size has to stop the copy.
    ASSERT_EQ(text.addParameter({}, "Word", 2, kTypeString, {nullptr, &maximum}), kResultOk);
    text.prepare();
    EXPECT_EQ(ParameterMerge::merge(*text.root().parameterAt(0), side, {0, 0, 0, 0}, text.images(), nullptr, nullptr,
                                    2),
              kResultOk);  // another value class: left alone
    EXPECT_EQ(text.data(), std::vector<uint8_t>(8, 0));
}

} // namespace
