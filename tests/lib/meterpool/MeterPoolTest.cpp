/*
 * Drives a pool of meter groups through its public calls: a test defines a group, writes raw,
 * console or float values into it and reads levels and peaks back. The fixture swaps the OS time
 * source for a clock that moves when a test changes g_Now, so peak expiry can be checked to the
 * millisecond. The time hook and the peak-hold switch live outside the pool, so they are set
 * before each fixture test and put back after it. The console byte table runs outside the fixture
 * on a pool of its own.
 */
#include "meterpool/MeterPool.h"
#include "meterpool/MeterGroup.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using METERPOOL::MeterGroup;
using METERPOOL::MeterPool;

namespace {

// The literal is too large for int32_t, so the cast turns it into the negative failure code that
// the calls return.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

// Shared by the tests through fakeClock; SetUp resets it so that one test's time jumps don't reach
// the next.
uint32_t g_Now = 0;
int32_t fakeClock(uint32_t* milliseconds)
{
    *milliseconds = g_Now;
    return 0;
}

class MeterPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Now = 1000;
        // The replaced hook is kept for TearDown; without that, later tests in the same process
        // would go on reading the fake clock.
        m_PreviousHook = osSetTimeHook(fakeClock);
        METERPOOL::peakHoldOn = false;
    }
    void TearDown() override
    {
        osSetTimeHook(m_PreviousHook);
        METERPOOL::peakHoldOn = false;
    }

    // Dereferences without a check, so the group must have been defined first; an unknown id gives
    // a null pointer.
    const MeterGroup& group(uint32_t id) const { return *m_Pool.group(id); }

    MeterPool m_Pool;
    OSTimeHook m_PreviousHook = nullptr;
};

TEST_F(MeterPoolTest, DefineRefusesBadSettingsAndLeavesAnEmptyGroup)
{
    struct Row {
        int32_t kind;
        uint32_t count;
        uint32_t fallStep;
    };
    // Each row spoils one setting: kinds 0 and 5 lie outside 1 to 4, the count is 0, and fall
    // steps 0 and 128 lie outside 1 to 127.
    const std::vector<Row> refused = { { 0, 4, 6 }, { 5, 4, 6 }, { 1, 0, 6 }, { 1, 4, 0 }, { 1, 4, 128 } };
    for (const Row& row : refused) {
        EXPECT_EQ(m_Pool.defineGroup(2, "G", row.kind, row.count, row.fallStep, 1000), kFailed);
        ASSERT_NE(m_Pool.group(2), nullptr);
        EXPECT_EQ(group(2).count(), 0u);
        EXPECT_EQ(m_Pool.setMeterValue(2, 0, 10, false), kFailed);
    }
    // Refusing id 2 still made the pool three places long, while the place of id 0 stays null.
    EXPECT_EQ(m_Pool.groupCount(), 3u);
    EXPECT_EQ(m_Pool.group(0), nullptr);
    EXPECT_EQ(m_Pool.group(7), nullptr);
    EXPECT_EQ(m_Pool.setMeterValue(7, 0, 10, false), kFailed);
}

TEST_F(MeterPoolTest, RedefiningReplacesTheGroup)
{
    ASSERT_EQ(m_Pool.defineGroup(0, "A", 1, 4, 6, 1000), 0);
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 100, false), 0);
    // The null name reads back as an empty text, and the hold time of 0 gives a group without
    // peaks.
    ASSERT_EQ(m_Pool.defineGroup(0, nullptr, 3, 2, 127, 0), 0);
    EXPECT_STREQ(group(0).name(), "");
    EXPECT_EQ(group(0).count(), 2u);
    EXPECT_EQ(group(0).level(0), 126);
    EXPECT_FALSE(group(0).hasPeaks());
}

