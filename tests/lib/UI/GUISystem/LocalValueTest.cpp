/*
 * Checks how LocalValue converts, steps and stores a value in its two ways of working: on its own
 * record when the model data pointer is null, and on a FakeModelData when one is given.
 * Conversions go through the expression passed in, or through linear arithmetic over the range
 * when that is null. The unbound tests read results back with currentValue(nullptr); the bound
 * ones look at the fake's value and its list of writes. FailingExpression shows that no
 * half-finished conversion gets through.
 */
#include "FakeModel.h"
#include "GuiTestSupport.h"

#include "UI/GUISystem/gui_LocalValue.h"

#include "expression/DefaultExpression.h"
#include "expression/ValueInfo.h"

using namespace UIWidgets;

namespace {
// The literal is unsigned, so the cast turns it into the negative code that the signed results are
// compared with.
const int32_t kFailed = static_cast<int32_t>(0x80000000);

// Fixes the variant's kind to signed 32-bit. Kinds matter to LocalValue's range check, so tests of
// unsigned, float or text values build their KVariant directly.
KVariant number(int32_t value)
{
    return KVariant(value);
}

// Refuses every conversion.
class FailingExpression : public Expression::IExpression {
public:
    // Differs from kFailed, so a test expecting kFailed also shows that the expression's own code
    // is not handed on.
    static constexpr int32_t kRefused = static_cast<int32_t>(0x80000003);

    int32_t normalize(KVariant&, const KVariant&, const Expression::ValueInfo&, uint32_t) const override
    {
        return kRefused;
    }
    int32_t stepValue(
        KVariant&, const KVariant&, const Expression::ValueInfo&, int32_t, uint32_t, uint32_t) const override
    {
        return kRefused;
    }
    int32_t getTextLength(uint32_t&, const KVariant&, const Expression::ValueInfo&, uint32_t) const override
    {
        return kRefused;
    }
    int32_t toText(
        char* buffer, uint32_t&, uint32_t, const KVariant&, const Expression::ValueInfo&, uint32_t) const override
    {
        // Leaves a character behind before refusing: a caller that used the buffer without
        // checking the result would show "?".
        buffer[0] = '?';
        return kRefused;
    }
    int32_t fromText(KVariant&, const char*, uint32_t, const Expression::ValueInfo&) const override { return kRefused; }
    int32_t toPosition(uint32_t& position, const KVariant&, const Expression::ValueInfo&) const override
    {
        // A plausible output next to a failure code. valuePosition must answer 0, so 99 would mean
        // that the code was ignored.
        position = 99;
        return kRefused;
    }
    int32_t fromPosition(KVariant&, uint32_t, const Expression::ValueInfo&) const override { return kRefused; }
    int32_t toIndex(uint32_t& index, uint32_t, const KVariant&, const Expression::ValueInfo&) const override
    {
        index = 99;
        return kRefused;
    }
    int32_t fromIndex(KVariant&, uint32_t, uint32_t, const Expression::ValueInfo&) const override { return kRefused; }
    int32_t toSegments(uint32_t*, uint32_t, const KVariant&) const override { return kRefused; }
    int32_t toColor(Expression::ColorBytes&, const KVariant&) const override { return kRefused; }
    int32_t getItemCount(uint32_t&, uint32_t*, uint32_t) const override { return kRefused; }
    int32_t getItemText(char*, uint32_t&, uint32_t, uint32_t, uint32_t) const override { return kRefused; }
    int32_t valueOfItem(KVariant&, uint32_t, const Expression::ValueInfo&) const override { return kRefused; }
    int32_t itemOfValue(uint32_t&, const KVariant&, const Expression::ValueInfo&) const override { return kRefused; }
    // This and the next method return counts, not result codes, so they answer 1; the refusal of a
    // step comes from stepValue.
    uint32_t getStepCount(const Expression::ValueInfo&, uint32_t) const override { return 1; }
    uint32_t getAccelerationFactor(const Expression::ValueInfo&, uint32_t, uint32_t) const override { return 1; }
};
} // namespace

