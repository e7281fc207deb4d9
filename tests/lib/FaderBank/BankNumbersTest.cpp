/*
 * Runs three FaderBank conversions over tables of inputs and expected results: a stored
 * selected-bank value to a bank number and back, a mixer type to a strip table row, and a target
 * bus code to a channel. Input outside the known range is expected to give a fallback, so the
 * tables list the edges of each range beside ordinary values.
 */
#include "FaderBank/faderbank_BankNumbers.h"
#include "ZephraCore/ZephraChInfo.h"

#include <gtest/gtest.h>

namespace {

using ZEPHRA::ZephraChInfo;

TEST(BankNumbersTest, SelectedBankValuesOutsideZeroToEightMeanBankZero)
{
    const struct {
        int32_t value;
        // One expected column serves both directions, because 1 to 8 map to themselves while 9, -1
        // and 255 give 0 either way.
        int32_t bank;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 6, 6 }, { 7, 7 }, { 8, 8 }, { 9, 0 }, { -1, 0 }, { 255, 0 } };
    for (const auto& c : cases) {
        EXPECT_EQ(FaderBank::bankFromSelectedBankValue(c.value), c.bank) << c.value;
        EXPECT_EQ(FaderBank::selectedBankValueFromBank(c.value), c.bank) << c.value;
    }
}

TEST(BankNumbersTest, MixerTypesPickTheirStripTableRow)
{
    const struct {
        int32_t mixerType;
        // A mixer type is not itself a row index: type 4 takes row 0 and type 6 row 5, while 0, 7
        // and -1 share row 4 with type 5.
        uint32_t row;
    } cases[] = { { 4, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 5, 4 }, { 0, 4 }, { 7, 4 }, { -1, 4 }, { 6, 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(FaderBank::stripTableRowOfMixerType(c.mixerType), c.row) << c.mixerType;
}

TEST(BankNumbersTest, TargetBusCodesNameTheLastStripsChannel)
{
    const struct {
        int32_t bus;
        int32_t mixerType;
        int32_t kind;
        // On type 6, stereo mix numbers advance by two per code, so code 12 gives 2 * (12 - 9) =
        // 6.
        int32_t number;
    } cases[] = {
        { 0, 6, ZephraChInfo::kStereo, 0 },
        { 1, 6, ZephraChInfo::kMix, 0 },
        { 8, 6, ZephraChInfo::kMix, 7 },
        { 9, 6, ZephraChInfo::kStereoMix, 0 },
        { 12, 6, ZephraChInfo::kStereoMix, 6 },
        { 14, 6, ZephraChInfo::kStereoMix, 10 },
        { 15, 6, ZephraChInfo::kFxBus, 0 },
        { 16, 5, ZephraChInfo::kFxBus, 1 },
        { 15, 0, ZephraChInfo::kFxBus, 0 },
        { 15, 1, ZephraChInfo::kNone, -1 }, // the other family has no effect buses here
        { 17, 6, ZephraChInfo::kMatrix, 0 },
        { 20, 6, ZephraChInfo::kMatrix, 3 },
        { 21, 6, ZephraChInfo::kNone, -1 },
        { -1, 6, ZephraChInfo::kNone, -1 },
    };
    for (const auto& c : cases) {
        const ZephraChInfo channel = FaderBank::sendsOnFaderTargetChannel(c.bus, c.mixerType);
        EXPECT_EQ(channel.getKind(), c.kind) << c.bus << " on type " << c.mixerType;
        EXPECT_EQ(channel.getNumber(), c.number) << c.bus << " on type " << c.mixerType;
    }
}

} // namespace