TEST_F(MeterPoolTest, LevelRisesAtOnceAndFallsByTheStep)
{
    ASSERT_EQ(m_Pool.defineGroup(0, "IN", 1, 2, 6, 1000), 0);
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 100, false), 0);
    // A write lowers the level by at most 6: from 100, two zeros show 94 and 88. The rise to 120
    // is taken at once, 117 is within one step and shown exactly, and 3 only gets down to 111.
    const std::vector<std::pair<uint8_t, uint8_t>> steps
        = { { 0, 94 }, { 0, 88 }, { 120, 120 }, { 117, 117 }, { 3, 111 } };
    for (const auto& [value, shown] : steps) {
        EXPECT_EQ(m_Pool.setMeterValue(0, 0, value, false), 0);
        EXPECT_EQ(group(0).level(0), shown) << "after " << int(value);
    }
    EXPECT_EQ(group(0).level(1), 0);
    EXPECT_EQ(m_Pool.setMeterValue(0, 2, 10, false), kFailed);
}

TEST_F(MeterPoolTest, PeakExpiresAfterTheHoldTimeUnlessHoldIsOn)
{
    ASSERT_EQ(m_Pool.defineGroup(0, "IN", 1, 1, 127, 1000), 0);
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 120, false), 0);
    EXPECT_EQ(group(0).peak(0), 120);

    // The peak was set at 1000, so at 2000 exactly 1000 ms have passed and it stays; at 2001 the
    // next write replaces it with 50.
    g_Now += 1000;
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 50, false), 0);
    EXPECT_EQ(group(0).peak(0), 120) << "exactly the hold time still holds";
    g_Now += 1;
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 50, false), 0);
    EXPECT_EQ(group(0).peak(0), 50);

    // With the hold on, 110 still replaces the lower peak of 50, but then outlasts 100000 ms until
    // resetLevels clears it.
    METERPOOL::peakHoldOn = true;
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 110, false), 0);
    g_Now += 100000;
    ASSERT_EQ(m_Pool.setMeterValue(0, 0, 10, false), 0);
    EXPECT_EQ(group(0).peak(0), 110);
    m_Pool.resetLevels();
    EXPECT_EQ(group(0).peak(0), 0);
    EXPECT_EQ(group(0).level(0), 0);
}

TEST_F(MeterPoolTest, PeakOnlyLeavesTheLevel)
{
    ASSERT_EQ(m_Pool.defineGroup(0, "IN", 1, 2, 6, 1000), 0);
    ASSERT_EQ(m_Pool.defineGroup(1, "OSC", 1, 2, 6, 0), 0);
    EXPECT_EQ(m_Pool.setMeterValue(0, 0, 90, true), 0);
    EXPECT_EQ(group(0).peak(0), 90);
    EXPECT_EQ(group(0).level(0), 0);
    EXPECT_EQ(m_Pool.setMeterValue(0, 0, 80, true), 0);
    EXPECT_EQ(group(0).peak(0), 90);
    // The meter index is checked for peak-only writes too.
    EXPECT_EQ(m_Pool.setMeterValue(0, 5, 80, true), kFailed);

    EXPECT_EQ(m_Pool.setMeterValue(1, 0, 90, true), 0) << "a group without peaks takes it silently";
    EXPECT_EQ(group(1).level(0), 0);
    EXPECT_EQ(group(1).peak(0), 0);
}

TEST_F(MeterPoolTest, GainReductionRestsAtFullScale)
{
    ASSERT_EQ(m_Pool.defineGroup(4, "GR", 3, 3, 127, 0), 0);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(group(4).level(i), 126);
    // 20 differs from the resting value, so the reset has something to undo.
    ASSERT_EQ(m_Pool.setMeterValue(4, 1, 20, false), 0);
    m_Pool.resetLevels();
    EXPECT_EQ(group(4).level(1), 126);
}

