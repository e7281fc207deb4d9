/*
 * Checks how a parameter block combines several writes into the one value a reader gets.
 * latchValue folds writes by latch kind until the reader acknowledges, after which the element
 * falls back to the latest write. foldSensorValue also takes the current up-time and the stamp of
 * the previous write, so it can integrate over time. The block keeps a changed mark and the last
 * writer for an element, and refuses wrong types, positions outside its dimensions and sizes it
 * can't allocate.
 */
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dLatch.h"
#include "R2DServer/module/R2dParameterDataBlock.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <vector>

using namespace R2D;
using Block = R2dParameterDataBlock;

namespace {

int32_t currentOf(const Block& block, uint32_t column = 0)
{
    KVariant value;
    EXPECT_EQ(block.read(Block::Current, 0, column, value), 0);
    return value.getInteger();
}

// Reads as a reader with a copy selector does: the value, then the acknowledgement.
int32_t readAndAcknowledge(Block& block, uint32_t column)
{
    // The read must come first: acknowledging ends the fold, and the next read may return another
    // value.
    const int32_t value = currentOf(block, column);
    block.acknowledge(0, column);
    return value;
}

struct LatchCase {
    const char* what;
    uint32_t kind;
    uint32_t type;
    uint32_t column;
    std::vector<int32_t> writes;
    std::vector<int32_t> reads;
};

class R2dLatchKinds : public testing::TestWithParam<LatchCase> {};

TEST_P(R2dLatchKinds, FoldWritesBetweenReads)
{
    const LatchCase& c = GetParam();
    Block block;
    // Three columns are enough for kinds 5 and 6, which treat each column differently.
    ASSERT_EQ(block.allocate(c.type, 1, 3, 4), 0);
    for (int32_t value : c.writes) {
        // Negative case values belong to signed blocks only; this cast would turn -1 into
        // 4294967295.
        const KVariant written = c.type == Block::Signed ? KVariant(value) : KVariant(static_cast<uint32_t>(value));
        ASSERT_EQ(latchValue(block, c.kind, c.type, 0, 0, c.column, written), 0);
    }
    for (int32_t expected : c.reads)
        EXPECT_EQ(readAndAcknowledge(block, c.column), expected);
}

// With kind 1, the writes 30, 25, 28 read as 25; the acknowledgement then brings up the latest
// write, 28, which stays. Kind 4 compares magnitudes but keeps the sign, so 5, -9, 2 reads as -9.
// INT32_MIN must win over 2147483647 although its magnitude doesn't fit a signed 32-bit integer.
// In kinds 5 and 6, column 0 holds the minimum, column 1 the maximum and column 2 the latest
// value.
INSTANTIATE_TEST_SUITE_P(
    Kinds, R2dLatchKinds,
    testing::Values(LatchCase{"minimum", 1, Block::Unsigned, 0, {30, 25, 28}, {25, 28, 28}},
                    LatchCase{"minimum, one write", 1, Block::Unsigned, 0, {30}, {30, 30}},
                    LatchCase{"maximum", 2, Block::Signed, 0, {-5, 7, 3}, {7, 3, 3}},
                    LatchCase{"magnitude", 4, Block::Signed, 0, {5, -9, 2}, {-9, 2}},
                    LatchCase{"magnitude of the lowest integer", 4, Block::Signed, 0, {2147483647, INT32_MIN, 1},
                              {INT32_MIN, 1}},
                    LatchCase{"min/max/latest minimum", 5, Block::Unsigned, 0, {9, 4, 6}, {4, 6}},
                    LatchCase{"min/max/latest maximum", 6, Block::Signed, 1, {9, 4, 12, 6}, {12, 6}},
                    LatchCase{"min/max/latest latest", 5, Block::Unsigned, 2, {9, 4, 6}, {6, 6}},
                    LatchCase{"plain", 0, Block::Unsigned, 0, {9, 4, 6}, {6, 6}}),
    [](const testing::TestParamInfo<LatchCase>& info) { return "case" + std::to_string(info.index); });

TEST(R2dLatch, SameValueTwiceMarksTheElementOnce)
{
    Block block;
    ASSERT_EQ(block.allocate(Block::Unsigned, 1, 1, 4), 0);
    ASSERT_EQ(block.plainSet(0, 0, 0, KVariant(5u)), 0);
    EXPECT_TRUE(block.isChanged(Block::Current, 0, 0));
    // Clears the changed mark, so that the equal write after it can be seen not to set it again.
    block.acknowledge(0, 0);
    ASSERT_EQ(block.plainSet(1, 0, 0, KVariant(5u)), 0);
    EXPECT_FALSE(block.isChanged(Block::Current, 0, 0));
    EXPECT_EQ(block.attribute(Block::Current, 0, 0), 1);  // the last writer is remembered all the same
}

TEST(R2dLatch, TextRefusesMagnitudeAndCutsToTheCell)
{
    Block block;
    ASSERT_EQ(block.allocate(Block::Text, 1, 1, 6), 0);
    // The first write succeeds even with kind 4, as there is no pending value to compare with; the
    // second would need a magnitude, which text lacks. A cell of six bytes keeps five characters
    // and the terminator.
    ASSERT_EQ(latchValue(block, 4, R2dValueText, 0, 0, 0, KVariant("abcdefgh", 100)), 0);
    EXPECT_EQ(latchValue(block, 4, R2dValueText, 0, 0, 0, KVariant("x", 100)), kR2dFailure);
    KVariant read;
    ASSERT_EQ(block.read(Block::Current, 0, 0, read), 0);
    EXPECT_STREQ(read.getString(), "abcde");
    // Three separate refusals: an integer for a text cell, a column past the only one, and a
    // variant without a value.
    EXPECT_EQ(block.write(Block::Current, true, 0, 0, 0, KVariant(3u)), kR2dFailure);
    EXPECT_EQ(block.write(Block::Current, true, 0, 0, 1, KVariant("a", 10)), kR2dFailure);
    EXPECT_EQ(block.write(Block::Current, true, 0, 0, 0, KVariant()), kR2dFailure);
}

TEST(R2dLatch, EmptyBlockRefusesEverything)
{
    Block block;
    EXPECT_EQ(block.allocate(Block::Signed, 0, 1, 4), kR2dFailure);
    EXPECT_EQ(block.type(), uint32_t(Block::None));
    EXPECT_EQ(latchValue(block, 0, 0, 0, 0, 0, KVariant(1)), kR2dFailure);
    // 2^20 rows by 2^20 columns make 2^40 cells, a count that would wrap to 0 in 32 bits.
    EXPECT_EQ(block.allocate(Block::Signed, 1 << 20, 1 << 20, 4), kR2dFailure);  // too large: refused, reported
    const Block copy(block);
    EXPECT_EQ(copy.type(), uint32_t(Block::None));
}

struct SensorCase {
    const char* what;
    uint32_t kind;
    uint32_t column;
    std::vector<std::pair<int32_t, uint32_t>> writes;  // value, up-time now
    int32_t expected;
    int32_t lastResult;
};

class R2dSensorFold : public testing::TestWithParam<SensorCase> {};

// The stamp moves on after each write as the store does it.
TEST_P(R2dSensorFold, FoldsByLatchKind)
{
    const SensorCase& c = GetParam();
    Block block;
    ASSERT_EQ(block.allocate(Block::Signed, 1, 4, 4), 0);
    uint32_t stamp = 0;
    int32_t result = 0;
    for (const auto& [value, now] : c.writes) {
        result = foldSensorValue(block, c.kind, R2dValueSigned, 255, 0, c.column, KVariant(value), now, stamp);
        // The stamp moves only after a successful fold, so a refused write doesn't shorten the
        // next interval.
        if (result == 0)
            stamp = now;
    }
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(currentOf(block, c.column), c.expected);
}

// A stamp of 0 means no earlier write, so the first value adds nothing. Then 3 * (14 - 10) + 2 *
// (20 - 14) = 24. In the wrapping case, 65536 * 65537 exceeds 2^32 and leaves 65536. Column 2 of
// kind 5 is an integral here, not the latest value as in latchValue.
INSTANTIATE_TEST_SUITE_P(
    Kinds, R2dSensorFold,
    testing::Values(SensorCase{"integral starts with the first stamp", 3, 0, {{7, 10}}, 0, 0},
                    SensorCase{"integral of value times seconds", 3, 0, {{7, 10}, {3, 14}, {2, 20}}, 24, 0},
                    SensorCase{"integral wraps", 3, 0, {{1, 1}, {65536, 65538}}, 65536, 0},
                    SensorCase{"minimum column", 5, 0, {{9, 1}, {4, 2}, {6, 3}}, 4, 0},
                    SensorCase{"maximum column", 6, 1, {{9, 1}, {4, 2}, {12, 3}}, 12, 0},
                    SensorCase{"integral column", 5, 2, {{5, 1}, {5, 3}}, 10, 0},
                    SensorCase{"no fourth column", 5, 3, {{5, 1}}, 0, kR2dFailure},
                    SensorCase{"magnitude", 4, 0, {{5, 1}, {-9, 2}, {3, 3}}, -9, 0},
                    SensorCase{"plain", 0, 0, {{5, 1}, {-9, 2}, {3, 3}}, 3, 0}),
    [](const testing::TestParamInfo<SensorCase>& info) { return "case" + std::to_string(info.index); });

TEST(R2dSensorFoldText, IntegralRefusesText)
{
    Block block;
    ASSERT_EQ(block.allocate(Block::Text, 1, 1, 8), 0);
    // The stamp is 1 and the time 5, so an interval exists and the refusal comes from the text
    // type, not from a missing first stamp.
    EXPECT_EQ(foldSensorValue(block, 3, R2dValueText, 0, 0, 0, KVariant("a", 8), 5, 1), kR2dFailure);
}

} // namespace
