/*
 * Tests the layer's millisecond clock and the one-shot timer that runs on it. The FakeClock tests
 * install readFakeClock as the layer's time hook, so a test moves time by writing fakeNow and
 * makes reads fail by setting fakeClockBroken. The timer rows go through OneShotTimer, which
 * starts one timer per row and checks it at a list of clock values. Tests of the real clock, of
 * plain subtraction and of null pointers do without the hook.
 */
#include "os/os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::atomic<uint32_t> fakeNow { 0 };
std::atomic<bool> fakeClockBroken { false };

int32_t readFakeClock(uint32_t* milliseconds)
{
    // The output is left untouched on failure, so a zero that a caller of osGetTime then sees was
    // written by the layer.
    if (fakeClockBroken)
        return OS_E_SYSTEM;
    *milliseconds = fakeNow;
    return OS_OK;
}

// Puts the layer's clock under the test's control.
class FakeClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both values are globals that outlive a test; the hook removal test, for one, ends with
        // the clock broken.
        fakeNow = 0;
        fakeClockBroken = false;
        // osSetTimeHook returns the hook it replaces, which TearDown puts back so that tests
        // without this fixture do not read the fake.
        previousHook_ = osSetTimeHook(&readFakeClock);
    }
    void TearDown() override { osSetTimeHook(previousHook_); }

private:
    OSTimeHook previousHook_ = nullptr;
};

// ---- Clock --------------------------------------------------------------------

TEST_F(FakeClock, EveryClockReaderUsesTheHook)
{
    fakeNow = 123456;
    uint32_t now = 0;
    EXPECT_EQ(OS_OK, osGetTime(&now));
    EXPECT_EQ(123456u, now);
    EXPECT_EQ(123456u, osGetMilliseconds());
    EXPECT_EQ(123456u, elapsedMilliseconds());
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osGetTime(nullptr));
}

TEST_F(FakeClock, AClockThatCannotBeReadIsReportedNotHidden)
{
    // A nonzero time, so that the zeros expected below cannot have come from the fake clock.
    fakeNow = 500;
    fakeClockBroken = true;
    uint32_t now = 0xDEAD;
    EXPECT_EQ(OS_E_SYSTEM, osGetTime(&now));
    EXPECT_EQ(0u, now);
    EXPECT_EQ(0u, osGetMilliseconds());

    OSOneShotTimer timer {};
    EXPECT_EQ(OS_E_SYSTEM, osTimerStart(&timer, 10));
    EXPECT_EQ(OS_TIMER_STATE_IDLE, timer.state);

    // Starting needs a readable clock, so it works only for the start and fails again for the
    // check, which must leave the timer running.
    fakeClockBroken = false;
    ASSERT_EQ(OS_OK, osTimerStart(&timer, 10));
    fakeClockBroken = true;
    EXPECT_EQ(OS_E_SYSTEM, osTimerCheck(&timer));
    EXPECT_EQ(OS_TIMER_STATE_RUNNING, timer.state);
}

TEST_F(FakeClock, RemovingTheHookRestoresTheSystemClock)
{
    EXPECT_EQ(&readFakeClock, osSetTimeHook(nullptr));
    // If the fake were still consulted, the read below would fail.
    fakeClockBroken = true;
    uint32_t now = 0;
    EXPECT_EQ(OS_OK, osGetTime(&now));
    // The null result shows that no hook was installed in between.
    EXPECT_EQ(nullptr, osSetTimeHook(&readFakeClock));
}

TEST(SystemClock, CountsMillisecondsForward)
{
    const uint32_t before = osGetMilliseconds();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(OS_OK, osSleep(20));
    const auto slept = std::chrono::steady_clock::now() - started;
    const uint32_t passed = elapsedTime(osGetMilliseconds(), before);
    EXPECT_GE(slept, std::chrono::milliseconds(20));
    EXPECT_GE(passed, 19u); // whole milliseconds, cut at both ends
    EXPECT_LT(passed, 10000u);
    EXPECT_EQ(OS_OK, osSleep(0));
}

TEST(ElapsedTime, IsTheUnsignedDifference)
{
    // Each row holds the later reading, the earlier one and their difference modulo 2^32: 5 -
    // 0xFFFFFFFB is 5 + 5 = 10.
    const std::vector<std::pair<std::pair<uint32_t, uint32_t>, uint32_t>> rows = {
        { { 10, 5 }, 5 },
        { { 7, 7 }, 0 },
        { { 5, 0xFFFFFFFB }, 10 }, // across the wrap
        { { 0, 0xFFFFFFFF }, 1 },
    };
    for (const auto& [operands, expected] : rows)
        EXPECT_EQ(expected, elapsedTime(operands.first, operands.second)) << operands.first << " - " << operands.second;
}

// ---- One-shot timer --------------------------------------------------------------

