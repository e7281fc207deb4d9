#pragma once

#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <cstdint>
#include <map>
#include <utility>

namespace ZEPHRA {

// What a one-knob mode operation works on: one channel of one address set, the change that
// started it and the write it runs in. Reads and link writes address the channel's items at
// (channel, 0, 0, 0, 0).
class ZephraOneKnobContext {
public:
    ZephraOneKnobContext(MMS::CollectionWrapper* accessor, const ZephraMMSPluginAddressSet& set, const KVariant& value,
        const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* writeContext);

    const KVariant& value() const { return m_value; }
    uint32_t channel() const { return m_address.indexes[0]; }
    const ZephraMMSPluginAddressSet& set() const { return m_set; }

    int32_t readItem(uint32_t item, KVariant& value, uint32_t element = 0) const;
    int32_t writeItem(uint32_t item, const KVariant& value, uint32_t element = 0) const;
    // A link write of an unsigned 8-bit value.
    int32_t writeUnsigned(uint32_t item, uint8_t value) const;
    bool addressIs(uint32_t item) const;
    bool addressInLookup(uint32_t group) const { return m_set.inLookup(group, m_address.ids, m_address.depth); }
    // Writes the new value to the changed address again.
    int32_t rewriteValue() const;
    // True when the item can be read and is not the unsigned value 0.
    bool isOn(uint32_t item) const;
    bool readsUnsigned(uint32_t item, uint32_t expected) const;

private:
    MMS::CollectionWrapper* m_accessor;
    const ZephraMMSPluginAddressSet& m_set;
    const KVariant& m_value;
    LinkAddress m_address;
    MMS::MMS_PLUGIN_STRUCT* m_writeContext;
};

// Adds a success to a count.
inline void countWrite(int32_t result, int32_t* count)
{
    if (result >= 0 && count != nullptr)
        ++*count;
}

// The base of the one-knob modes; the base operations do nothing. Each answers 0 or 0x80000000
// and adds its successful writes to count.
class ZephraOneKnobMode {
public:
    virtual ~ZephraOneKnobMode() = default;
    virtual int32_t onModeSelected(const ZephraOneKnobContext& context, int32_t* count);
    virtual int32_t onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count);
    virtual int32_t onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count);
    virtual int32_t onParameterChanged(const ZephraOneKnobContext& context, int32_t* count);
};

// One point of a morphing table: a depth and a 4-byte value read as the parameter needs.
struct ZephraOneKnobPoint {
    uint32_t depth;
    int32_t value;
};

struct ZephraOneKnobTable {
    const ZephraOneKnobPoint* points = nullptr;
    uint32_t count = 0;
};

// Tables by (band slot, parameter); a missing key gives an empty table, which the caller skips.
class ZephraOneKnobMorphing {
public:
    using Key = std::pair<uint32_t, uint32_t>;

    virtual ~ZephraOneKnobMorphing() = default;
    // An existing key keeps its first table.
    void add(uint32_t slot, uint32_t parameter, const ZephraOneKnobPoint* points, uint32_t count);
    ZephraOneKnobTable lookup(uint32_t slot, uint32_t parameter) const;
    // The value of the key's parameter at the depth; false (and an empty value) when it fails.
    virtual bool evaluate(
        uint32_t parameter, const ZephraOneKnobTable& table, const KVariant& depth, KVariant& value) const = 0;

protected:
    // The segment i with x[i] <= d <= x[i+1] (the first from the start), or false.
    static bool findSegment(const ZephraOneKnobTable& table, const KVariant& depth, uint32_t* segment, int32_t* d);
    // y[i] + (y[i+1] - y[i]) / (x[i+1] - x[i]) * (d - x[i]) in double precision, cut toward zero.
    static double interpolate(
        double y0, double y1, const ZephraOneKnobPoint& p0, const ZephraOneKnobPoint& p1, int32_t d);

private:
    std::map<Key, ZephraOneKnobTable> m_tables;
};

// The channel paired with the context's channel (the stereo sets always, others by
// "Signal/Relation" item relationItem), or the channel itself when there is none in range.
uint32_t oneKnobPartner(const ZephraMMSPluginAddressSet& set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context);

// Runs an operation on the changed channel, then, when it is paired, on the partner with the
// same value at the partner's address. Answers the last failure or 0.
template <typename Operation>
int32_t runOnChannelAndPartner(MMS::CollectionWrapper* accessor, const ZephraMMSPluginAddressSet& set,
    uint32_t relationItem, const KVariant& value, const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* writeContext,
    Operation operation)
{
    int32_t result = operation(ZephraOneKnobContext(accessor, set, value, address, writeContext));
    const uint32_t channel = address.indexes[0];
    const uint32_t partner = oneKnobPartner(set, relationItem, channel, accessor, writeContext);
    if (partner == channel)
        return result;
    uint32_t indexes[MMS::kMaxAddressDepth] = {};
    static_cast<void>(ZephraMMSPluginNode::copyIndexes(indexes, address.depth, address.indexes));
    indexes[0] = partner;
    const LinkAddress partnerAddress { address.ids, indexes, address.depth };
    const int32_t second = operation(ZephraOneKnobContext(accessor, set, value, partnerAddress, writeContext));
    return second < 0 ? second : result;
}

} // namespace ZEPHRA
