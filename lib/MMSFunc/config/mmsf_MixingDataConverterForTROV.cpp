/*
 * Adapts imported data of the other console family in two separate ways. headAmpGainClampForTROV
 * works on a raw image: it checks the layout, reads the 16 gains into an array, clamps them there
 * and writes the array back in one call. mixingDataConverterForTROV works on a field through
 * addresses, clearing the input relations and then copying the effect bus labels to the returns.
 * The two share no state, and failures of the single steps are folded into kResultFailed.
 */
#include "MMSFunc/config/mmsf_MixingDataConverterForTROV.h"

#include "MMSFunc/config/mmsf_ImportAddressForTROV.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "klib/Report.h"
#include "mms/ImageFunctions.h"
#include "mms/ImageLocator.h"
#include "mms/ParameterType.h"
#include "mms/SerializedRoot.h"

#include <algorithm>
#include <vector>

namespace {

using MMSFUNC::isFailure;
using MMSFUNC::kResultFailed;
using MMSFUNC::kResultOk;
using MMSFUNC::makeImportAddressForTROV;
using MMSFUNC::MMSAddress;


// Head amps of the built-in inputs: BuiltIn[0]/InputPort[0..15]/HeadAmp[0]/Gain[0].
constexpr char kGainPath[] = "BuiltIn/InputPort/HeadAmp/Gain";
constexpr uint32_t kGainLevels = 4;
constexpr uint32_t kFirstGain[kGainLevels] = { 0, 0, 0, 0 };
// Both ends are inclusive: only the InputPort level runs, from 0 to 15, which makes the 16
// elements the array holds.
constexpr uint32_t kLastGain[kGainLevels] = { 0, 15, 0, 0 };
constexpr uint32_t kBuiltInInputCount = 16;
constexpr int32_t kLowestGain = 0;
constexpr int32_t kHighestGain = 6400;

// The image must hold the gains as signed 32-bit numbers: a foreign layout would be read as
// zeros or cut and then written back as such.
bool holdsSignedGains(const MMS::SerializedRoot& root)
{
    MMS::ImageLocation location {};
    return !isFailure(MMS::ImageLocator(root).byPath(kGainPath, sizeof kGainPath, kFirstGain, kGainLevels, &location))
        && location.isParameter && location.parameter.elementSize == sizeof(int32_t)
        && MMS::Image::valueClassMatches(location.parameter, MMS::kTypeInt32);
}

// The image functions take values as they stand; an image in the other byte order is
// swapped here so that the clamp sees the real gains.
int32_t gainOf(int32_t stored, bool foreignOrder)
{
    // The swap is its own inverse, so the same call serves before and after the clamp. A gain of
    // 100 in the other order reads as 0x64000000 and without the swap would be clamped to 6400.
    return foreignOrder ? static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(stored))) : stored;
}

constexpr uint32_t kInputChannelCount = 16;

struct LabelPart {
    const char* busPath;
    const char* returnPath;
};
constexpr LabelPart kLabelParts[] = {
    { "FxBus/Label/Name", "FxRtnChannel/Label/Name" },
    { "FxBus/Label/Icon", "FxRtnChannel/Label/Icon" },
    { "FxBus/Label/Color", "FxRtnChannel/Label/Color" },
};
constexpr size_t kLabelPartCount = sizeof kLabelParts / sizeof kLabelParts[0];
// Effect bus j feeds the return pair 2j, 2j + 1.
constexpr int32_t kReturnsPerBus = 2;

int32_t clearInputRelations(MMS::IField* field)
{
    MMSAddress relation = makeImportAddressForTROV(field, "InputChannel/Signal/Relation");
    if (relation.depth() == 0)
        return kResultFailed;
    // The wildcard on level 0 lets one write cover the input channels, with one zero in the vector
    // for each of the 16.
    relation.setWildcard(0);
    const std::vector<KVariant> zeros(kInputChannelCount, KVariant(static_cast<uint8_t>(0)));
    return isFailure(relation.setValues(zeros, 0)) ? kResultFailed : kResultOk;
}

int32_t copyBusLabelsToReturns(MMS::IField* field)
{
    MMSAddress from[kLabelPartCount];
    MMSAddress to[kLabelPartCount];
    // The six addresses are made before the first copy, so a path that cannot be resolved fails
    // with the labels untouched.
    for (size_t part = 0; part < kLabelPartCount; ++part) {
        from[part] = makeImportAddressForTROV(field, kLabelParts[part].busPath);
        to[part] = makeImportAddressForTROV(field, kLabelParts[part].returnPath);
        if (from[part].depth() == 0 || to[part].depth() == 0)
            return kResultFailed;
    }
    int32_t result = kResultOk;
    const int32_t busCount = from[0].getMaxIndex(0) + 1;
    for (int32_t bus = 0; bus < busCount; ++bus) {
        for (size_t part = 0; part < kLabelPartCount; ++part) {
            // Bus 3 goes to return 6, and return 7 is left as it is.
            if (isFailure(from[part].setIndex(0, bus)) || isFailure(to[part].setIndex(0, kReturnsPerBus * bus))) {
                K_DBGBRK();
                return kResultFailed;
            }
            KVariant value;
            // A label that cannot be copied marks the result as failed but does not stop the
            // others from being copied.
            if (isFailure(from[part].getValue(value)) || isFailure(to[part].setValue(value, 0)))
                result = kResultFailed;
        }
    }
    return result;
}

} // namespace

extern "C" int32_t headAmpGainClampForTROV(uint8_t* image, uint32_t size)
{
    if (image == nullptr || size == 0)
        return kResultFailed;
    MMS::SerializedRoot root;
    if (isFailure(root.open(image, size, nullptr)) || !holdsSignedGains(root))
        return kResultFailed;
    const bool foreignOrder = root.swapped();
    KVariantArray gains(KVariant::TypeInt32, sizeof(int32_t), kBuiltInInputCount);
    if (isFailure(mmsImageGetArray(
            image, size, nullptr, kGainPath, sizeof kGainPath, kFirstGain, kLastGain, kGainLevels, &gains)))
        return kResultFailed;
    // The clamped values stay in the array until the loop is through, so a failure in here leaves
    // the image unwritten.
    for (uint32_t i = 0; i < kBuiltInInputCount; ++i) {
        KVariant stored;
        if (isFailure(gains.getAt(&stored, i)))
            return kResultFailed;
        const int32_t clamped = std::clamp(gainOf(stored.getInteger(), foreignOrder), kLowestGain, kHighestGain);
        if (isFailure(gains.setAt(i, KVariant(gainOf(clamped, foreignOrder)))))
            return kResultFailed;
    }
    return isFailure(mmsImageSetArray(
               image, size, nullptr, kGainPath, sizeof kGainPath, kFirstGain, kLastGain, kGainLevels, &gains, false, 0))
        ? kResultFailed
        : kResultOk;
}

extern "C" int32_t mixingDataConverterForTROV(MMS::IField* field)
{
    if (field == nullptr)
        return kResultFailed;
    const int32_t relations = clearInputRelations(field);
    // Runs even when the relations failed; either failure makes the whole call fail, and what was
    // already changed in the field stays.
    const int32_t labels = copyBusLabelsToReturns(field);
    return isFailure(relations) || isFailure(labels) ? kResultFailed : kResultOk;
}
