/*
 * Runs one table of channel kinds and indices through the three functions that give a channel's
 * built-in, USB and slot input port. In all three a result of -1 means that the channel has no
 * such port.
 */
#include "CommonTestSupport.h"

#include <string>

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/SelChModule/util_InputPortMaps.h"

using ZEPHRA::ZephraChInfo;

namespace {

using InputPortMapsTest = CommonFixture;

TEST_F(InputPortMapsTest, EachFamilyMapsTheInputSideChannels)
{
    // The second input range counts after the first.
    const int32_t second = ZephraChInfo::getInputChCount();
    // Repeats the wrap of the first range: a count of 32 gives port 0, while 40 is past the maps
    // and gives -1. The slot map takes the count unchanged.
    const int32_t secondPort = second < 32 ? second : second < 40 ? second - 32 : -1;
    // In these rows the slot map goes on where the others stop: input 40 is still slot 40, and
    // stereo inputs start at 60, so index 4 is 64.
    const struct {
        int32_t kind;
        int32_t index;
        int32_t builtIn;
        int32_t usb;
        int32_t slot;
    } cases[] = {
        { ZephraChInfo::kInput, 16, 16, 16, 16 },
        { ZephraChInfo::kInput, 31, 31, 31, 31 },
        { ZephraChInfo::kInput, 32, 0, 0, 32 }, // inputs 33 to 40 read the first ports again
        { ZephraChInfo::kInput, 39, 7, 7, 39 },
        { ZephraChInfo::kInput, 40, -1, -1, 40 }, // beyond the maps
        { ZephraChInfo::kInput, -1, -1, -1, -1 },
        { ZephraChInfo::kInput2, 0, secondPort, secondPort, second },
        { ZephraChInfo::kStereoInput, 0, 0, 0, 60 },
        { ZephraChInfo::kStereoInput, 1, 1, 0, 61 }, // both sides of stereo input 1 read USB 0
        { ZephraChInfo::kStereoInput, 3, 3, 33, 63 },
        { ZephraChInfo::kStereoInput, 4, -1, -1, 64 },
        { ZephraChInfo::kStereoInput, -2, -1, -1, -1 },
        { ZephraChInfo::kMix, 0, -1, -1, -1 },
        { ZephraChInfo::kFxReturn, 0, -1, -1, -1 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + std::to_string(row.index));
        EXPECT_EQ(ZEPHRA::builtInInputPortOfChannel(row.kind, row.index), row.builtIn);
        EXPECT_EQ(ZEPHRA::usbInputPortOfChannel(row.kind, row.index), row.usb);
        EXPECT_EQ(ZEPHRA::slotInputPortOfChannel(row.kind, row.index), row.slot);
    }
}

} // namespace
