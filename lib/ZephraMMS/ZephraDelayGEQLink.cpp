/*
 * Carries delay and GEQ changes on one channel of a pair over to the other, as long as the pair's
 * LRLink switch allows it. For each link, initialize needs an accessor and builds one address set
 * per channel kind; onChanged then finds the set by the collection of the changed address, works
 * out which item changed and writes to the partner. Delay times move by a common step, so their
 * offset survives, while switches and gains are copied as they are. The handlers return the
 * counter filled by their writes, 0 when there is nothing to do, or kLinkFailed for a call they
 * cannot handle.
 */
#include "ZephraMMS/ZephraDelayGEQLink.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSLinkShared.h"
#include "klib/KVariant.h"
#include "mms/CollectionWrapper.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace ZEPHRA {

namespace {

    // The values are positions in the texts array of ZephraDelayLinkAddressSet::build, so the two
    // orders must change together.
    enum DelayItem : uint32_t { kDelayChannels = 0, kDelayRelation = 1, kDelayOn = 2, kDelayTime = 3, kDelayLink = 4 };
    // Same rule as for DelayItem, here with the texts array of ZephraGEQLinkAddressSet::build; the
    // order differs, so the two enums cannot be mixed.
    enum GeqItem : uint32_t { kGeqChannels = 0, kGeqBands = 1, kGeqRelation = 2, kGeqOn = 3, kGeqLink = 4, kGeqGain = 5 };

    // These are the same kind numbers that kDelaySets gives to "Mix" and "Stereo".
    constexpr int32_t kMixKind = 4;
    constexpr int32_t kStereoKind = 7;

    // With relation false the set gets a null path for kDelayRelation, because that collection is
    // handled without a "Signal/Relation" node.
    struct DelayPaths {
        int32_t kind;
        const char* collection;
        bool relation;
    };
    // The kinds are not contiguous, so rows are found by comparing kind, not by index. A new kind
    // must also be added to the list in ZephraDelayLink::initialize.
    constexpr DelayPaths kDelaySets[] = {
        { 0, "InputChannel", true },
        { 1, "StInChannel", false },
        { 2, "FxRtnChannel", false },
        { 4, "Mix", true },
        { 6, "Matrix", true },
        { 7, "Stereo", false },
    };

    // The record of the changed address itself.
    AddressRecord recordOf(const LinkAddress& address)
    {
        // Zero initialization matters: only depth ids are copied, and the rest of the array stays
        // 0.
        AddressRecord record {};
        std::memcpy(record.ids, address.ids, address.depth * sizeof(uint32_t));
        record.depth = address.depth;
        record.resolved = 1;
        return record;
    }

    // The buffer must hold kMaxAddressDepth entries. All of them are cleared first, so a reused
    // buffer keeps no index from an earlier target.
    void channelIndexes(uint32_t* indexes, uint32_t channel)
    {
        std::fill(indexes, indexes + MMS::kMaxAddressDepth, 0u);
        indexes[0] = channel;
    }

} // namespace

// Searches the table for the row of this set's own kind and builds the items from its collection
// name; a kind without a row ends in kLinkFailed.
int32_t ZephraDelayLinkAddressSet::build(MMS::CollectionWrapper* accessor)
{
    for (const DelayPaths& paths : kDelaySets) {
        if (paths.kind != kind())
            continue;
        const std::string c = paths.collection;
        const std::string relation = c + "/Signal/Relation";
        const std::string on = c + "/Delay/On";
        const std::string time = c + "/Delay/Time";
        const std::string link = c + "/Delay/LRLink";
        // The pointers refer to the named strings above, which must stay alive until buildItems
        // has returned.
        const char* texts[kItems]
            = { c.c_str(), paths.relation ? relation.c_str() : nullptr, on.c_str(), time.c_str(), link.c_str() };
        const int32_t result = buildItems(accessor, texts, kItems);
        setLookupGroups(1);
        // Puts items 1 to 4 into group 0; item 0, the channel collection itself, stays out.
        addItemsToLookup(0, 1, 4);
        return result;
    }
    return kLinkFailed;
}

