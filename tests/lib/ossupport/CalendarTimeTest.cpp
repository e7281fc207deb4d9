#include "ossupport/CalendarTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

struct Calendar {
    int32_t year = -1, month = -1, day = -1, weekday = -1, hour = -1, minute = -1, second = -1;
};

using Reader = int32_t (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);

// Reads the clock until the reading and the reference fall into one second.
void expectMatchesClock(Reader read, bool local)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        Calendar now;
        ASSERT_EQ(read(&now.year, &now.month, &now.day, &now.weekday, &now.hour, &now.minute, &now.second), 0);
        if (std::time(nullptr) != before)
            continue;
        std::tm expected {};
        ASSERT_NE(local ? localtime_r(&before, &expected) : gmtime_r(&before, &expected), nullptr);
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

} // namespace
