/*
 * Serves the channel-link engine's constant tables and small conversions of link kinds. Each table
 * function hands out a pointer into a static array with its row count and, where all rows share
 * one field, that field's index. The arrays live as long as the program, so callers may keep the
 * pointers and must not free them. There is no mutable state and no required order of calls.
 */
#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"

#include <cstring>

namespace MMSFUNC {

namespace {
    constexpr int32_t kMixingField = FieldCollectionForPZ::kMixingRow;
    constexpr int32_t kVolatileField = FieldCollectionForPZ::kVolatileRow;
    constexpr int32_t kStatusField = FieldCollectionForPZ::kStatusRow;
    // One past the last field row, so it can't be mistaken for the index of a real field.
    constexpr int32_t kNoField = FieldCollectionForPZ::kFieldCount;
    constexpr int32_t kFirstBusKind = 3;

    // The position in this array is the link kind: index 3 gives "Mix". Reordering it would break
    // the kind numbers written in the rows below.
    constexpr const char* kCollections[] = { "InputChannel", "StInChannel", "FxRtnChannel", "Mix", "Matrix" };
    constexpr int32_t kCollectionCount = sizeof(kCollections) / sizeof(kCollections[0]);

    constexpr ChannelLinkParameterRow kGroupIdRows[] = {
        { "InputChannel/ChannelLink/GroupId", 0, 0 },
        { "StInChannel/ChannelLink/GroupId", 1, 0 },
        { "FxRtnChannel/ChannelLink/GroupId", 2, 0 },
    };

    constexpr const char* kEqSwitches[] = { "ChannelLink/Input/Filters", "ChannelLink/Input/EQ" };
    constexpr const char* kDelaySwitches[] = { "ChannelLink/Input/Delay" };

    // The last number of a row is the length of its switch list, written by hand: kEqSwitches has
    // two entries, kDelaySwitches one. It must change together with the array, as the row holds
    // only a pointer.
    constexpr ChannelLinkExtraLinkerRow kExtraLinkerRows[] = {
        { kMixingField, nullptr, "InputChannel/PEQ", 0, kEqSwitches, 2 },
        { kMixingField, nullptr, "InputChannel/Delay", 0, kDelaySwitches, 1 },
        { kMixingField, nullptr, "StInChannel/Delay", 1, kDelaySwitches, 1 },
        { kMixingField, nullptr, "FxRtnChannel/Delay", 2, kDelaySwitches, 1 },
    };

    constexpr const char* kRelativeValuePrefix = "ChannelLink/RelativeValue";
    // Equals the number of names in the prefix, "ChannelLink" and "RelativeValue".
    constexpr uint32_t kRelativeValueLevels = 2;

    constexpr ChannelLinkParameterRow kTemporaryOffRows[] = {
        { "ChannelLink/Input/TemporaryOff", 0, 1 },
    };

    constexpr const char* kToMixSwitches[] = { "ChannelLink/Input/ToMix/On" };
    constexpr const char* kHeadAmpSwitches[] = { "ChannelLink/Input/HeadAmp/Gain" };
    constexpr const char* kGainSwitches[] = { "ChannelLink/Input/HeadAmp/Gain", "ChannelLink/Input/ChannelGain" };
    constexpr int32_t kInputKinds[] = { 0, 1, 2 };
    constexpr int32_t kInputKind[] = { 0 };
    constexpr int32_t kStereoInputKind[] = { 1 };
    constexpr int32_t kFxReturnKind[] = { 2 };

    // The trigger's own kind and the kinds to re-read can differ: "Mix/BusType" belongs to kind 3,
    // yet it re-reads the to-mix switch of input kinds 0 to 2. The first row has null lists with
    // counts of 0, so readers must go by the counts before they touch the pointers. Both counts
    // are kept by hand.
    constexpr ChannelLinkTriggerRow kTriggerRows[] = {
        { kMixingField, { "InputChannel/Signal/Relation", 0, 0 }, nullptr, 0, nullptr, 0 },
        { kMixingField, { "Mix/BusType", 3, 0 }, kToMixSwitches, 1, kInputKinds, 3 },
        { kMixingField, { "InputChannel/Patch/Source", 0, 0 }, kHeadAmpSwitches, 1, kInputKind, 1 },
        { kMixingField, { "StInChannel/Patch/Source", 1, 0 }, kHeadAmpSwitches, 1, kStereoInputKind, 1 },
        { kMixingField, { "FxRtnChannel/Patch/Source", 2, 0 }, kHeadAmpSwitches, 1, kFxReturnKind, 1 },
        { kVolatileField, { "InputChannel/GainUnlink", 0, 0 }, kGainSwitches, 2, kInputKind, 1 },
        { kVolatileField, { "StInChannel/GainUnlink", 1, 0 }, kGainSwitches, 2, kStereoInputKind, 1 },
        { kVolatileField, { "FxRtnChannel/GainUnlink", 2, 0 }, kGainSwitches, 2, kFxReturnKind, 1 },
        { kStatusField, { "Dante/RemoteDevice/HeadAmp/Enable", 0, 1 }, kHeadAmpSwitches, 1, kInputKind, 1 },
    };