// Gives null for a kind without a table row, so build always finds a row for the sets created
// here.
std::unique_ptr<ZephraDelayLinkAddressSet> ZephraDelayLinkAddressSetFactory::create(int32_t kind)
{
    for (const DelayPaths& paths : kDelaySets) {
        if (paths.kind == kind)
            return std::make_unique<ZephraDelayLinkAddressSet>(kind);
    }
    return nullptr;
}

ZephraDelayLink::ZephraDelayLink() = default;
ZephraDelayLink::~ZephraDelayLink() = default;

int32_t ZephraDelayLink::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    m_sets.build(accessor(), { 0, 1, 2, 4, 6, 7 }, &ZephraDelayLinkAddressSetFactory::create);
    return kLinkOk;
}

bool ZephraDelayLink::watchedCollections(std::vector<uint32_t>* ids) const
{
    // Without an accessor every change fails.
    if (accessor() == nullptr)
        return false;
    m_sets.addCollections(ids);
    return true;
}

// Pairing changes come first and need no partner lookup. For the other items a partner equal to
// the channel itself means there is none, and nothing is written.
int32_t ZephraDelayLink::onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr || accessor() == nullptr)
        return kLinkFailed;
    const ZephraDelayLinkAddressSet* found = m_sets.byCollection(address.ids, address.depth);
    if (found == nullptr || !found->mayBeItem(address.ids, address.depth))
        return 0;
    const ZephraDelayLinkAddressSet& set = *found;
    const uint32_t c = address.indexes[0];
    uint32_t own[MMS::kMaxAddressDepth];
    channelIndexes(own, c);
    int32_t count = 0;
    if (set.itemMatches(kDelayRelation, address.ids, address.depth)) {
        // A pairing change switches the link of the channel and its odd/even neighbour off.
        uint32_t neighbour[MMS::kMaxAddressDepth];
        channelIndexes(neighbour, partnerIndex(c));
        // The neighbour comes from the channel number alone, so it is reached even when the new
        // relation no longer names it.
        writeCounted(getLinkConstant(kLinkSwitchOff), set.item(kDelayLink), own, context, &count);
        writeCounted(getLinkConstant(kLinkSwitchOff), set.item(kDelayLink), neighbour, context, &count);
        return count;
    }
    // The other rules follow the stereo partner: the relation where the channel has one. It is
    // read only for the node's own items, not for every change in the channel.
    uint32_t item = kDelayOn;
    // Tries items 2 to 4 in turn; ending at 5 means the change belongs to none of them.
    while (item <= kDelayLink && !set.itemMatches(item, address.ids, address.depth))
        ++item;
    if (item > kDelayLink)
        return 0;
    const uint32_t p = partnerByRelation(&set, kDelayRelation, c, accessor(), context);
    if (p == c)
        return 0;
    uint32_t partner[MMS::kMaxAddressDepth];
    channelIndexes(partner, p);
    // The partner takes over the on switch before the link value, whether the link goes on or off.
    // Times are not aligned here, so an existing offset between the two channels remains. If the
    // on switch cannot be read, neither value is written.
    if (item == kDelayLink) {
        KVariant on;
        if (readRecord(on, set.item(kDelayOn), own, context) != kLinkOk)
            return 0;
        writeCounted(on, set.item(kDelayOn), partner, context, &count);
        writeCounted(value, set.item(kDelayLink), partner, context, &count);
        return count;
    }
    if (item == kDelayOn) {
        KVariant link;
        // Any link value other than off counts as linked; an unreadable link counts as unlinked.
        if (readRecord(link, set.item(kDelayLink), own, context) != kLinkOk || link == getLinkConstant(kLinkSwitchOff))
            return 0;
        writeCounted(value, set.item(kDelayOn), partner, context, &count);
        return count;
    }
    return timeChanged(set, value, previous, address, p, context);
}

