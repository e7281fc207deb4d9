/*
 * Maps bank values, mixer types and target bus codes by fixed ranges and cases, without any state.
 * Input outside them is no error but falls back to bank 0, row 4 or no channel.
 */
#include "FaderBank/faderbank_BankNumbers.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMixerType.h"

namespace FaderBank {

namespace {

    constexpr int32_t kHighestBank = 8;

} // namespace

int32_t bankFromSelectedBankValue(int32_t value)
{
    return value >= 1 && value <= kHighestBank ? value : 0;
}

int32_t selectedBankValueFromBank(int32_t bank)
{
    return bank >= 1 && bank <= kHighestBank ? bank : 0;
}

uint32_t stripTableRowOfMixerType(int32_t mixerType)
{
    switch (mixerType) {
    case 4:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 6:
        return 5;
    default:
        return 4;
    }
}

ZEPHRA::ZephraChInfo sendsOnFaderTargetChannel(int32_t bus, int32_t mixerType)
{
    using ZEPHRA::ZephraChInfo;
    if (bus == 0)
        return ZephraChInfo(ZephraChInfo::kStereo, 0);
    if (bus >= 1 && bus <= 8)
        return ZephraChInfo(ZephraChInfo::kMix, bus - 1);
    // Stereo mix numbers advance by two: bus 9 gives 0, bus 10 gives 2 and bus 14 gives 10.
    if (bus >= 9 && bus <= 14)
        return ZephraChInfo(ZephraChInfo::kStereoMix, 2 * (bus - 9));
    // On other mixer types codes 15 and 16 match no later range either and end as no channel.
    if (bus >= 15 && bus <= 16 && ZEPHRA::isThisConsoleMixerType(mixerType))
        return ZephraChInfo(ZephraChInfo::kFxBus, bus - 15);
    if (bus >= 17 && bus <= 20)
        return ZephraChInfo(ZephraChInfo::kMatrix, bus - 17);
    return noChannel();
}

ZEPHRA::ZephraChInfo noChannel()
{
    ZEPHRA::ZephraChInfo none;
    none.clear();
    return none;
}

} // namespace FaderBank