// A new record holds 30 in a range of 30 to 330, so it sits at the start of the track: position 30
// and index 0.
TEST(LocalValue, AFreshRecord)
{
    LocalValue local;
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 30);
    EXPECT_EQ(local.valuePosition(nullptr, nullptr), 30u);
    // The linear index scales by count - 1, which is 0 for one entry and wraps for none, so both
    // counts need an answer of their own.
    for (uint32_t count : { 0u, 1u, 2u, 5u, 300u })
        EXPECT_EQ(local.valueIndex(nullptr, nullptr, count), 0u) << count;
    QString text;
    EXPECT_TRUE(local.valueText(text, nullptr, nullptr, 0).isNull());
    EXPECT_EQ(local.nominalIndex(nullptr, nullptr, 5), 0u);

    KVariant value;
    ValueInfo info;
    // Nominal and default are 0 although the range starts at 30: for a fresh record they are not
    // values inside the range.
    ASSERT_EQ(local.readValueInfo(value, info, nullptr), 0);
    EXPECT_EQ(info.minimum.getInteger(), 30);
    EXPECT_EQ(info.maximum.getInteger(), 330);
    EXPECT_EQ(info.nominal.getInteger(), 0);
    EXPECT_EQ(info.defaultValue.getInteger(), 0);
    EXPECT_EQ(info.step.getInteger(), 1);
    EXPECT_EQ(info.scaling, 1u);
    EXPECT_EQ(info.unitLength, 0u);
}

// The position is signed so that a row can lie below zero; value is what must be stored once the
// position is held to the track.
struct PositionRow {
    int32_t position;
    int32_t value;
};

// GoogleTest finds this overload by the argument's type and uses it to name the row in a failure,
// in place of a dump of bytes.
void PrintTo(const PositionRow& row, std::ostream* out)
{
    *out << "position " << row.position;
}

class UnboundPosition : public testing::TestWithParam<PositionRow> { };

// The fresh range equals the track, 30 to 330, so position and value are the same number and one
// column serves both checks.
TEST_P(UnboundPosition, SetsTheValueOnTheTrack)
{
    LocalValue local;
    ASSERT_EQ(local.setValueFromPosition(nullptr, nullptr, GetParam().position), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), GetParam().value);
    EXPECT_EQ(local.valuePosition(nullptr, nullptr), static_cast<uint32_t>(GetParam().value));
}

// Position 10 is held to 30 and 400 to 330. Read as unsigned, -5 would be huge and end at 330
// instead of 30.
INSTANTIATE_TEST_SUITE_P(Rows, UnboundPosition,
    testing::Values(PositionRow { 180, 180 }, PositionRow { 10, 30 }, PositionRow { 400, 330 }, PositionRow { -5, 30 },
        PositionRow { 30, 30 }, PositionRow { 330, 330 }));

// The range is 200 wide and the track 300. Value 0 is halfway: 30 + 100 / 200 x 300 = 180, and 100
// / 200 x (5 - 1) = index 2.
TEST(LocalValue, LinearConversionsOverAnotherRange)
{
    LocalValue local;
    ASSERT_EQ(local.setRange(number(-100), number(100)), 0);
    ASSERT_EQ(local.setValue(nullptr, number(0), 0), 0);
    EXPECT_EQ(local.valuePosition(nullptr, nullptr), 180u);
    EXPECT_EQ(local.valueIndex(nullptr, nullptr, 5), 2u);
    ASSERT_EQ(local.setValueFromIndex(nullptr, nullptr, 7, 5), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 100) << "index 7 of 5 is index 4";
    // -100 + 200 x 1 / (5 - 1) = -50.
    ASSERT_EQ(local.setValueFromIndex(nullptr, nullptr, 1, 5), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), -50);
    // A single entry spans no range, so the call fails and must leave the value at -50.
    EXPECT_EQ(local.setValueFromIndex(nullptr, nullptr, 0, 1), kFailed);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), -50);
    ASSERT_EQ(local.setValueFromPosition(nullptr, nullptr, 31), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), -99) << "0.6666 rounds up";
}