// Moves both delay times by the same step, shortened so that neither passes a limit. The step is
// the new value minus the previous one, so without a previous value nothing is done.
int32_t ZephraDelayLink::timeChanged(const ZephraDelayLinkAddressSet& set, const KVariant& value,
    const KVariant* previous, const LinkAddress& address, uint32_t p, MMS::MMS_PLUGIN_STRUCT* context)
{
    const uint32_t c = address.indexes[0];
    uint32_t own[MMS::kMaxAddressDepth];
    channelIndexes(own, c);
    KVariant link;
    if (readRecord(link, set.item(kDelayLink), own, context) != kLinkOk || link == getLinkConstant(kLinkSwitchOff))
        return 0;
    // For kinds 0 to 2, an active channel link group with its delay switch on takes precedence,
    // and the pair rule stays out.
    if (set.kind() <= 2) {
        bool temporarilyOff = false;
        MMSFUNC::ChannelLinkAPI& api = MMSFUNC::ChannelLinkAPI::getInstance();
        const int32_t group = api.groupOfChannel(&temporarilyOff, set.kind(), static_cast<int32_t>(c));
        if (group > 0 && !temporarilyOff && api.isSwitchOn(0, group, "ChannelLink/Input/Delay", 0))
            return 0;
    }
    if (previous == nullptr)
        return 0;
    uint32_t partner[MMS::kMaxAddressDepth];
    channelIndexes(partner, p);
    const AddressRecord* time = set.item(kDelayTime);
    KVariant partnerTime;
    if (readRecord(partnerTime, time, partner, context) != kLinkOk)
        return kLinkFailed;
    // The times are read as unsigned but calculated in 64 bits, so a step down becomes negative
    // instead of wrapping: 30 - 100 gives -70.
    const int64_t t = static_cast<uint32_t>(partnerTime.getInteger());
    const int64_t o = static_cast<uint32_t>(previous->getInteger());
    int64_t d = static_cast<int64_t>(static_cast<uint32_t>(value.getInteger())) - o;
    KVariant limit;
    if (d < 0) {
        if (accessor()->getPrmMin(&limit, time->ids, time->depth, context) < 0)
            return kLinkFailed;
        // The lower of the two times decides how far down both can go. With own 100, partner 40,
        // new value 30 and minimum 0, the step -70 becomes -40: own ends at 60, partner at 0,
        // still 60 apart.
        d = std::max<int64_t>(d, static_cast<uint32_t>(limit.getInteger()) - std::min(t, o));
    } else if (d > 0) {
        if (accessor()->getPrmMax(&limit, time->ids, time->depth, context) < 0)
            return kLinkFailed;
        // Going up, the higher time decides. With own 900, partner 950, new value 990 and maximum
        // 1000, the step 90 becomes 50, giving 950 and 1000.
        d = std::min<int64_t>(d, static_cast<uint32_t>(limit.getInteger()) - std::max(t, o));
    }
    int32_t count = 0;
    const AddressRecord changed = recordOf(address);
    // The changed channel is written as well, since a shortened step leaves it at another value
    // than the one entered.
    writeCounted(KVariant(static_cast<uint32_t>(o + d)), &changed, address.indexes, context, &count);
    writeCounted(KVariant(static_cast<uint32_t>(t + d)), time, partner, context, &count);
    return count;
}

// Accepts just the mix and stereo kinds. Stereo gets a null relation path; isPaired treats it as
// paired without reading one.
int32_t ZephraGEQLinkAddressSet::build(MMS::CollectionWrapper* accessor)
{
    if (kind() != kMixKind && kind() != kStereoKind)
        return kLinkFailed;
    const std::string c = kind() == kMixKind ? "Mix" : "Stereo";
    const std::string bands = c + "/GEQ/Band";
    const std::string relation = c + "/Signal/Relation";
    const std::string on = c + "/GEQ/On";
    const std::string link = c + "/GEQ/LRLink";
    const std::string gain = c + "/GEQ/Band/Gain";
    const char* texts[kItems] = { c.c_str(), bands.c_str(), kind() == kMixKind ? relation.c_str() : nullptr, on.c_str(),
        link.c_str(), gain.c_str() };
    const int32_t result = buildItems(accessor, texts, kItems);
    setLookupGroups(1);
    // Only the on switch and the gain enter the lookup group; relation and link are recognized in
    // onChanged by itemMatches directly.
    addItemsToLookup(0, kGeqOn, kGeqOn);
    addItemsToLookup(0, kGeqGain, kGeqGain);
    return result;
}

