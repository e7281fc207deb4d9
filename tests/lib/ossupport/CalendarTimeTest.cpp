/*
 * Checks the calendar functions against the host's own clock and checks the replaceable hook
 * behind setLocalTime. Readings are compared with localtime_r and gmtime_r within one second. For
 * the setter, recordClock is installed in place of the default and notes its arguments in
 * g_clockCall; the test then removes it again.
 */
#include "ossupport/CalendarTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iterator>

namespace {

struct Calendar {
    int32_t year = -1, month = -1, day = -1, weekday = -1, hour = -1, minute = -1, second = -1;
};

using Reader = int32_t (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);

// Reads the clock until the reading and the reference fall into one second.
void expectMatchesClock(Reader read, bool local)
{
    // A second may end between the two clock reads, so a reading counts only if std::time gives
    // the same value before and after it. Five attempts bound the loop.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        Calendar now;
        ASSERT_EQ(read(&now.year, &now.month, &now.day, &now.weekday, &now.hour, &now.minute, &now.second), 0);
        if (std::time(nullptr) != before)
            continue;
        std::tm expected {};
        ASSERT_NE(local ? localtime_r(&before, &expected) : gmtime_r(&before, &expected), nullptr);
        // std::tm counts years from 1900 and months from 0, while the functions under test give
        // the full year and months 1 to 12.
        EXPECT_EQ(now.year, expected.tm_year + 1900);
        EXPECT_EQ(now.month, expected.tm_mon + 1);
        EXPECT_EQ(now.day, expected.tm_mday);
        EXPECT_EQ(now.weekday, expected.tm_wday);
        EXPECT_EQ(now.hour, expected.tm_hour);
        EXPECT_EQ(now.minute, expected.tm_min);
        EXPECT_EQ(now.second, expected.tm_sec);
        return;
    }
    FAIL() << "the clock kept changing seconds";
}

TEST(CalendarTimeTest, LocalAndUtcFollowTheHostClock)
{
    expectMatchesClock(&OSSUPPORT::getLocalTime, true);
    expectMatchesClock(&OSSUPPORT::getUtcTime, false);
}

TEST(CalendarTimeTest, OutputsAreOptional)
{
    int32_t weekday = -1;
    EXPECT_EQ(OSSUPPORT::getUtcTime(nullptr, nullptr, nullptr, &weekday, nullptr, nullptr, nullptr), 0);
    EXPECT_GE(weekday, 0);
    EXPECT_LE(weekday, 6);
    EXPECT_EQ(OSSUPPORT::getLocalTime(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

struct ClockCall {
    int calls = 0;
    int32_t fields[6] {};
};
ClockCall g_clockCall;

int32_t recordClock(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    ++g_clockCall.calls;
    const int32_t fields[] = { year, month, day, hour, minute, second };
    std::copy(std::begin(fields), std::end(fields), g_clockCall.fields);
    // A result other than 0 shows that setLocalTime passes on what the installed setting returns.
    return 7;
}

TEST(CalendarTimeTest, SettingTheClockLeavesTheHostAloneUnlessASettingIsInstalled)
{
    EXPECT_EQ(OSSUPPORT::setLocalTime(2014, 1, 1, 0, 0, 0), 0);
    int32_t year = 0;
    ASSERT_EQ(OSSUPPORT::getLocalTime(&year, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    // The call above asked for 2014 and returned 0, yet the year read back is later: the default
    // setting did not touch the host clock.
    EXPECT_GT(year, 2014);

    g_clockCall = ClockCall {};
    const OSSUPPORT::LocalTimeSetting previous = OSSUPPORT::setLocalTimeSetting(&recordClock);
    EXPECT_NE(previous, nullptr);
    EXPECT_EQ(OSSUPPORT::setLocalTime(2025, 2, 1, 9, 5, 7), 7);
    EXPECT_EQ(g_clockCall.calls, 1);
    const int32_t expected[] = { 2025, 2, 1, 9, 5, 7 };
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), g_clockCall.fields));

    // Null brings the default back and returns the setting that was active. The next call gives 0
    // again and the call count stays at 1.
    EXPECT_EQ(OSSUPPORT::setLocalTimeSetting(nullptr), &recordClock);
    EXPECT_EQ(OSSUPPORT::setLocalTime(2025, 2, 1, 9, 5, 7), 0);
    EXPECT_EQ(g_clockCall.calls, 1);
}

} // namespace
