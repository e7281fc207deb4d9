#pragma once

#include <cstdint>
#include <set>

namespace ZEPHRA {

// Channel groups of the label parameters, named after the collection word of their paths.
enum PeelGroup : int32_t {
    kPeelInputChannel = 1,
    kPeelStInChannel = 2,
    kPeelFxRtnChannel = 3,
    kPeelMix = 4,
    kPeelMatrix = 5,
    kPeelFxBus = 6,
    kPeelStereo = 7,
};

// The label parameters of one channel.
enum PeelItem : int32_t {
    kPeelCategory = 1,
    kPeelName = 2,
    kPeelColor = 3,
    kPeelIcon = 4,
    kPeelRelation = 5,
};

// Names one label parameter of a channel group; ordered by group, then item.
struct PeelKey {
    int32_t group = 0;
    int32_t item = 0;

    bool operator<(const PeelKey& other) const
    {
        return group != other.group ? group < other.group : item < other.item;
    }
    bool operator==(const PeelKey& other) const { return group == other.group && item == other.item; }
};

using PeelKeySet = std::set<PeelKey>;

} // namespace ZEPHRA