// The expected value is start + delta x step x multiplier, held to the range; the acceleration
// picks the multiplier.
struct StepRow {
    int32_t minimum, maximum, step, start, delta;
    uint32_t acceleration;
    int32_t expected;
};

void PrintTo(const StepRow& row, std::ostream* out)
{
    *out << row.minimum << ".." << row.maximum << " from " << row.start << " by " << row.delta << " at "
         << row.acceleration;
}

class UnboundStep : public testing::TestWithParam<StepRow> { };

// The range has to be set before the start value, which would otherwise be held to the fresh
// range: a start of 2 would become 30.
TEST_P(UnboundStep, MovesByTheAcceleratedStep)
{
    const StepRow& row = GetParam();
    LocalValue local;
    ASSERT_EQ(local.setRange(number(row.minimum), number(row.maximum)), 0);
    ASSERT_EQ(local.setValue(nullptr, number(row.start), 0), 0);
    ASSERT_EQ(local.stepValue(nullptr, nullptr, row.delta, row.acceleration, 2, 0), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), row.expected);
}

// Accelerations are held to 1 to 10: 0 steps like 1 and 25 like 10. The multiplier applies to the
// whole delta, so -2 at 10 moves 50 by -20 to 30.
INSTANTIATE_TEST_SUITE_P(Rows, UnboundStep,
    testing::Values(StepRow { 0, 100, 1, 50, 1, 1, 51 },
        // r = 100, x = truncate(100 - 90 x 0.998008623 + 0.5) = 10, m = 10.
        StepRow { 0, 100, 1, 50, 1, 10, 60 }, StepRow { 0, 100, 1, 50, -2, 10, 30 },
        StepRow { 0, 100, 1, 50, 1, 0, 51 }, StepRow { 0, 100, 1, 50, 1, 25, 60 },
        // A range of at most 10 steps by 1 at every acceleration.
        StepRow { 0, 5, 1, 2, 1, 1, 3 }, StepRow { 0, 5, 1, 2, 1, 10, 3 }, StepRow { 0, 5, 1, 2, -1, 7, 1 },
        // Held to the range.
        StepRow { 0, 100, 1, 95, 1, 10, 100 }, StepRow { 0, 100, 1, 3, -1, 10, 0 },
        // r = 1000, x = truncate(1000 - 990 x 0.516251755 + 0.5) = 489, m = 1000 / 489 = 2.
        StepRow { 0, 1000, 1, 0, 1, 2, 2 }));

// Narrowing the range moves the stored value at once: the fresh 30 becomes 10 without a call to
// setValue.
TEST(LocalValue, SetRangeHoldsTheValue)
{
    LocalValue local;
    ASSERT_EQ(local.setRange(number(0), number(10)), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 10);
    ASSERT_EQ(local.setValue(nullptr, number(-4), 0), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 0);

    // Unsigned and float values are compared in their own kind; a text is stored as it is.
    ASSERT_EQ(local.setValue(nullptr, KVariant(static_cast<uint32_t>(0xFFFFFFF0u)), 0), 0);
    // Read as signed, 0xFFFFFFF0 is -16 and would be held to 0; read as unsigned it is above the
    // maximum and gives 10.
    EXPECT_EQ(static_cast<uint32_t>(local.currentValue(nullptr).getInteger()), 10u);
    ASSERT_EQ(local.setValue(nullptr, KVariant(2.5f), 0), 0);
    EXPECT_FLOAT_EQ(local.currentValue(nullptr).toFloat(), 2.5f);
    ASSERT_EQ(local.setValue(nullptr, KVariant("text", 4), 0), 0);
    EXPECT_STREQ(local.currentValue(nullptr).getString(), "text");
}

