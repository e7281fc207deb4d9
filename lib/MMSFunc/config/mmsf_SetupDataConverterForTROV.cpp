/*
 * Converts a field holding the other family's data in place, in two independent steps: the
 * recall-safe targets get this console's patch bits, and the mute masters are switched off and
 * given their default names. Both steps reach the data through import addresses built from the
 * field and a path. The exported function runs both even when the first fails, then folds their
 * results into one, so a failure can leave the field partly converted.
 */
#include "MMSFunc/config/mmsf_SetupDataConverterForTROV.h"

#include "MMSFunc/config/mmsf_ImportAddressForTROV.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstddef>
#include <vector>

namespace {

using MMSFUNC::isFailure;
using MMSFUNC::kResultFailed;
using MMSFUNC::kResultOk;
using MMSFUNC::makeImportAddressForTROV;
using MMSFUNC::MMSAddress;


// RecallSafe[0]/PZ[0]/<kind>[*]/Target[0]
constexpr const char* kTargetPaths[] = {
    "RecallSafe/PZ/InputChannel/Target",
    "RecallSafe/PZ/StInChannel/Target",
    "RecallSafe/PZ/FxRtnChannel/Target",
    "RecallSafe/PZ/Mix/Target",
    "RecallSafe/PZ/Matrix/Target",
    "RecallSafe/PZ/Stereo/Target",
};
// Level of the path's third element, the channel kind, counted from 0; this is the index that
// varies.
constexpr uint32_t kChannelLevel = 2;
// The other family's single "with patch" bit stands for both bits this console has for it.
constexpr uint32_t kForeignTargetBit = 0x40;
constexpr uint32_t kTargetBits = 0x300;

// 0 when nothing needed converting or the converted targets were written back.
int32_t convertTargets(MMS::IField* field, const char* path)
{
    // A depth of 2 or less means the path has no channel level to put the wildcard on.
    MMSAddress target = makeImportAddressForTROV(field, path);
    if (target.depth() <= kChannelLevel)
        return kResultFailed;
    target.setWildcard(kChannelLevel);
    std::vector<KVariant> targets;
    // A wildcard read leaves out what it could not read: only the full count is the array.
    if (isFailure(target.getValues(MMSAddress::kAccessValue, targets))
        || targets.size() != static_cast<size_t>(target.getMaxIndex(kChannelLevel)) + 1)
        return kResultFailed;
    bool changed = false;
    for (KVariant& element : targets) {
        const uint32_t bits = static_cast<uint32_t>(element.getInteger());
        if ((bits & kForeignTargetBit) == 0)
            continue;
        // For example 0x41 becomes 0x301: bit 0x40 goes, 0x300 comes in and the other bits stay. A
        // second run finds 0x40 clear and changes nothing.
        element = KVariant((bits & ~kForeignTargetBit) | kTargetBits);
        changed = true;
    }
    // Without a changed element the field is not written at all.
    if (!changed)
        return kResultOk;
    return isFailure(target.setValues(targets, 0)) ? kResultFailed : kResultOk;
}

int32_t convertRecallSafeTargets(MMS::IField* field)
{
    // A failed path is remembered, but the remaining ones are still converted.
    int32_t result = kResultOk;
    for (const char* path : kTargetPaths) {
        if (isFailure(convertTargets(field, path)))
            result = kResultFailed;
    }
    return result;
}

int32_t resetMuteMasters(MMS::IField* field)
{
    MMSAddress on = makeImportAddressForTROV(field, "MuteMaster/On");
    MMSAddress name = makeImportAddressForTROV(field, "MuteMaster/Name");
    if (on.depth() == 0 || name.depth() == 0)
        return kResultFailed;
    int32_t result = kResultOk;
    // getMaxIndex gives the last index, so a maximum of 7 means 8 masters.
    const int32_t masterCount = on.getMaxIndex(0) + 1;
    for (int32_t master = 0; master < masterCount; ++master) {
        if (isFailure(on.setIndex(0, master)) || isFailure(name.setIndex(0, master))) {
            K_DBGBRK();
            return kResultFailed;
        }
        KVariant defaultName;
        // The chain stops at its first failure, so a master whose On write fails keeps its name;
        // the loop still goes on to the next master.
        if (isFailure(on.setValue(KVariant(static_cast<uint8_t>(0)), 0)) || isFailure(name.getDefaultValue(defaultName))
            || isFailure(name.setValue(defaultName, 0)))
            result = kResultFailed;
    }
    return result;
}

} // namespace

extern "C" int32_t setupDataConverterForTROV(MMS::IField* field)
{
    if (field == nullptr)
        return kResultFailed;
    const int32_t targets = convertRecallSafeTargets(field);
    const int32_t muteMasters = resetMuteMasters(field);
    return isFailure(targets) || isFailure(muteMasters) ? kResultFailed : kResultOk;
}
