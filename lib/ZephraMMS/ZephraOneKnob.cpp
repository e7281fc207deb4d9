/*
 * Provides what the one-knob compressor and EQ share: item reads and writes bound to one channel,
 * a mode base that does nothing, depth-to-value tables and the search for a paired channel. A mode
 * takes a depth, looks up a table by slot and parameter, lets an evaluate override find the
 * segment and compute the value, and writes the result back through the context. The partner
 * search then lets the same operation run a second time on the paired channel.
 */
#include "ZephraMMS/ZephraOneKnob.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSLinkShared.h"
#include "klib/KVariant.h"
#include "mms/CollectionWrapper.h"

#include <cmath>

namespace ZEPHRA {

namespace {
    // Item 0 of a set given to oneKnobPartner must be the channel collection itself, since its
    // array size bounds the partner.
    constexpr uint32_t kItemChannels = 0;
} // namespace

// The set and the value are held by reference, so both must outlive the context.
ZephraOneKnobContext::ZephraOneKnobContext(MMS::CollectionWrapper* accessor, const ZephraMMSPluginAddressSet& set,
    const KVariant& value, const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* writeContext)
    : m_accessor(accessor)
    , m_set(set)
    , m_value(value)
    , m_address(address)
    , m_writeContext(writeContext)
{
}

int32_t ZephraOneKnobContext::readItem(uint32_t item, KVariant& value, uint32_t element) const
{
    const AddressRecord* record = m_set.item(item);
    const uint32_t indexes[MMS::kMaxAddressDepth] = { channel(), 0, 0, element, 0 };
    if (m_accessor == nullptr || record == nullptr
        || m_accessor->getPrmValue(&value, 0, record->ids, indexes, record->depth, m_writeContext) < 0)
        return kLinkFailed;
    return kLinkOk;
}

int32_t ZephraOneKnobContext::writeItem(uint32_t item, const KVariant& value, uint32_t element) const
{
    const AddressRecord* record = m_set.item(item);
    const uint32_t indexes[MMS::kMaxAddressDepth] = { channel(), 0, 0, element, 0 };
    if (m_accessor == nullptr || record == nullptr)
        return kLinkFailed;
    const int32_t result = m_accessor->setPrmValue(&value, 0, record->ids, indexes, record->depth, m_writeContext);
    // Negative codes pass through unchanged and other results become kLinkOk, so callers test for
    // below 0.
    return result < 0 ? result : kLinkOk;
}

int32_t ZephraOneKnobContext::writeUnsigned(uint32_t item, uint8_t value) const
{
    return writeItem(item, KVariant(value));
}

bool ZephraOneKnobContext::addressIs(uint32_t item) const
{
    // Compares ids and depth without the indexes, so a change to either element of a two-element
    // item matches.
    return m_set.itemMatches(item, m_address.ids, m_address.depth);
}

int32_t ZephraOneKnobContext::rewriteValue() const
{
    if (m_accessor == nullptr)
        return kLinkFailed;
    // Uses the change's own indexes, not the (channel, 0, 0, element, 0) pattern of writeItem, so
    // the value goes back to the element that changed.
    const int32_t result
        = m_accessor->setPrmValue(&m_value, 0, m_address.ids, m_address.indexes, m_address.depth, m_writeContext);
    return result < 0 ? result : kLinkOk;
}

bool ZephraOneKnobContext::isOn(uint32_t item) const
{
    KVariant value;
    return readItem(item, value) == kLinkOk && value != KVariant(uint32_t { 0 });
}

bool ZephraOneKnobContext::readsUnsigned(uint32_t item, uint32_t expected) const
{
    KVariant value;
    return readItem(item, value) == kLinkOk && value == KVariant(expected);
}

int32_t ZephraOneKnobMode::onModeSelected(const ZephraOneKnobContext&, int32_t*)
{
    return kLinkOk;
}

int32_t ZephraOneKnobMode::onSwitchedOn(const ZephraOneKnobContext&, int32_t*)
{
    return kLinkOk;
}

int32_t ZephraOneKnobMode::onSwitchedOff(const ZephraOneKnobContext&, int32_t*)
{
    return kLinkOk;
}

int32_t ZephraOneKnobMode::onParameterChanged(const ZephraOneKnobContext&, int32_t*)
{
    return kLinkOk;
}

void ZephraOneKnobMorphing::add(uint32_t slot, uint32_t parameter, const ZephraOneKnobPoint* points, uint32_t count)
{
    // The table keeps the pointer, not the points, so the array must live as long as this object.
    m_tables.emplace(Key(slot, parameter), ZephraOneKnobTable { points, count });
}

ZephraOneKnobTable ZephraOneKnobMorphing::lookup(uint32_t slot, uint32_t parameter) const
{
    const auto found = m_tables.find(Key(slot, parameter));
    return found != m_tables.end() ? found->second : ZephraOneKnobTable {};
}

bool ZephraOneKnobMorphing::findSegment(
    const ZephraOneKnobTable& table, const KVariant& depth, uint32_t* segment, int32_t* d)
{
    bool ok = false;
    const int32_t value = depth.getInteger(&ok);
    if (!ok || table.points == nullptr || table.count < 2)
        return false;
    for (uint32_t i = 0; i + 1 < table.count; ++i) {
        // Widening to 64 bits keeps the signed and unsigned comparison exact: a negative depth
        // lies below a table that starts at 0 instead of wrapping to a huge value.
        const int64_t x0 = table.points[i].depth;
        const int64_t x1 = table.points[i + 1].depth;
        // Both ends are included, so a depth on a shared point takes the earlier segment: with
        // points 0, 8 and 16, depth 8 gives segment 0.
        if (x0 <= value && value <= x1) {
            // Equal depths would make interpolate divide by zero.
            if (x0 == x1)
                return false;
            *segment = i;
            *d = value;
            return true;
        }
    }
    return false;
}

double ZephraOneKnobMorphing::interpolate(
    double y0, double y1, const ZephraOneKnobPoint& p0, const ZephraOneKnobPoint& p1, int32_t d)
{
    const double slope = (y1 - y0) / (static_cast<double>(p1.depth) - static_cast<double>(p0.depth));
    return std::trunc(y0 + slope * (static_cast<double>(d) - static_cast<double>(p0.depth)));
}

uint32_t oneKnobPartner(const ZephraMMSPluginAddressSet& set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context)
{
    // Without a relation item only the always-paired kinds pair; with one, the relation read by
    // partnerByRelation alone decides (neither 1 nor 128 gives the channel itself).
    if (set.item(relationItem) == nullptr && !isPairedByRelation(&set, relationItem, channel, accessor, context))
        return channel;
    const uint32_t partner = partnerByRelation(&set, relationItem, channel, accessor, context);
    uint32_t count = 0;
    const AddressRecord* channels = set.item(kItemChannels);
    // getArraySize must fill count before partner is compared with it. A failed size or a partner
    // beyond the array gives the channel itself, and runOnChannelAndPartner then runs the
    // operation once.
    if (partner == channel || accessor == nullptr || channels == nullptr
        || accessor->getArraySize(&count, channels->ids, channels->depth, context) < 0 || partner >= count)
        return channel;
    return partner;
}

} // namespace ZEPHRA