// The linear formulas divide by maximum - minimum, here 0. Position and index fall back to the
// start, 30 and 0, and setting by position, index or step leaves 7.
TEST(LocalValue, AZeroWidthRangeDividesByNothing)
{
    LocalValue local;
    ASSERT_EQ(local.setRange(number(7), number(7)), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 7);
    EXPECT_EQ(local.valuePosition(nullptr, nullptr), 30u);
    EXPECT_EQ(local.valueIndex(nullptr, nullptr, 5), 0u);
    ASSERT_EQ(local.setValueFromPosition(nullptr, nullptr, 250), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 7);
    ASSERT_EQ(local.setValueFromIndex(nullptr, nullptr, 3, 5), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 7);
    ASSERT_EQ(local.stepValue(nullptr, nullptr, 3, 10, 2, 0), 0);
    EXPECT_EQ(local.currentValue(nullptr).getInteger(), 7);
}

// The first three calls lack model data, the last an expression; that one must fail before it
// writes anything.
TEST(LocalValue, TextAndResetsNeedModelDataAndExpression)
{
    LocalValue local;
    const Expression::DefaultExpression expression(30, 330);
    EXPECT_EQ(local.setValueFromText(nullptr, &expression, QStringLiteral("100")), kFailed);
    EXPECT_EQ(local.resetToDefault(nullptr, &expression), kFailed);
    EXPECT_EQ(local.resetToNominal(nullptr, &expression), kFailed);
    FakeModelData data("/Mixing/Ch:0/Level:0", { 0, 0, 0 });
    EXPECT_EQ(local.setValueFromText(&data, nullptr, QStringLiteral("100")), kFailed);
    EXPECT_TRUE(data.writes.empty());
}

// Model data from -100 to 100 on a track from 30 to 330, so one unit is 1.5 positions. The default
// of -20 differs from the nominal 0 so that the two resets can be told apart.
class BoundLocalValue : public testing::Test {
protected:
    BoundLocalValue()
        : m_data("/Mixing/Ch:0/Fader:0/Level:0", { 1, 0, 0 })
        , m_expression(30, 330)
    {
        m_data.minimum = number(-100);
        m_data.maximum = number(100);
        m_data.step = number(1);
        m_data.defaultValue = number(-20);
        m_data.nominal = number(0);
        m_data.hasNominal = true;
    }

    FakeModelData m_data;
    Expression::DefaultExpression m_expression;
    LocalValue m_local;
};

// A step that would cross the nominal value stops on it from either side: 5 - 9 gives 0, not -4. A
// step that starts on it is free to leave.
TEST_F(BoundLocalValue, AStepStopsAtTheNominalValue)
{
    m_data.value = number(-2);
    ASSERT_EQ(m_local.stepValue(&m_data, &m_expression, 5, 1, 2, 0x40), 0);
    EXPECT_EQ(m_data.value.getInteger(), 0) << "-2 + 5 would pass the nominal 0";
    EXPECT_EQ(m_data.writes.back().second, 0x40u) << "the write flags reach the model";
    ASSERT_EQ(m_local.stepValue(&m_data, &m_expression, 5, 1, 2, 0), 0);
    EXPECT_EQ(m_data.value.getInteger(), 5) << "from the nominal the step goes on";
    ASSERT_EQ(m_local.stepValue(&m_data, &m_expression, -9, 1, 2, 0), 0);
    EXPECT_EQ(m_data.value.getInteger(), 0);

    m_data.hasNominal = false;
    m_data.value = number(-2);
    ASSERT_EQ(m_local.stepValue(&m_data, &m_expression, 5, 1, 2, 0), 0);
    EXPECT_EQ(m_data.value.getInteger(), 3);
}