    // N is deduced from the array, so adding a row to a table updates the count that callers get.
    // Null outputs are skipped one by one.
    template <typename Row, uint32_t N> void giveTable(const Row (&rows)[N], const Row** table, uint32_t* count)
    {
        if (table != nullptr)
            *table = rows;
        if (count != nullptr)
            *count = N;
    }

    void giveField(int32_t fieldIndex, int32_t* out)
    {
        if (out != nullptr)
            *out = fieldIndex;
    }

    bool isInputKind(int32_t linkKind)
    {
        return linkKind >= 0 && linkKind < kFirstBusKind;
    }

} // namespace

int32_t linkKindIsBus(int32_t linkKind)
{
    return isInputKind(linkKind) ? 0 : 1;
}

// The two bus kinds fall together here: kind 1 gives 1 with flag 0, while kinds 3 and 4 both give
// 3 with flag 1.
int32_t linkKindCode(int32_t linkKind, int32_t* flag)
{
    const bool input = isInputKind(linkKind);
    if (flag != nullptr)
        *flag = input ? 0 : 1;
    return input ? linkKind : kFirstBusKind;
}

// The flag wins over the kind: (0, 2) gives 2, (0, 3) gives 5 and (1, 0) gives 5. A bus is slot 5
// here but code 3 in linkKindCode, so the two results can't be exchanged.
int32_t linkKindSlot(int32_t flag, int32_t linkKind)
{
    constexpr int32_t kBusSlot = 5;
    if (flag != 0)
        return kBusSlot;
    return isInputKind(linkKind) ? linkKind : kBusSlot;
}

int32_t linkKindBase(int32_t flag)
{
    return flag != 0 ? 0 : kFirstBusKind;
}

const char* linkKindCollection(uint32_t* nameSize, int32_t linkKind)
{
    const bool known = linkKind >= 0 && linkKind < kCollectionCount;
    const char* name = known ? kCollections[linkKind] : nullptr;
    // The terminator counts: "Mix" gives 4 and "InputChannel" 13. strlen runs only for a known
    // kind, as name is null otherwise.
    if (nameSize != nullptr)
        *nameSize = known ? static_cast<uint32_t>(std::strlen(name) + 1) : 0;
    return name;
}

int32_t channelLinkGroupIdTable(int32_t* fieldIndex, const ChannelLinkParameterRow** table, uint32_t* count)
{
    giveField(kMixingField, fieldIndex);
    giveTable(kGroupIdRows, table, count);
    return 0;
}

int32_t channelLinkExtraLinkerTable(const ChannelLinkExtraLinkerRow** table, uint32_t* count)
{
    giveTable(kExtraLinkerRows, table, count);
    return 0;
}

// The outputs are filled although the call fails, so a caller that ignores the result still sees
// an empty table and not its own old values.
int32_t channelLinkParameterFlagTable(int32_t* fieldIndex, const ChannelLinkParameterRow** table, uint32_t* count)
{
    giveField(kNoField, fieldIndex);
    if (table != nullptr)
        *table = nullptr;
    if (count != nullptr)
        *count = 0;
    return kResultFailed;
}

int32_t channelLinkRelativeValueLocation(
    int32_t* fieldIndex, const char** prefix, uint32_t* prefixSize, uint32_t* levelCount)
{
    giveField(kVolatileField, fieldIndex);
    if (prefix != nullptr)
        *prefix = kRelativeValuePrefix;
    if (prefixSize != nullptr)
        *prefixSize = static_cast<uint32_t>(std::strlen(kRelativeValuePrefix) + 1);
    if (levelCount != nullptr)
        *levelCount = kRelativeValueLevels;
    return 0;
}

int32_t channelLinkTemporaryOffTable(int32_t* fieldIndex, const ChannelLinkParameterRow** table, uint32_t* count)
{
    giveField(kVolatileField, fieldIndex);
    giveTable(kTemporaryOffRows, table, count);
    return 0;
}

int32_t channelLinkTriggerTable(const ChannelLinkTriggerRow** table, uint32_t* count)
{
    giveTable(kTriggerRows, table, count);
    return 0;
}

} // namespace MMSFUNC
