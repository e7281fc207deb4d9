/*
 * Checks the conversion from a linear level to a meter byte, and from that byte back to dB, where
 * 126 means 0 dB and 127 means over.
 */
#include "meterpool/MeterValue.h"

#include <gtest/gtest.h>

#include <cmath>

using METERPOOL::meterValueFromLevel;
using METERPOOL::meterValueToDb;

namespace {

struct LevelCase {
    float level;
    float offset;
    uint8_t expected;
};

class MeterValueFromLevel : public ::testing::TestWithParam<LevelCase> { };

TEST_P(MeterValueFromLevel, Converts)
{
    const LevelCase& c = GetParam();
    EXPECT_EQ(meterValueFromLevel(c.level, c.offset), c.expected) << c.level << " offset " << c.offset;
}

// 0.1 is -20 dB and gives 126 - 20 = 106; 0.5 is about -6.02 dB, truncates to -6 and gives 120.
// Negative levels and NAN count as silence.
INSTANTIATE_TEST_SUITE_P(Levels, MeterValueFromLevel,
    ::testing::Values(LevelCase { 0.0f, 0.0f, 0 }, LevelCase { -0.0f, 0.0f, 0 }, LevelCase { 1.0f, 0.0f, 126 },
        LevelCase { 1.5f, 0.0f, 127 }, LevelCase { 0.5f, 0.0f, 120 }, LevelCase { 5.0e-7f, 0.0f, 0 },
        LevelCase { 0.1f, 0.0f, 106 }, LevelCase { 0.99f, -0.08f, 126 }, LevelCase { -0.5f, 0.0f, 0 },
        LevelCase { NAN, 0.0f, 0 },
        // -125.9 dB truncates to -125: the quietest value that still shows.
        LevelCase { 5.07e-7f, 0.0f, 1 },
        // A positive offset never wraps past "over".
        LevelCase { 0.99f, 20.0f, 127 }));

TEST(MeterValueToDb, CoversTheWholeByte)
{
    EXPECT_EQ(meterValueToDb(0), -126);
    EXPECT_EQ(meterValueToDb(126), 0);
    EXPECT_EQ(meterValueToDb(127), 1);
    // Bytes above 127 read as "over" too.
    EXPECT_EQ(meterValueToDb(200), 1);
}

} // namespace
