/*
 * Holds the constant link configuration and hands out pointers and references into it. A key row
 * describes one switch of a group and points at a list of numbers, which pick the entries the
 * switch governs, so a reader goes from key row to index list to parameter paths. Positions carry
 * the meaning: the index lists refer to kEntries by position and kHeadAmpGainRow refers to kKeys
 * by position, so inserting a row shifts what those numbers name. The head-amp gain and the patch
 * sources stand apart and have their own accessors. Nothing is written at run time, so the calls
 * need no order.
 */
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkTables.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"

#include <cstring>

namespace MMSFUNC {

namespace {
    // These values fill ChannelLinkEntry::fieldIndex. They are unrelated to the row numbers of
    // kKeys that the lookup functions below return.
    constexpr int32_t kMixing = FieldCollectionForPZ::kMixingRow;
    constexpr int32_t kProcessing = FieldCollectionForPZ::kProcessingRow;
    constexpr int32_t kSetup = FieldCollectionForPZ::kSetupRow;
    constexpr int32_t kVolatile = FieldCollectionForPZ::kVolatileRow;

// Builds the three paths in link-kind order by joining adjacent string literals, so both arguments
// must be literals. With "" and "/Gate", slot 1 becomes "StInChannel/Gate".
#define TZ8_EACH_KIND(prefix, suffix)                                                                                  \
    {                                                                                                                  \
        prefix "InputChannel" suffix, prefix "StInChannel" suffix, prefix "FxRtnChannel" suffix                        \
    }
// Fills the slot of link kind 0 and leaves the other two null, which marks the parameter as absent
// for stereo inputs and effect returns.
#define TZ8_INPUT_ONLY(path)                                                                                           \
    {                                                                                                                  \
        path, nullptr, nullptr                                                                                         \
    }