struct TimerCase {
    std::string name;
    uint32_t startAt;
    uint32_t duration;
    std::vector<std::pair<uint32_t, int32_t>> checks; // clock value, expected result
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the row.
void PrintTo(const TimerCase& row, std::ostream* out)
{
    *out << row.name;
}

// The name becomes part of the test's name, so it must be unique in the suite and free of spaces.
std::string timerName(const ::testing::TestParamInfo<TimerCase>& info)
{
    return info.param.name;
}

// FakeClock already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class OneShotTimer : public FakeClock, public ::testing::WithParamInterface<TimerCase> { };

TEST_P(OneShotTimer, ExpiresOnceDueAndStaysExpired)
{
    const TimerCase& row = GetParam();
    fakeNow = row.startAt;
    OSOneShotTimer timer {};
    ASSERT_EQ(OS_OK, osTimerStart(&timer, row.duration));
    // One timer goes through all checks in order, so a row can also set the clock back after
    // expiry.
    for (const auto& [now, expected] : row.checks) {
        fakeNow = now;
        EXPECT_EQ(expected, osTimerCheck(&timer)) << "at " << now;
    }
}

constexpr int32_t kDue = OS_TIMER_EXPIRED;

// In RunsAcrossTheClockWrap, 0xF ms have passed at 0xFFFFFFFF, 0x1F at 0x0F and the full 0x20 at
// 0x10, where the timer is due.
INSTANTIATE_TEST_SUITE_P(Cases, OneShotTimer,
    ::testing::Values(TimerCase { "DueAfterExactlyTheTime", 1000, 100, { { 1000, 0 }, { 1099, 0 }, { 1100, kDue } } },
        TimerCase { "StaysDueWhateverTheClockSays", 1000, 100, { { 1100, kDue }, { 1101, kDue }, { 1000, kDue } } },
        TimerCase { "LateCheckIsDue", 1000, 100, { { 5000, kDue } } },
        TimerCase { "ZeroIsDueAtOnce", 42, 0, { { 42, kDue } } },
        TimerCase { "RunsAcrossTheClockWrap", 0xFFFFFFF0, 0x20,
            { { 0xFFFFFFFF, 0 }, { 0x0000000F, 0 }, { 0x00000010, kDue } } },
        TimerCase { "DueAcrossTheClockWrap", 0xFFFFFFF0, 0x10, { { 0x00000005, kDue } } }),
    timerName);

TEST_F(FakeClock, TimerRebasesWhenTheClockWraps)
{
    fakeNow = 0xFFFFFFF0;
    OSOneShotTimer timer {};
    ASSERT_EQ(OS_OK, osTimerStart(&timer, 0x20));
    // 0x1F of the 0x20 ms have passed: the check moves startTime up to now and leaves 1 ms
    // remaining.
    fakeNow = 0x0000000F;
    EXPECT_EQ(OS_OK, osTimerCheck(&timer));
    EXPECT_EQ(0x0000000Fu, timer.startTime);
    EXPECT_EQ(1u, timer.remaining);
}

TEST_F(FakeClock, TimerStatesAnswerStartCheckClearAndActive)
{
    OSOneShotTimer timer {};
    EXPECT_EQ(OS_E_WRONG_STATE, osTimerCheck(&timer)) << "idle";
    EXPECT_EQ(OS_E_WRONG_STATE, osTimerIsActive(&timer));

    ASSERT_EQ(OS_OK, osTimerStart(&timer, 10));
    EXPECT_EQ(OS_OK, osTimerIsActive(&timer));
    fakeNow = 10;
    EXPECT_EQ(kDue, osTimerCheck(&timer));
    EXPECT_EQ(OS_OK, osTimerIsActive(&timer)) << "expired still counts as active";

    // An expired timer can be started without clearing it; the new period counts from clock value
    // 10.
    ASSERT_EQ(OS_OK, osTimerStart(&timer, 10)) << "restart";
    EXPECT_EQ(OS_OK, osTimerCheck(&timer));

    EXPECT_EQ(OS_OK, osTimerClear(&timer));
    EXPECT_EQ(OS_E_WRONG_STATE, osTimerCheck(&timer));
    EXPECT_EQ(OS_E_WRONG_STATE, osTimerIsActive(&timer));
}

TEST_F(FakeClock, ABusyTimerIsNeitherStartedNorChecked)
{
    // 7 and 9 are marker values that show the refused start writes nothing to the record.
    OSOneShotTimer timer { OS_TIMER_STATE_BUSY, 7, 9 };
    EXPECT_EQ(OS_E_WRONG_STATE, osTimerStart(&timer, 100));
    EXPECT_EQ(OS_TIMER_STATE_BUSY, timer.state);
    EXPECT_EQ(7u, timer.startTime);
    EXPECT_EQ(9u, timer.remaining);
    EXPECT_EQ(OS_E_WRONG_STATE, osTimerCheck(&timer));
    EXPECT_EQ(OS_OK, osTimerIsActive(&timer));
}

TEST(OneShotTimerRecord, NullIsABadArgument)
{
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osTimerStart(nullptr, 1));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osTimerCheck(nullptr));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osTimerClear(nullptr));
    EXPECT_EQ(OS_E_BAD_ARGUMENT, osTimerIsActive(nullptr));
}

} // namespace
