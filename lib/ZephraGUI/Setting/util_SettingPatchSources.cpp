/*
 * Holds the two fixed lists of input sources for the patch grids and picks one by mixer type. Both
 * lists are static, so the returned pointer stays valid and the caller must not free it.
 */
#include "ZephraGUI/Setting/util_SettingPatchSources.h"

#include "ZephraCore/PatchValue.h"

#include <iterator>

namespace ZEPHRA {

namespace {
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kEmpty = kSettingPatchEmptyKind;

    // USB takes two consecutive rows, 0 with 16 and then 16 with 2. In the last column but one,
    // that 2 and the 6 of the empty row add up to 8, as do the 2, 2, 2, 1 and 1 of the rows after
    // it.
    const SettingPatchPlateItem kInputSourcesWithDante[] = {
        { 0, PatchValue::kBuiltInInput, 0, 0, 0, 16, 1 },
        { 0, PatchValue::kDanteInput, 0, 0, 0, 16, 1 },
        { 0, PatchValue::kUSBInput, 0, 0, 0, 16, 1 },
        { 0, PatchValue::kUSBInput, 0, 0, 16, 2, 1 },
        { 0, kEmpty, 0, 0, 0, 6, 1 },
        { 0, PatchValue::kPlayback, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kEffectOutput, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kEffectOutput, 0, 0, 16, 2, 1 },
        { 0, kEmpty, 0, 0, 0, 1, 1 },
        { 0, PatchValue::kNone, 0, 0, 0, 1, 1 },
    };
    const SettingPatchPlateItem kInputSources[] = {
        { 0, PatchValue::kBuiltInInput, 0, 0, 0, 16, 1 },
        { 0, PatchValue::kUSBInput, 0, 0, 0, 16, 1 },
        { 0, PatchValue::kUSBInput, 0, 0, 16, 2, 1 },
        { 0, kEmpty, 0, 0, 0, 6, 1 },
        { 0, PatchValue::kPlayback, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kEffectOutput, 0, 0, 0, 2, 1 },
        { 0, PatchValue::kEffectOutput, 0, 0, 16, 2, 1 },
        { 0, kEmpty, 0, 0, 0, 1, 1 },
        { 0, PatchValue::kNone, 0, 0, 0, 1, 1 },
        { 0, PatchValue::kDanteInput, 0, 0, 0, 16, 0 },
    };
} // namespace

const SettingPatchPlateItem* inputPatchSources(int32_t mixerType, int32_t& count)
{
    // Any type other than the Dante one, even an unknown number, gets the second list, so the
    // result is never null.
    if (mixerType == kDanteMixerType) {
        count = static_cast<int32_t>(std::size(kInputSourcesWithDante));
        return kInputSourcesWithDante;
    }
    count = static_cast<int32_t>(std::size(kInputSources));
    return kInputSources;
}

} // namespace ZEPHRA