std::unique_ptr<ZephraGEQLinkAddressSet> ZephraGEQLinkAddressSetFactory::create(int32_t kind)
{
    if (kind == kMixKind || kind == kStereoKind)
        return std::make_unique<ZephraGEQLinkAddressSet>(kind);
    return nullptr;
}

ZephraGEQLink::ZephraGEQLink() = default;
ZephraGEQLink::~ZephraGEQLink() = default;

int32_t ZephraGEQLink::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    m_sets.build(accessor(), { kMixKind, kStereoKind }, &ZephraGEQLinkAddressSetFactory::create);
    return kLinkOk;
}

// A failed count becomes 0, which makes partnerOf report that the channel has no partner.
uint32_t ZephraGEQLink::channelCount(const ZephraGEQLinkAddressSet& set, MMS::MMS_PLUGIN_STRUCT* context) const
{
    const int32_t count = elementCount(set.item(kGeqChannels), context);
    return count < 0 ? 0 : static_cast<uint32_t>(count);
}

// A failed count becomes 0 here too; the band loop in onChanged then does not run and the limit on
// adjusted bands is not applied.
uint32_t ZephraGEQLink::bandCount(const ZephraGEQLinkAddressSet& set, MMS::MMS_PLUGIN_STRUCT* context) const
{
    const int32_t count = elementCount(set.item(kGeqBands), context);
    return count < 0 ? 0 : static_cast<uint32_t>(count);
}

