#pragma once

#include <cstdint>

// The channel-link configuration: which parameters of the grouped channels follow under which
// switch of a link group, and how. Constant data only.
namespace MMSFUNC {

constexpr int32_t kLinkKinds = 3; // input channels, stereo inputs, effect returns
constexpr int32_t kTableKinds = 5; // the three above and the two bus kinds
constexpr int32_t kLinkableChannels = 22; // slots of every per-kind table and member list
constexpr int32_t kLinkGroups = 10; // group 0 (none) and the nine link groups
constexpr int32_t kNoMember = -1;
constexpr uint32_t kIsolatedBit = 0x80000000u;

// Modes of a link entry.
constexpr int32_t kModeExcluded = 0;
constexpr int32_t kModeAbsolute = 1;
constexpr int32_t kModeRelative = 2;
constexpr int32_t kModeRelativeLevel = 3;

// One followed parameter or collection: a path per link kind (null: the kind has none).
struct ChannelLinkEntry {
    int32_t fieldIndex;
    int32_t mode;
    const char* paths[kLinkKinds];
    int32_t channelLevel;
    int32_t elementLevel; // -1: none
};

// One switch of a link group and the entries it governs; a null path is always on.
struct ChannelLinkKey {
    const char* path;
    int32_t groupLevel;
    int32_t elementLevel; // 2: an array switch, -1: a single one
    const int32_t* entries;
    uint32_t entryCount;
};

const ChannelLinkEntry* channelLinkEntries(uint32_t* count);
const ChannelLinkKey* channelLinkKeys(uint32_t* count);
// The row of the key whose path ends in suffix after "ChannelLink/Input/" (first match; an
// empty suffix names the key-less row); -1 for none.
int32_t channelLinkKeyRowOfSuffix(const char* suffix);
// The row of the full key path (null: the key-less row); -1 for none.
int32_t channelLinkKeyRowOfPath(const char* path);

constexpr const char* kSwitchCollection = "ChannelLink";
constexpr const char* kSwitchBlockPath = "ChannelLink/Input";
constexpr const char* kHeadAmpGainKey = "ChannelLink/Input/HeadAmp/Gain";
constexpr int32_t kHeadAmpGainRow = 10;

// The head-amp gain entry (field Processing): built-in input ports as port kind 0, Dante input
// ports as port kind 1, the unit at level 0 and the port number at level 1.
const ChannelLinkEntry& headAmpGainEntry();
constexpr int32_t kPortUnitLevel = 0;
constexpr int32_t kPortNumberLevel = 1;

// The patch source and gain-unlink parameters of the linkable channels, by link kind: map slot
// of the kind's first channel and the channel count.
struct ChannelLinkPortSource {
    const char* patchPath; // field Mixing
    const char* gainUnlinkPath; // field Volatile
    int32_t firstSlot;
    int32_t channels;
};
const ChannelLinkPortSource& channelLinkPortSource(int32_t linkKind);

} // namespace MMSFUNC
