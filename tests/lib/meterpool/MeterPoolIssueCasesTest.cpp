// The meter cases the effect-and-meter issue lists, checked against the pool as built:
// lock-free bytes shared between the writing link thread and reading GUI thread, the fall step,
// peak hold, level conversion and the console's raw bytes.
#include "meterpool/MeterGroup.h"
#include "meterpool/MeterPool.h"
#include "meterpool/MeterValue.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <type_traits>
#include <vector>

namespace {

using METERPOOL::MeterGroup;
using METERPOOL::MeterPool;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

static_assert(std::is_same<decltype(METERPOOL::peakHoldOn), std::atomic<bool>>::value,
    "the hold switch is flipped by the link thread and read by every update");

// Milliseconds handed out by testClock. The tests move it by hand, so hold times pass without
// waiting.
uint32_t g_now = 0;
int32_t testClock(uint32_t* milliseconds)
{
    *milliseconds = g_now;
    return 0;
}

class MeterIssueCases : public testing::Test {
protected:
    void SetUp() override
    {
        g_now = 5000;
        // The hook belongs to the whole process, so the previous one is kept and put back in
        // TearDown.
        m_previousClock = osSetTimeHook(testClock);
        // The switch is global and outlives the pool, so it is reset before and after each test.
        METERPOOL::peakHoldOn = false;
    }
    void TearDown() override
    {
        osSetTimeHook(m_previousClock);
        METERPOOL::peakHoldOn = false;
    }

    // The pointer is used unchecked, so the group must have been defined first.
    const MeterGroup& group(uint32_t number) const { return *m_pool.group(number); }

    MeterPool m_pool;
    OSTimeHook m_previousClock = nullptr;
};

TEST_F(MeterIssueCases, FallStepSixFromHundredThenRiseAtOnce)
{
    ASSERT_EQ(m_pool.defineGroup(0, "METERCAT_IN_PRE_DG", 1, 1, 6, 1000), 0);
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 100, false), 0);
    // A fall is limited to 6 per update, so 100 goes to 94 and then 88 although the new value is
    // 0. The rise to 120 below is taken in one step.
    const uint8_t expected[] = { 94, 88 };
    for (uint8_t shown : expected) {
        ASSERT_EQ(m_pool.setMeterValue(0, 0, 0, false), 0);
        EXPECT_EQ(group(0).level(0), shown);
    }
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 120, false), 0);
    EXPECT_EQ(group(0).level(0), 120);
}

TEST_F(MeterIssueCases, PeakHoldsForTheHoldTimeAcrossAClockWrap)
{
    // A fall step of 127 spans the whole scale, so the level drops at once and any delay seen
    // comes from the peak hold.
    ASSERT_EQ(m_pool.defineGroup(0, "IN", 1, 1, 127, 1000), 0);
    g_now = 0xFFFFFF00u;
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 120, false), 0);
    g_now = 0x50; // 336 ms later, the clock has wrapped
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 40, false), 0);
    EXPECT_EQ(group(0).peak(0), 120);
    // Now 1001 ms have passed since the peak, just over the hold time, and the clock reads 745.
    // The elapsed time comes out right only when it is taken as an unsigned 32-bit difference.
    g_now = 0xFFFFFF00u + 1001;
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 40, false), 0);
    EXPECT_EQ(group(0).peak(0), 40);
}

TEST_F(MeterIssueCases, HoldSwitchKeepsPeaksUntilReset)
{
    ASSERT_EQ(m_pool.defineGroup(0, "IN", 1, 1, 127, 1000), 0);
    METERPOOL::peakHoldOn = true;
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 120, false), 0);
    // A minute is far beyond the hold time of 1000 ms, so the peak would have dropped if the
    // switch were off.
    g_now += 60000;
    ASSERT_EQ(m_pool.setMeterValue(0, 0, 30, false), 0);
    EXPECT_EQ(group(0).peak(0), 120);
    m_pool.resetLevels();
    EXPECT_EQ(group(0).peak(0), 0);
}

TEST_F(MeterIssueCases, HoldTimeZeroKeepsNoPeaks)
{
    ASSERT_EQ(m_pool.defineGroup(0, "OSC", 1, 2, 6, 0), 0);
    EXPECT_FALSE(group(0).hasPeaks());
    // With the last argument true, the update succeeds but the level ends at 0 instead of 100. The
    // float update below behaves the same way.
    EXPECT_EQ(m_pool.setMeterValue(0, 1, 100, true), 0);
    const float loud = 1.0f;
    EXPECT_EQ(m_pool.setLevels(0, 0, &loud, 1, true), 0);
    EXPECT_EQ(group(0).level(0), 0);
    EXPECT_EQ(group(0).level(1), 0);
    EXPECT_EQ(group(0).peak(1), 0);
}

TEST_F(MeterIssueCases, GainReductionGroupRestsAtFullScaleAfterDefinitionAndReset)
{
    ASSERT_EQ(m_pool.defineGroup(3, "METERCAT_IN_GATE_GR", 3, 4, 127, 500), 0);
    // Values away from both 0 and 126, so the reset has to change each of them.
    const uint8_t reduced[4] = { 100, 90, 80, 70 };
    ASSERT_EQ(m_pool.setMeterValues(3, 0, reduced, 4, false), 0);
    m_pool.resetLevels();
    for (uint32_t i = 0; i < 4; ++i) {
        // This group rests at 126, which is 0 dB, and not at 0. Its peaks are still cleared to 0.
        EXPECT_EQ(group(3).level(i), 126) << i;
        EXPECT_EQ(group(3).peak(i), 0) << i;
    }
}