TEST_F(BoundLocalValue, ConversionsGoThroughTheExpression)
{
    m_data.value = number(0);
    EXPECT_EQ(m_local.valuePosition(&m_data, &m_expression), 180u);
    // The nominal 0 is the middle of the range, so among the indexes 0, 1 and 2 it is 1.
    EXPECT_EQ(m_local.nominalIndex(&m_data, &m_expression, 3), 1u);
    ASSERT_EQ(m_local.setValueFromPosition(&m_data, &m_expression, 330), 0);
    EXPECT_EQ(m_data.value.getInteger(), 100);
    ASSERT_EQ(m_local.setValueFromIndex(&m_data, &m_expression, 0, 3), 0);
    EXPECT_EQ(m_data.value.getInteger(), -100);
    ASSERT_EQ(m_local.setValueFromText(&m_data, &m_expression, QStringLiteral("42")), 0);
    EXPECT_EQ(m_data.value.getInteger(), 42);
    QString text;
    EXPECT_EQ(m_local.valueText(text, &m_data, &m_expression, 0x100), QStringLiteral("42"));
    EXPECT_EQ(text, QStringLiteral("42"));
    ASSERT_EQ(m_local.resetToDefault(&m_data, &m_expression), 0);
    EXPECT_EQ(m_data.value.getInteger(), -20);
    ASSERT_EQ(m_local.resetToNominal(&m_data, &m_expression), 0);
    EXPECT_EQ(m_data.value.getInteger(), 0);
}

// 50 lies 150 of 200 above the minimum: 30 + 0.75 x 300 = 255.
TEST_F(BoundLocalValue, BoundWithoutExpressionConvertsLinearly)
{
    m_data.value = number(50);
    EXPECT_EQ(m_local.valuePosition(&m_data, nullptr), 255u);
    EXPECT_EQ(m_local.nominalIndex(&m_data, nullptr, 5), 2u);
    ASSERT_EQ(m_local.stepValue(&m_data, nullptr, 1, 1, 2, 0), 0);
    EXPECT_EQ(m_data.value.getInteger(), 51);
    // The flag decides, not the stored number: nominal is still 0, which would give index 2.
    m_data.hasNominal = false;
    EXPECT_EQ(m_local.nominalIndex(&m_data, nullptr, 5), 0u);
}

// Setters turn the refusal into kFailed and leave the model alone. Getters have no result code, so
// they answer 0 or a null text, not the 99 or "?" the expression left behind.
TEST_F(BoundLocalValue, ExpressionFailuresWriteNothing)
{
    const FailingExpression failing;
    m_data.value = number(0);
    EXPECT_EQ(m_local.setValueFromText(&m_data, &failing, QStringLiteral("12")), kFailed);
    EXPECT_EQ(m_local.setValueFromPosition(&m_data, &failing, 100), kFailed);
    EXPECT_EQ(m_local.setValueFromIndex(&m_data, &failing, 1, 3), kFailed);
    EXPECT_EQ(m_local.stepValue(&m_data, &failing, 1, 1, 2, 0), kFailed);
    EXPECT_TRUE(m_data.writes.empty());
    EXPECT_EQ(m_local.valuePosition(&m_data, &failing), 0u);
    EXPECT_EQ(m_local.valueIndex(&m_data, &failing, 3), 0u);
    EXPECT_EQ(m_local.nominalIndex(&m_data, &failing, 3), 0u);
    QString failed;
    EXPECT_TRUE(m_local.valueText(failed, &m_data, &failing, 0).isNull());

    // A value outside the range: the expression answers "clamped", which counts as success,
    // and writes no text.
    m_data.value = number(500);
    QString text;
    EXPECT_TRUE(m_local.valueText(text, &m_data, &m_expression, 0).isEmpty());
}

// A model error comes back unchanged, unlike an expression error, which becomes kFailed. The
// record still holds its fresh 30, so a refused write is not kept locally instead.
TEST_F(BoundLocalValue, TheModelsRefusalIsPassedOn)
{
    m_data.writeResult = static_cast<int32_t>(0x8000000B);
    EXPECT_EQ(m_local.setValueFromPosition(&m_data, &m_expression, 200), static_cast<int32_t>(0x8000000B));
    EXPECT_EQ(m_local.currentValue(nullptr).getInteger(), 30) << "the record is not touched";
}
