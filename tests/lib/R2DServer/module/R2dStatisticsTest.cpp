/*
 * Feeds values into an R2dParameterInfo store and checks the statistics it derives: histogram
 * counts, a longest up-time, wrapping sums and state changes. Each store test fills its own store
 * with fillR2dStore, since nothing can be started before that has made the store ready. Writes
 * then go in through setValue or updateStatistics, and readBoth fetches the resulting cells.
 * Whether startStatistics came first decides if a write is counted or merely stored, so the order
 * of these calls is part of what is tested.
 */
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"
#include "R2DServer/module/R2dStatisticsRules.h"
#include "R2dTestOwner.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>

using namespace R2D;

namespace {

// Selector that addresses both copies of an item in one call; it also reaches items to which
// fillR2dStore gave a single copy.
constexpr uint8_t kBoth = 255;

// Widens the 32-bit cell according to its type, so a signed -1 stays -1 while an unsigned
// 4294967295 stays positive. A failed getValue is only recorded, and a number is still returned.
int64_t readBoth(R2dParameterInfo& store, uint32_t item, uint32_t column = 0)
{
    KVariant value;
    EXPECT_EQ(store.getValue(kBoth, item, 0, column, value), 0);
    return value.getType() == KVariant::TypeInt32 ? int64_t(value.getInteger()) : int64_t(uint32_t(value.getInteger()));
}

struct HistogramCase {
    uint32_t source;
    KVariant value;
    uint32_t histogram;
    uint32_t expectedClass;
};

class R2dHistogramClass : public testing::TestWithParam<HistogramCase> {};

TEST_P(R2dHistogramClass, CountsIntoOneClass)
{
    const HistogramCase& c = GetParam();
    R2dParameterInfo store;
    ASSERT_EQ(fillR2dStore(store), 0);
    ASSERT_EQ(store.startStatistics(), 0);
    ASSERT_EQ(store.setValue(kBoth, c.source, 0, 0, c.value), 0);
    const R2dHistogramInfo* histogram = findR2dHistogram(c.histogram);
    ASSERT_NE(histogram, nullptr);
    // All columns are read, so a value counted in two classes fails as well. For 2500 on item 27,
    // column 3 of item 128 must hold 1 and the others 0.
    for (uint32_t n = 0; n < histogram->classCount; ++n)
        EXPECT_EQ(readBoth(store, c.histogram, n), n == c.expectedClass ? 1 : 0) << "class " << n;
}

// Several pairs straddle a class border: on item 54, -35 belongs to class 0 and -34 to class 1; on
// item 125 the step lies between 43200 and 43201. In the last case source and histogram are the
// same item: while statistics run, writing 4294967295 to item 126 counts one in class 3 instead of
// storing the number.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, R2dHistogramClass,
    testing::Values(HistogramCase{27, KVariant(2500), 128, 3}, HistogramCase{27, KVariant(0), 128, 0},
                    HistogramCase{27, KVariant(1), 128, 1}, HistogramCase{27, KVariant(-6000), 128, 0},
                    HistogramCase{27, KVariant(15000), 128, 7}, HistogramCase{54, KVariant(-35), 154, 0},
                    HistogramCase{54, KVariant(-34), 154, 1}, HistogramCase{54, KVariant(36), 154, 8},
                    HistogramCase{54, KVariant(5), 154, 4}, HistogramCase{125, KVariant(43200u), 126, 0},
                    HistogramCase{125, KVariant(43201u), 126, 1}, HistogramCase{126, KVariant(4294967295u), 126, 3}),
    [](const testing::TestParamInfo<HistogramCase>& info) { return "case" + std::to_string(info.index); });

TEST(R2dClassSets, ClassesByValueType)
{
    const FreqDistClassInfo_IntTemp temperature;
    const FreqDistClassInfo_DanteFreqOffset offset;
    const FreqDistClassInfo_Uptime uptime;
    // The first argument is the type to compare as, and the KVariant has to hold that type.
    // Nothing is converted, so text and mismatched numbers belong to no class.
    EXPECT_TRUE(temperature.isInClass(KVariant::TypeFloat, KVariant(2500.5f), 3));
    EXPECT_FALSE(temperature.isInClass(KVariant::TypeFloat, KVariant(2000.5f), 2));  // between two classes
    EXPECT_FALSE(temperature.isInClass(KVariant::TypeFloat, KVariant(2000.5f), 3));
    EXPECT_FALSE(temperature.isInClass(0, KVariant(2500.5f), 3));  // a float is no signed integer
    EXPECT_FALSE(temperature.isInClass(0, KVariant("3", 4), 0));
    EXPECT_FALSE(temperature.isInClass(2, KVariant(1), 1));
    EXPECT_FALSE(temperature.isInClass(0, KVariant(1), 8));  // beyond the last class
    EXPECT_TRUE(uptime.isInClass(1, KVariant(4294967295u), 3));
    EXPECT_FALSE(uptime.isInClass(0, KVariant(-1), 0));  // signed -1 lies below every class
    // INT32_MIN has no positive counterpart in 32 bits, so a class test built on negation would go
    // wrong here.
    for (uint32_t n = 0; n < 9; ++n)
        EXPECT_FALSE(offset.isInClass(0, KVariant(INT32_MIN), n));
}

