#pragma once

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

// One element of an address: the given level at index, every other level at 0. The write is an
// ordinary write of the address's field (its link nodes run); 0x80000000 without a field.
int32_t readElement(KVariant& value, const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index);
int32_t writeElement(
    const KVariant& value, const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index, uint8_t writeOption);

// The fader level of the 1024-entry level table nearest to level + offset (-32768, minus
// infinity, counts as -14400); a sum below -13800 gives -32768, a sum midway between two entries
// the lower one, a sum above the top the top entry.
int32_t levelToTableIndex(int32_t level, int32_t offset);

} // namespace ZEPHRA