TEST_F(MeterPoolTest, ArrayFormsClipToTheGroup)
{
    ASSERT_EQ(m_Pool.defineGroup(0, "IN", 4, 16, 127, 0), 0);
    const uint8_t values[4] = { 11, 12, 13, 14 };
    // Meters 14 to 17 are asked for and the group ends at 15: 11 and 12 land, 13 and 14 are
    // dropped, and the call still succeeds.
    EXPECT_EQ(m_Pool.setMeterValues(0, 14, values, 4, false), 0);
    EXPECT_EQ(group(0).level(13), 0);
    EXPECT_EQ(group(0).level(14), 11);
    EXPECT_EQ(group(0).level(15), 12);
    EXPECT_EQ(m_Pool.setMeterValues(0, 20, values, 4, false), 0) << "nothing in range";
    // In 32 bits 0xFFFFFFFE + 4 would wrap to 2 and look like a valid end.
    EXPECT_EQ(m_Pool.setMeterValues(0, 0xFFFFFFFE, values, 4, false), 0) << "no wrap of the end position";
    EXPECT_EQ(m_Pool.setMeterValues(0, 0, nullptr, 4, false), kFailed);
    EXPECT_EQ(m_Pool.setMeterValues(0, 0, values, 0, false), kFailed);
    EXPECT_EQ(m_Pool.setMeterValues(9, 0, values, 4, false), kFailed);
}

struct ConsoleByteCase {
    int32_t kind;
    int8_t byte;
    uint8_t expected;
};

class ConsoleBytes : public ::testing::TestWithParam<ConsoleByteCase> { };

TEST_P(ConsoleBytes, ConvertPerKind)
{
    const ConsoleByteCase& c = GetParam();
    MeterPool pool;
    ASSERT_EQ(pool.defineGroup(0, "G", c.kind, 1, 127, 0), 0);
    // Gain-reduction groups rest at 126 and fall by at most 127: step down from 0 first.
    ASSERT_EQ(pool.setMeterValue(0, 0, 0, false), 0);
    ASSERT_EQ(pool.setConsoleMeterValues(0, 0, &c.byte, 1, false), 0);
    EXPECT_EQ(pool.group(0)->level(0), c.expected) << "kind " << c.kind << " byte " << int(c.byte);
}

// Kind 1 adds 144 and stops at 127: -18 gives 126 and -127 gives 17, while -128 is a special case
// that gives 0. Kinds 2 and 3 add 126, so -6 gives 120, and -127 stops at 0. Kind 4 keeps the
// bits, so -1 reads as 255.
INSTANTIATE_TEST_SUITE_P(Kinds, ConsoleBytes,
    ::testing::Values(ConsoleByteCase { 1, -18, 126 }, ConsoleByteCase { 1, -17, 127 }, ConsoleByteCase { 1, -128, 0 },
        ConsoleByteCase { 1, -127, 17 }, ConsoleByteCase { 1, 5, 127 }, ConsoleByteCase { 2, 1, 127 },
        ConsoleByteCase { 2, 0, 126 }, ConsoleByteCase { 2, -127, 0 }, ConsoleByteCase { 2, -126, 0 },
        ConsoleByteCase { 3, 0, 126 }, ConsoleByteCase { 3, -6, 120 }, ConsoleByteCase { 3, -127, 0 },
        ConsoleByteCase { 4, -1, 255 }, ConsoleByteCase { 4, 42, 42 }));

TEST_F(MeterPoolTest, FloatLevelsFollowTheKind)
{
    ASSERT_EQ(m_Pool.defineGroup(1, "L", 1, 1, 127, 0), 0);
    ASSERT_EQ(m_Pool.defineGroup(2, "M18", 2, 1, 127, 0), 0);
    ASSERT_EQ(m_Pool.defineGroup(3, "GR", 3, 1, 127, 0), 0);
    // The third group rests at 126, the very value expected below, so it is first brought to 0 to
    // show that the write took effect.
    ASSERT_EQ(m_Pool.setMeterValue(3, 0, 0, false), 0);
    for (uint32_t id = 1; id <= 3; ++id)
        ASSERT_EQ(m_Pool.setLevel(id, 0, 1.0f, false), 0);
    EXPECT_EQ(group(1).level(0), 126);
    EXPECT_EQ(group(2).level(0), 108) << "read 18 dB lower";
    EXPECT_EQ(group(3).level(0), 126);
    const float levels[2] = { 0.5f, 0.5f };
    // The second value falls outside the one-meter group and is clipped, whereas the single form
    // below fails for the same index.
    EXPECT_EQ(m_Pool.setLevels(1, 0, levels, 2, false), 0);
    EXPECT_EQ(group(1).level(0), 120);
    EXPECT_EQ(m_Pool.setLevel(1, 1, 0.5f, false), kFailed);
}

} // namespace