TEST(R2dStatistics, ValueOutsideEveryClassFailsTheHistogram)
{
    R2dParameterInfo store;
    ASSERT_EQ(fillR2dStore(store), 0);
    ASSERT_EQ(store.startStatistics(), 0);
    // Having a rule is not enough: item 61 has a class for 3000 but none for 5000, and the gap is
    // reported as a failure.
    EXPECT_EQ(store.updateStatistics(kBoth, 61, 0, 0, KVariant(5000u)), kR2dFailure);
    EXPECT_EQ(store.updateStatistics(kBoth, 61, 0, 0, KVariant(3000u)), 0);
    EXPECT_EQ(store.updateStatistics(kBoth, 35, 0, 0, KVariant(3u)), kR2dFailure);  // no rule
    // An unset value is not taken as zero, which would have counted in class 0.
    EXPECT_EQ(store.updateStatistics(kBoth, 27, 0, 0, KVariant()), kR2dFailure);
}

TEST(R2dStatistics, LatestUpTimeRaisesLongestOnlyWhileRunning)
{
    R2dParameterInfo store;
    ASSERT_EQ(fillR2dStore(store), 0);
    ASSERT_EQ(store.startStatistics(), 0);
    ASSERT_EQ(store.stopStatistics(), 0);
    ASSERT_EQ(store.state(), uint32_t(R2dParameterInfo::Idle));
    ASSERT_EQ(store.setValue(kBoth, 123, 0, 0, KVariant(500u)), 0);
    EXPECT_EQ(readBoth(store, 123), 500);
    EXPECT_EQ(readBoth(store, 124), 0);
    ASSERT_EQ(store.startStatistics(), 0);
    // The 500 written while idle never reached item 124, so the first step expects 400. The fall
    // to 300 leaves the maximum alone and 900 raises it.
    const struct {
        uint32_t latest;
        int64_t longest;
    } steps[] = {{400, 400}, {300, 400}, {900, 900}};
    for (const auto& step : steps) {
        ASSERT_EQ(store.setValue(kBoth, 123, 0, 0, KVariant(step.latest)), 0);
        EXPECT_EQ(readBoth(store, 123), step.latest);
        EXPECT_EQ(readBoth(store, 124), step.longest);
    }
}

TEST(R2dStatistics, CountersPassTheItemMaximumAndSumsWrap)
{
    R2dParameterInfo store;
    ASSERT_EQ(fillR2dStore(store), 0);
    ASSERT_EQ(store.startStatistics(), 0);
    // Writes add up while statistics run: 256 writes of 1 give 256, where a replacing store would
    // read 1.
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ(store.setValue(kBoth, 153, 0, 0, KVariant(1u)), 0);
    EXPECT_EQ(readBoth(store, 153), 256);  // "R2D.DANTE:Stats/Muted" has a maximum of 255
    // Sums are taken modulo 2^32: 4294967295 + 2 = 4294967297, which leaves 1.
    ASSERT_EQ(store.setValue(kBoth, 150, 0, 0, KVariant(4294967295u)), 0);
    ASSERT_EQ(store.setValue(kBoth, 150, 0, 0, KVariant(2u)), 0);
    EXPECT_EQ(readBoth(store, 150), 1);
    ASSERT_EQ(store.setValue(kBoth, 148, 8, 0, KVariant(3u)), 0);  // the last fader row
    EXPECT_EQ(store.setValue(kBoth, 148, 9, 0, KVariant(3u)), kR2dFailure);
}

TEST(R2dStatistics, IdleWritesLandOnTheItem)
{
    R2dParameterInfo store;
    ASSERT_EQ(fillR2dStore(store), 0);
    // Statistics were never started, so 17 is stored as it is in column 2; a running store would
    // count it into a class.
    ASSERT_EQ(store.setValue(kBoth, 126, 0, 2, KVariant(17u)), 0);
    EXPECT_EQ(readBoth(store, 126, 2), 17);
    ASSERT_EQ(store.setValue(kBoth, 121, 0, 0, KVariant(70000u)), 0);  // copy rule: clamped
    EXPECT_EQ(readBoth(store, 121), 65535);
    EXPECT_EQ(readBoth(store, 128, 0), 0);  // the temperature write below stays out of the histogram
    ASSERT_EQ(store.setValue(kBoth, 27, 0, 0, KVariant(2500)), 0);
    // Column 3 is the one that 2500 raises while statistics run.
    EXPECT_EQ(readBoth(store, 128, 3), 0);
}

TEST(R2dStatistics, StateChanges)
{
    R2dParameterInfo store;
    ASSERT_EQ(fillR2dStore(store), 0);
    // Stopping a store that never ran succeeds and keeps it in Idle0; Idle is reached only by
    // stopping after a run. A second start also succeeds and changes nothing.
    EXPECT_EQ(store.stopStatistics(), 0);
    EXPECT_EQ(store.state(), uint32_t(R2dParameterInfo::Idle0));
    EXPECT_EQ(store.startStatistics(), 0);
    EXPECT_EQ(store.startStatistics(), 0);
    EXPECT_EQ(store.state(), uint32_t(R2dParameterInfo::Running));
    EXPECT_EQ(store.stopStatistics(), 0);
    EXPECT_EQ(store.state(), uint32_t(R2dParameterInfo::Idle));
}

} // namespace
