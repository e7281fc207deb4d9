/*
 * Checks how polling an event flag tests its pattern, what it reports and when it clears bits.
 * Each PollCase row creates a flag, sets more bits if asked, polls once and then reads the pattern
 * left behind. The fixture gives each row a freshly initialised layer.
 */
#include "OsLayerFixture.h"

#include <ostream>
#include <string>

namespace {

struct PollCase {
    std::string name;
    uint32_t attributes;
    uint32_t initialPattern;
    // Zero means that osSetEventFlag is not called at all.
    uint32_t setBits;
    uint32_t wantedBits;
    uint32_t mode;
    int32_t expectedResult;
    // The whole pattern as it was before clearing, or 0 when the condition is not met.
    uint32_t expectedOut;
    uint32_t patternAfter;
};

void PrintTo(const PollCase& row, std::ostream* out)
{
    *out << row.name;
}

std::string pollName(const ::testing::TestParamInfo<PollCase>& info)
{
    return info.param.name;
}

constexpr uint32_t kClear = OS_FLAG_CLEAR_ON_SUCCESS;

class EventFlagPoll : public OsLayerFixture, public ::testing::WithParamInterface<PollCase> {
protected:
    // The pattern as it stands, read with a poll that cannot change it.
    uint32_t currentPattern(uint16_t id)
    {
        uint32_t pattern = 0xDEAD;
        const int32_t result = osPollEventFlag(&pattern, id, 0xFFFFFFFF, OS_WAIT_ANY);
        // An empty pattern meets no condition, so the poll reports failure and writes 0, which is
        // the right answer here too.
        EXPECT_TRUE(result == OS_OK || result == OS_E_NOT_MET);
        return pattern;
    }
};

TEST_P(EventFlagPoll, TestsThePatternAndClearsItOnlyWhenAsked)
{
    const PollCase& row = GetParam();
    const OSEventFlagDescriptor descriptor { 0, row.attributes, row.initialPattern, "Poll" };
    uint16_t id = 0;
    ASSERT_EQ(OS_OK, osCreateEventFlag(&id, &descriptor));
    if (row.setBits) {
        ASSERT_EQ(OS_OK, osSetEventFlag(id, row.setBits));
    }

    uint32_t out = 0xDEAD;
    EXPECT_EQ(row.expectedResult, osPollEventFlag(&out, id, row.wantedBits, row.mode));
    EXPECT_EQ(row.expectedOut, out);
    // This read has to come last: on a kClear flag with bits left it succeeds as well, and so
    // clears them.
    EXPECT_EQ(row.patternAfter, currentPattern(id));
}

// SuccessClearsUnwantedBitsToo wants 0x3 of 0x7, reports 0x7 and leaves 0. Mode 0xFFFFFFFE has bit
// 0 clear and acts as wait-for-all, so 0x2 does not satisfy 0x3.
INSTANTIATE_TEST_SUITE_P(Cases, EventFlagPoll,
    ::testing::Values(
        // name, attributes, initial, set, wanted, mode, result, out, pattern after
        PollCase { "AnyOfAllBitsClearsWholePattern", kClear, 0x0F0, 0, 0xFFFFFFFF, OS_WAIT_ANY, OS_OK, 0x0F0, 0 },
        PollCase { "AnyOnEmptyPatternFails", kClear, 0, 0, 0xFFFFFFFF, OS_WAIT_ANY, OS_E_NOT_MET, 0, 0 },
        PollCase { "AllPresent", 0, 0x3, 0, 0x3, OS_WAIT_ALL, OS_OK, 0x3, 0x3 },
        PollCase { "AllWithOneMissing", 0, 0x1, 0, 0x3, OS_WAIT_ALL, OS_E_NOT_MET, 0, 0x1 },
        PollCase { "AnyWithOnePresent", 0, 0x1, 0, 0x3, OS_WAIT_ANY, OS_OK, 0x1, 0x1 },
        PollCase { "SuccessClearsUnwantedBitsToo", kClear, 0x7, 0, 0x3, OS_WAIT_ALL, OS_OK, 0x7, 0 },
        PollCase { "FailureLeavesPatternAlone", kClear, 0x4, 0, 0x3, OS_WAIT_ANY, OS_E_NOT_MET, 0, 0x4 },
        PollCase { "SetOrsIntoPattern", 0, 0x1, 0x10, 0x11, OS_WAIT_ALL, OS_OK, 0x11, 0x11 },
        PollCase { "OnlyModeBit0Counts", 0, 0x2, 0, 0x3, 0xFFFFFFFE, OS_E_NOT_MET, 0, 0x2 },
        PollCase { "OtherAttributeBitsDoNotClear", 0xFFFFFFFB, 0x8, 0, 0x8, OS_WAIT_ALL, OS_OK, 0x8, 0x8 }),
    pollName);

} // namespace
