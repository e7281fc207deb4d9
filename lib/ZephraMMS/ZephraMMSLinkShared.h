#pragma once

#include "ZephraCore/ZephraFaderLevelTable.h"

#include <cstdint>

class KVariant;

namespace MMS {
class CollectionWrapper;
struct MMS_PLUGIN_STRUCT;
}

namespace MMSFUNC {
class MMSAddress;
}

namespace ZEPHRA {

class ZephraMMSPluginAddressSet;

// The partner by the channel's "Signal/Relation" item (1: channel - 1, 128: channel + 1, else
// the channel); without that item the odd/even neighbour. A null argument gives the channel.
uint32_t partnerByRelation(const ZephraMMSPluginAddressSet* set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context);
// Sets of the always-paired kinds 1, 2, 3, 5 and 7 are paired; others when the relation reads
// 128 or 1.
bool isPairedByRelation(const ZephraMMSPluginAddressSet* set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context);

// Both answers above from one read of the relation.
struct RelationPair {
    bool paired;
    uint32_t partner;
};
RelationPair pairByRelation(const ZephraMMSPluginAddressSet* set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context);

// One element of an address: the given level at index, every other level at 0. The write is an
// ordinary write of the address's field (its link nodes run); 0x80000000 without a field.
int32_t readElement(KVariant& value, const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index);
int32_t writeElement(
    const KVariant& value, const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index, uint8_t writeOption);

} // namespace ZEPHRA