TEST_F(MeterIssueCases, PartialArrayUpdatesOnlyPositionsInsideTheGroup)
{
    ASSERT_EQ(m_pool.defineGroup(0, "DAW", 4, 16, 127, 0), 0);
    const uint8_t values[4] = { 51, 52, 53, 54 };
    // Starting at 14, the four values aim at positions 14 to 17 of a group of 16. The first two
    // are stored, the rest are dropped, and the call still succeeds.
    EXPECT_EQ(m_pool.setMeterValues(0, 14, values, 4, false), 0);
    EXPECT_EQ(group(0).level(13), 0);
    EXPECT_EQ(group(0).level(14), 51);
    EXPECT_EQ(group(0).level(15), 52);
    const int8_t bytes[3] = { -18, -17, -128 };
    EXPECT_EQ(m_pool.setConsoleMeterValues(7, 0, bytes, 3, false), kFailed) << "no such group";
}

TEST_F(MeterIssueCases, ConsoleBytesOfLevelGroupsAreEighteenDecibelsUp)
{
    ASSERT_EQ(m_pool.defineGroup(0, "IN", 1, 4, 127, 0), 0);
    // A byte is in decibels and maps to byte + 18 + 126, so -18 gives 126 and -127 gives 17. By
    // that sum -128 would give 16, but it stands for silence and gives 0.
    const int8_t bytes[4] = { -18, -17, -128, -127 };
    ASSERT_EQ(m_pool.setConsoleMeterValues(0, 0, bytes, 4, false), 0);
    EXPECT_EQ(group(0).level(0), 126);
    EXPECT_EQ(group(0).level(1), 127);
    EXPECT_EQ(group(0).level(2), 0);
    EXPECT_EQ(group(0).level(3), 17);
}

TEST(MeterValueIssueCases, LevelsAndDecibels)
{
    // The scale is 126 plus the level in decibels, rounded and kept within 0 to 127. A level of
    // 0.5 is about -6.02 dB and gives 120, 0.1 is -20 dB and gives 106, and 1.5 would be above the
    // top and stops at 127.
    EXPECT_EQ(METERPOOL::meterValueFromLevel(1.0f, 0.0f), 126);
    EXPECT_EQ(METERPOOL::meterValueFromLevel(1.5f, 0.0f), 127);
    EXPECT_EQ(METERPOOL::meterValueFromLevel(0.5f, 0.0f), 120);
    EXPECT_EQ(METERPOOL::meterValueFromLevel(5.0e-7f, 0.0f), 0);
    EXPECT_EQ(METERPOOL::meterValueFromLevel(0.1f, 0.0f), 106);
    EXPECT_EQ(METERPOOL::meterValueFromLevel(0.99f, -0.08f), 126);
    EXPECT_EQ(METERPOOL::meterValueToDb(0), -126);
    EXPECT_EQ(METERPOOL::meterValueToDb(126), 0);
    EXPECT_EQ(METERPOOL::meterValueToDb(127), 1);
    // Values beyond 127 read as the top of the scale.
    EXPECT_EQ(METERPOOL::meterValueToDb(200), 1);
}

// One writer (the link thread) and one reader (the GUI) on the same group without a lock:
// every byte read is one the writer could have produced. Run under a thread sanitizer this
// also shows the bytes are race-free.
TEST(MeterPoolSharing, ReaderSeesOnlyWholeValuesWhileTheWriterRuns)
{
    MeterPool pool;
    // The full-scale fall step matters here: with a smaller one the level would pass through
    // values between 120 and 10, and the reader would count them as unexpected.
    ASSERT_EQ(pool.defineGroup(0, "IN", 4, 64, 127, 1000), 0);
    const MeterGroup& shared = *pool.group(0);
    std::atomic<bool> done { false };
    std::thread writer([&] {
        std::vector<uint8_t> values(64);
        for (uint32_t round = 0; round < 2000; ++round) {
            for (uint32_t i = 0; i < 64; ++i)
                values[i] = static_cast<uint8_t>(round % 2 == 0 ? 10 : 120);
            pool.setMeterValues(0, 0, values.data(), 64, false);
            // Flipping the switch during the run exercises both ways of handling peaks while the
            // reader looks on.
            METERPOOL::peakHoldOn = round % 3 == 0;
        }
        done = true;
    });
    // Counted in the loop and checked once after the join, so a fault gives one message and not
    // thousands.
    uint32_t unexpected = 0;
    while (!done) {
        for (uint32_t i = 0; i < 64; ++i) {
            const uint8_t level = shared.level(i);
            const uint8_t peak = shared.peak(i);
            // 0 is allowed because the reader may look before the first write.
            unexpected += (level != 0 && level != 10 && level != 120) ? 1 : 0;
            unexpected += (peak != 0 && peak != 10 && peak != 120) ? 1 : 0;
        }
    }
    // The writer uses the pool and the flag by reference, so it must end before they go out of
    // scope.
    writer.join();
    // This test has no fixture to reset the global switch.
    METERPOOL::peakHoldOn = false;
    EXPECT_EQ(unexpected, 0u);
}

} // namespace