// Pairs by position: 2 gives 3 and 3 gives 2. The channel itself is returned when it has no
// partner, as for an index out of range or the last channel of an odd count: with 5 channels, 4
// gives min(5, 4) = 4. Callers must compare the result with the channel.
uint32_t ZephraGEQLink::partnerOf(
    const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const
{
    const uint32_t count = channelCount(set, context);
    if (count == 0 || channel >= count)
        return channel;
    if ((channel & 1u) != 0)
        return channel - 1;
    return std::min(channel + 1, count - 1);
}

// A mix channel is paired when its relation can be read and is not "none"; a failed read counts as
// unpaired.
bool ZephraGEQLink::isPaired(const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const
{
    if (set.kind() == kStereoKind)
        return true;
    if (set.kind() != kMixKind)
        return false;
    uint32_t indexes[MMS::kMaxAddressDepth];
    channelIndexes(indexes, channel);
    KVariant relation;
    return readRecord(relation, set.item(kGeqRelation), indexes, context) == kLinkOk
        && !(relation == getLinkConstant(kLinkRelationNone));
}

// Switches the link on for both channels, partner first, then runs copyAll on the pair for the on
// switch and the gains. Its result only tells whether a partner and a counter were there; the
// writes are reported through counter.
int32_t ZephraGEQLink::linkOn(
    const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter)
{
    const uint32_t q = partnerOf(set, channel, context);
    if (q == channel || counter == nullptr)
        return kLinkFailed;
    uint32_t indexes[MMS::kMaxAddressDepth];
    for (uint32_t target : { q, channel }) {
        channelIndexes(indexes, target);
        writeCounted(getLinkConstant(kLinkSwitchOn), set.item(kGeqLink), indexes, context, counter);
    }
    for (uint32_t item : { kGeqOn, kGeqGain }) {
        const AddressRecord* record = set.item(item);
        if (record != nullptr)
            static_cast<void>(copyAll(channel, q, record->ids, record->depth, context, counter));
    }
    return kLinkOk;
}

// The partner comes from the channel position, not the relation, so both links can still be
// switched off after the relation has become "none". On switches and gains keep their values.
int32_t ZephraGEQLink::linkOff(const ZephraGEQLinkAddressSet& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context)
{
    const uint32_t q = partnerOf(set, channel, context);
    if (q == channel)
        return 0;
    int32_t count = 0;
    uint32_t indexes[MMS::kMaxAddressDepth];
    for (uint32_t target : { q, channel }) {
        channelIndexes(indexes, target);
        writeCounted(getLinkConstant(kLinkSwitchOff), set.item(kGeqLink), indexes, context, &count);
    }
    return count;
}

bool ZephraGEQLink::watchedCollections(std::vector<uint32_t>* ids) const
{
    m_sets.addCollections(ids);
    return true;
}

// Relation and link changes are dealt with first and return. A gain change then has to pass the
// band limit, and only after that are gain and on switch passed to the partner.
int32_t ZephraGEQLink::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr)
        return kLinkFailed;
    const ZephraGEQLinkAddressSet* found = m_sets.byCollection(address.ids, address.depth);
    if (found == nullptr)
        return 0;
    const ZephraGEQLinkAddressSet& set = *found;
    const uint32_t c = address.indexes[0];
    int32_t count = 0;
    if (set.itemMatches(kGeqRelation, address.ids, address.depth)) {
        if (value == getLinkConstant(kLinkRelationNext) || value == getLinkConstant(kLinkRelationPrevious)) {
            static_cast<void>(linkOn(set, c, context, &count));
            return count;
        }
        return value == getLinkConstant(kLinkRelationNone) ? linkOff(set, c, context) : 0;
    }
    if (set.itemMatches(kGeqLink, address.ids, address.depth)) {
        // An unpaired channel's link switch has no effect on its neighbour.
        if (!isPaired(set, c, context))
            return 0;
        if (value == getLinkConstant(kLinkSwitchOn)) {
            static_cast<void>(linkOn(set, c, context, &count));
            return count;
        }
        return value == getLinkConstant(kLinkSwitchOff) ? linkOff(set, c, context) : 0;
    }
    const bool gainChanged = set.itemMatches(kGeqGain, address.ids, address.depth);
    if (gainChanged) {
        const uint32_t bands = bandCount(set, context);
        int32_t adjusted = 0;
        // Counts the channel's bands whose gain is not flat; the band is the third index. Bands
        // that cannot be read are not counted.
        for (uint32_t b = 0; b < bands; ++b) {
            const uint32_t indexes[MMS::kMaxAddressDepth] = { c, 0, b, 0, 0 };
            KVariant gain;
            if (readRecord(gain, set.item(kGeqGain), indexes, context) == kLinkOk
                && !(gain == getLinkConstant(kLinkGainFlat)))
                ++adjusted;
        }
        // Exactly kMaxAdjustedBands adjusted bands are accepted. One more sets the changed band
        // back to flat and returns before the partner is touched. This comes before the link
        // check, so the limit holds for unlinked channels too.
        if (adjusted > kMaxAdjustedBands) {
            const AddressRecord changed = recordOf(address);
            writeCounted(getLinkConstant(kLinkGainFlat), &changed, address.indexes, context, &count);
            return count;
        }
    }
    if (!gainChanged && !set.itemMatches(kGeqOn, address.ids, address.depth))
        return 0;
    uint32_t own[MMS::kMaxAddressDepth];
    channelIndexes(own, c);
    KVariant link;
    // Unlike the delay link, this requires the link value to be exactly on, and the pairing is
    // checked again in addition.
    if (readRecord(link, set.item(kGeqLink), own, context) != kLinkOk || !(link == getLinkConstant(kLinkSwitchOn))
        || !isPaired(set, c, context))
        return 0;
    const uint32_t q = partnerOf(set, c, context);
    if (q == c)
        return 0;
    uint32_t partner[MMS::kMaxAddressDepth] = {};
    // Copies the full index path so that a gain lands in the same band of the partner, then
    // replaces only the channel: { 2, 0, 7 } becomes { 3, 0, 7 }.
    static_cast<void>(copyIndexes(partner, address.depth, address.indexes));
    partner[0] = q;
    const AddressRecord changed = recordOf(address);
    writeCounted(value, &changed, partner, context, &count);
    writeCounted(value, &changed, address.indexes, context, &count);
    return count;
}

} // namespace ZEPHRA
