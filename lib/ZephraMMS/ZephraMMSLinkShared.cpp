/*
 * Answers whether a channel is paired and with whom, and reads or writes single elements of an
 * address. pairByRelation does the work for the pair questions; partnerByRelation and
 * isPairedByRelation each hand out one half of its answer. readElement and writeElement go through
 * elementOf, which sets the indexes on a copy of the address.
 */
#include "ZephraMMS/ZephraMMSLinkShared.h"

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"
#include "klib/KVariant.h"
#include "mms/CollectionWrapper.h"


namespace ZEPHRA {

namespace {

    bool isAlwaysPairedKind(int32_t kind)
    {
        return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 7;
    }

    // The relation value at the channel, or an empty value.
    KVariant readRelation(const ZephraMMSPluginAddressSet& set, uint32_t relationItem, uint32_t channel,
        MMS::CollectionWrapper& accessor, MMS::MMS_PLUGIN_STRUCT* context)
    {
        KVariant relation;
        const uint32_t indexes[MMS::kMaxAddressDepth] = { channel, 0, 0, 0, 0 };
        // Clearing drops anything a failed read left, so it is not taken for a relation.
        if (set.readItem(&relation, relationItem, indexes, &accessor, context) < 0)
            relation.clear();
        return relation;
    }

    int32_t elementOf(const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index, MMSFUNC::MMSAddress& element)
    {
        // A copy, so the caller's address keeps its indexes. At depth 2, level 1 and index 5 give
        // the indexes 0 and 5; a level of 2 sets zeros and then fails.
        element = address;
        for (uint32_t l = 0; l < element.depth(); ++l) {
            if (element.setIndex(l, l == level ? static_cast<int32_t>(index) : 0) != 0)
                return kLinkFailed;
        }
        return level < element.depth() ? kLinkOk : kLinkFailed;
    }

} // namespace

uint32_t partnerByRelation(const ZephraMMSPluginAddressSet* set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context)
{
    return pairByRelation(set, relationItem, channel, accessor, context).partner;
}

bool isPairedByRelation(const ZephraMMSPluginAddressSet* set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (set != nullptr && isAlwaysPairedKind(set->kind()))
        return true; // no read needed
    return pairByRelation(set, relationItem, channel, accessor, context).paired;
}

RelationPair pairByRelation(const ZephraMMSPluginAddressSet* set, uint32_t relationItem, uint32_t channel,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context)
{
    RelationPair pair { false, channel };
    if (set == nullptr)
        return pair;
    const bool hasRelation = set->item(relationItem) != nullptr;
    const KVariant relation
        = hasRelation && accessor != nullptr ? readRelation(*set, relationItem, channel, *accessor, context) : KVariant();
    // Asked on nearly every change of a channel.
    static const KVariant& nextValue = getLinkConstant(kLinkRelationNext);
    static const KVariant& previousValue = getLinkConstant(kLinkRelationPrevious);
    const bool next = relation == nextValue;
    const bool previous = relation == previousValue;
    // Settled before the null check below, so an always-paired kind reports paired even without
    // accessor or context, while the partner stays the channel itself.
    pair.paired = isAlwaysPairedKind(set->kind()) || next || previous;
    if (accessor == nullptr || context == nullptr)
        return pair;
    // With an item the relation alone decides: channel 7 gets 6 for previous and 8 for next, and
    // stays 7 for another value or a failed read.
    if (!hasRelation)
        pair.partner = ZephraMMSPluginNode::partnerIndex(channel);
    else if (previous)
        pair.partner = channel - 1;
    else if (next)
        pair.partner = channel + 1;
    return pair;
}

int32_t readElement(KVariant& value, const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index)
{
    MMSFUNC::MMSAddress element;
    if (elementOf(address, level, index, element) != kLinkOk)
        return kLinkFailed;
    // Any nonzero answer of getValue becomes kLinkFailed, while writeElement passes the result of
    // setValue on unchanged.
    return element.getValue(value) == 0 ? kLinkOk : kLinkFailed;
}

int32_t writeElement(
    const KVariant& value, const MMSFUNC::MMSAddress& address, uint32_t level, uint32_t index, uint8_t writeOption)
{
    if (address.field() == nullptr)
        return kLinkFailed;
    MMSFUNC::MMSAddress element;
    if (elementOf(address, level, index, element) != kLinkOk)
        return kLinkFailed;
    return element.setValue(value, 0, writeOption);
}

} // namespace ZEPHRA