    // An excluded parameter stands before the collection that contains it, for example row 13
    // (Gate/KeyIn) before row 14 (Gate); keep that order when adding rows. The same path may
    // appear twice with different modes: ToMix/On is excluded in row 27 and absolute in row 30,
    // and different switches refer to the two rows.
    constexpr ChannelLinkEntry kEntries[] = {
        { kMixing, kModeRelative, TZ8_EACH_KIND("", "/Input/Gain"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/Bank/HPF"), 0, -1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/OneKnobBackup/HPF"), 0, -1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/On"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/Bank/Type"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/Bank/OneKnob"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/Bank/BandL"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/Bank/Band"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/Bank/BandH"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/OneKnobBackup/BandL"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/OneKnobBackup/Band"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_INPUT_ONLY("InputChannel/PEQ/OneKnobBackup/BandH"), 0, 1 },
        { kMixing, kModeAbsolute, { nullptr, "StInChannel/PEQ", "FxRtnChannel/PEQ" }, 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/Gate/KeyIn"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/Gate"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/Comp/KeyIn"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/Comp"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/Delay/LRLink"), 0, 1 },
        { kMixing, kModeRelative, TZ8_EACH_KIND("", "/Delay/Time"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/Delay/On"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/MuteGroup"), 0, -1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/Fader/On"), 0, 1 },
        { kVolatile, kModeAbsolute, TZ8_EACH_KIND("MuteTemporaryOff/", "/On"), 1, 2 },
        { kMixing, kModeRelativeLevel, TZ8_EACH_KIND("", "/Fader/Level"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/ToStereo/Pan"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToStereo"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/ToMix/Pan"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/ToMix/On"), 0, 1 },
        { kMixing, kModeRelativeLevel, TZ8_EACH_KIND("", "/ToMix/Level"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToMix"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToMix/On"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/ToMatrix/Pan"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/ToMatrix/On"), 0, 1 },
        { kMixing, kModeRelativeLevel, TZ8_EACH_KIND("", "/ToMatrix/Level"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToMatrix"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToMatrix/On"), 0, 1 },
        { kMixing, kModeExcluded, TZ8_EACH_KIND("", "/ToFX/On"), 0, 1 },
        { kMixing, kModeRelativeLevel, TZ8_EACH_KIND("", "/ToFX/Level"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToFX"), 0, 1 },
        { kMixing, kModeAbsolute, TZ8_EACH_KIND("", "/ToFX/On"), 0, 1 },
        { kSetup, kModeAbsolute, TZ8_EACH_KIND("RecallSafe/PZ/", ""), 2, -1 },
        { kVolatile, kModeAbsolute, TZ8_EACH_KIND("TemporaryRecallSafe/", "/On"), 1, -1 },
    };

#undef TZ8_EACH_KIND
#undef TZ8_INPUT_ONLY

    // The numbers in these lists are zero-based positions in kEntries. A row added in the middle
    // of that table means renumbering every list that refers to a later row; adding at the end
    // leaves the lists valid.
    constexpr int32_t kChannelGainEntries[] = { 0 };
    constexpr int32_t kFilterEntries[] = { 1, 2 };
    constexpr int32_t kEqEntries[] = { 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
    constexpr int32_t kGateEntries[] = { 13, 14 };
    constexpr int32_t kCompEntries[] = { 15, 16 };
    constexpr int32_t kDelayEntries[] = { 17, 18, 19 };
    constexpr int32_t kMuteEntries[] = { 20 };
    constexpr int32_t kChannelOnEntries[] = { 21, 22 };
    constexpr int32_t kFaderEntries[] = { 23 };
    constexpr int32_t kPanEntries[] = { 24, 25 };
    // The send lists carry the excluded On row (27 here) together with Level and the whole
    // collection, while the absolute On row (30) has a list of its own. A send switch therefore
    // leaves the on state to the separate on switch.
    constexpr int32_t kMixSendEntries[] = { 26, 27, 28, 29 };
    constexpr int32_t kMixOnEntries[] = { 30 };
    constexpr int32_t kMatrixSendEntries[] = { 31, 32, 33, 34 };
    constexpr int32_t kMatrixOnEntries[] = { 35 };
    constexpr int32_t kFxSendEntries[] = { 36, 37, 38 };
    constexpr int32_t kFxOnEntries[] = { 39 };
    // Recall-safe entries, governed by the key row with the null path and so by no switch of the
    // group.
    constexpr int32_t kAlwaysEntries[] = { 40, 41 };

// The group number sits at index level 1 in every key. The entry count comes from sizeof, so the
// argument must be the array itself; a pointer would give a wrong count.
#define TZ8_KEY(path, level, entries)                                                                                  \
    {                                                                                                                  \
        path, 1, level, entries, sizeof(entries) / sizeof(entries[0])                                                  \
    }
    // Row 10 must stay the head-amp gain, because kHeadAmpGainRow names it by number. Its entry
    // list is null with a count of 0, since its parameter lives in kHeadAmpEntry. The ToMix,
    // ToMatrix and ToFX On paths each occur in two rows, once with the send entries and once with
    // the on entries. The last row spells out its count of 2, which must match kAlwaysEntries.
    constexpr ChannelLinkKey kKeys[] = {
        TZ8_KEY("ChannelLink/Input/ChannelGain", 2, kChannelGainEntries),
        TZ8_KEY("ChannelLink/Input/Filters", 2, kFilterEntries),
        TZ8_KEY("ChannelLink/Input/EQ", 2, kEqEntries),
        TZ8_KEY("ChannelLink/Input/Gate", 2, kGateEntries),
        TZ8_KEY("ChannelLink/Input/Comp", 2, kCompEntries),
        TZ8_KEY("ChannelLink/Input/Delay", 2, kDelayEntries),
        TZ8_KEY("ChannelLink/Input/MuteAssignment", 2, kMuteEntries),
        TZ8_KEY("ChannelLink/Input/ChannelOn", 2, kChannelOnEntries),
        TZ8_KEY("ChannelLink/Input/Fader", 2, kFaderEntries),
        TZ8_KEY("ChannelLink/Input/PanRouting", 2, kPanEntries),
        { kHeadAmpGainKey, 1, 2, nullptr, 0 },
        TZ8_KEY("ChannelLink/Input/MixSend", -1, kMixSendEntries),
        TZ8_KEY("ChannelLink/Input/ToMix/On", 2, kMixSendEntries),
        TZ8_KEY("ChannelLink/Input/MixOn", -1, kMixOnEntries),
        TZ8_KEY("ChannelLink/Input/ToMix/On", 2, kMixOnEntries),
        TZ8_KEY("ChannelLink/Input/MatrixSend", -1, kMatrixSendEntries),
        TZ8_KEY("ChannelLink/Input/ToMatrix/On", 2, kMatrixSendEntries),
        TZ8_KEY("ChannelLink/Input/MatrixOn", -1, kMatrixOnEntries),
        TZ8_KEY("ChannelLink/Input/ToMatrix/On", 2, kMatrixOnEntries),
        TZ8_KEY("ChannelLink/Input/FXSend", -1, kFxSendEntries),
        TZ8_KEY("ChannelLink/Input/ToFX/On", 2, kFxSendEntries),
        TZ8_KEY("ChannelLink/Input/FXOn", -1, kFxOnEntries),
        TZ8_KEY("ChannelLink/Input/ToFX/On", 2, kFxOnEntries),
        { nullptr, 1, -1, kAlwaysEntries, 2 },
    };
#undef TZ8_KEY

    constexpr const char* kKeyPrefix = "ChannelLink/Input/";

    // The path slots are port kinds here, not link kinds, so a link kind must not be used to index
    // them.
    constexpr ChannelLinkEntry kHeadAmpEntry { kProcessing, kModeRelative,
        { "BuiltIn/InputPort/HeadAmp/Gain", "Dante/InputPort/HeadAmp/Gain", nullptr }, kPortNumberLevel, -1 };

    // The slot ranges follow each other without gaps: 0 to 15, 16 to 17 and 18 to 21, together the
    // 22 of kLinkableChannels. Channel 3 of kind 2 gets slot 18 + 3 = 21.
    constexpr ChannelLinkPortSource kPortSources[] = {
        { "InputChannel/Patch/Source", "InputChannel/GainUnlink", 0, 16 },
        { "StInChannel/Patch/Source", "StInChannel/GainUnlink", 16, 2 },
        { "FxRtnChannel/Patch/Source", "FxRtnChannel/GainUnlink", 18, 4 },
    };

} // namespace

const ChannelLinkEntry* channelLinkEntries(uint32_t* count)
{
    // The count is optional. The returned table has static lifetime, so callers may keep the
    // pointer and must not free it.
    if (count != nullptr)
        *count = sizeof(kEntries) / sizeof(kEntries[0]);
    return kEntries;
}

const ChannelLinkKey* channelLinkKeys(uint32_t* count)
{
    if (count != nullptr)
        *count = sizeof(kKeys) / sizeof(kKeys[0]);
    return kKeys;
}

int32_t channelLinkKeyRowOfSuffix(const char* suffix)
{
    // A null suffix finds nothing here, whereas a null path in channelLinkKeyRowOfPath finds the
    // key-less row.
    if (suffix == nullptr)
        return -1;
    const size_t prefixLength = std::strlen(kKeyPrefix);
    for (int32_t row = 0; row < static_cast<int32_t>(sizeof(kKeys) / sizeof(kKeys[0])); ++row) {
        const char* path = kKeys[row].path;
        if (path == nullptr) {
            if (*suffix == '\0')
                return row;
            continue;
        }
        // Both parts must match in full: "HeadAmp/Gain" gives row 10, "HeadAmp" alone gives -1.
        // For "ToMix/On" the scan stops at row 12, so row 14 with the same path is not reachable
        // by this lookup.
        if (std::strncmp(path, kKeyPrefix, prefixLength) == 0 && std::strcmp(path + prefixLength, suffix) == 0)
            return row;
    }
    return -1;
}

int32_t channelLinkKeyRowOfPath(const char* path)
{
    for (int32_t row = 0; row < static_cast<int32_t>(sizeof(kKeys) / sizeof(kKeys[0])); ++row) {
        const char* key = kKeys[row].path;
        // The null tests come first because strcmp must not see a null pointer. Two nulls count as
        // equal, which makes a null path return the last row, 23.
        if ((key == nullptr && path == nullptr) || (key != nullptr && path != nullptr && std::strcmp(key, path) == 0))
            return row;
    }
    return -1;
}

const ChannelLinkEntry& headAmpGainEntry()
{
    return kHeadAmpEntry;
}

const ChannelLinkPortSource& channelLinkPortSource(int32_t linkKind)
{
    // A kind outside 0 to 2, such as a bus kind, falls back to the input-channel row, so the
    // reference is valid for any argument. Callers that must tell bus kinds apart have to check
    // the kind themselves.
    return kPortSources[linkKind >= 0 && linkKind < kLinkKinds ? linkKind : 0];
}

} // namespace MMSFUNC
