/*
 * Carries a change on one side of a stereo pair over to the other side, and makes or breaks the
 * pair when the relation itself changes. initialize builds the parameter sets the rules look up,
 * so it has to run before changes arrive. onChanged finds the set of the changed address, handles
 * a relation change first, then tries the link switch, mix send and matrix send rules, the gain
 * rule and last a plain copy to the partner. Pairs are known twice: as the live relation, read by
 * pairOf, and as the cache in m_relations, which resync fills and formPair and breakPair keep up
 * to date. The rules share a running count, and a count above zero tells onChanged that an earlier
 * rule has dealt with the change.
 */
#include "ZephraMMS/StereoLink/ZephraStLink.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "ZephraMMS/StereoLink/ZephraStLinkOtherField.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSLinkShared.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "mms/CollectionWrapper.h"
#include "mms/IField.h"
#include "mms/PluginWriteContext.h"

#include <algorithm>
#include <cstring>

namespace ZEPHRA {

namespace {

    // Returned by cacheType for a set kind that has no row in the relation cache; the cached types
    // are 0 to 9.
    constexpr int32_t kNoCacheEntry = 10;
    constexpr int32_t kMixingField = 0;
    constexpr int32_t kVolatileField = 6;
    // Loops over buses run to these fixed counts, while loops over the channels of a set ask
    // channelCount.
    constexpr uint32_t kMixes = 6;
    constexpr uint32_t kMatrices = 2;
    // The two ends of the pan range given to a linked pair; 0 is the centre.
    constexpr int32_t kPanLeft = -63;
    constexpr int32_t kPanRight = 63;

    // The source named in the consistency reports of the link-switch rules.
    constexpr const char* kReportSource = "lib/ZephraMMS/StereoLink/ZephraStLink";
    constexpr int32_t kUnexpectedRelationLine = 3476;
    constexpr int32_t kSwitchCopyLine = 3552;

    // The order is fixed: isGainUnlinked indexes the resolved fields directly by set kind, from
    // the input kind to the effect return kind.
    constexpr const char* kGainUnlinkPaths[] = { "InputChannel/GainUnlink", "StInChannel/GainUnlink",
        "FxRtnChannel/GainUnlink" };

    // The higher channel of a pair goes right: channel 3 with partner 2 gives 63, channel 2 with
    // partner 3 gives -63. Equal numbers give the left side, so callers check for a real partner
    // first.
    int32_t sideOf(uint32_t channel, uint32_t partner)
    {
        return channel > partner ? kPanRight : kPanLeft;
    }

    // True for a direct child, exactly one level below the parent with the same leading ids.
    // Deeper descendants and a null parent give false.
    bool isChildOf(const AddressRecord* parent, const LinkAddress& address)
    {
        return parent != nullptr && address.depth == parent->depth + 1
            && sameIds(parent->ids, address.ids, parent->depth);
    }

    // Fills the levels that are not named with 0, so { x, m } becomes x, m, 0 and so on. Indexes
    // beyond the greatest address depth are dropped.
    void toIndexes(uint32_t* out, std::initializer_list<uint32_t> indexes)
    {
        std::fill(out, out + MMS::kMaxAddressDepth, 0u);
        std::copy_n(indexes.begin(), std::min<size_t>(indexes.size(), MMS::kMaxAddressDepth), out);
    }

    bool isRelation(const KVariant& value, int32_t constant)
    {
        return value == getLinkConstant(constant);
    }

} // namespace

// One change under handling: its set, channel, address and the two write contexts.
struct ZephraStLink::Change {
    // The references point at the caller's arguments, so a Change must not outlive the call that
    // made it.
    const KVariant& value;
    // May be null. gainRule needs it to work out how far a gain moved and leaves a linked gain
    // alone without it.
    const KVariant* previous;
    const Set& set;
    const LinkAddress& address;
    uint32_t channel;
    // `own` is the context the change came with. `partner` is a copy with the writer tag cleared,
    // and its result is merged back when onChanged finishes.
    MMS::MMS_PLUGIN_STRUCT* own;
    MMS::MMS_PLUGIN_STRUCT* partner;
    RelationPair pair; // of channel, read once per change past the relation rules

    // The changed address with other indexes at given levels.
    void indexesWith(uint32_t* out, uint32_t level0, uint32_t level1) const
    {
        // Levels 2 and deeper keep the indexes of the change. Both first levels are overwritten
        // even for an address of depth 1, so the caller passes 0 for the missing one.
        std::fill(out, out + MMS::kMaxAddressDepth, 0u);
        std::copy_n(address.indexes, std::min<uint32_t>(address.depth, MMS::kMaxAddressDepth), out);
        out[0] = level0;
        out[1] = level1;
    }
};

ZephraStLink::ZephraStLink(MMSFUNC::FieldCollection* collection, ZephraMMSStLinkInfo* relations)
    : m_collection(collection)
    , m_relations(relations)
{
}

ZephraStLink::~ZephraStLink() = default;

// The cache numbers its types differently from the set kinds: 6 becomes 8, 7 becomes 6, 8 becomes
// 7 and 23 becomes 9. Passing a kind straight to m_relations would therefore reach another type's
// row for those kinds.
int32_t ZephraStLink::cacheType(int32_t kind)
{
    switch (kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return kind;
    case 6:
        return 8;
    case 7:
        return 6;
    case 8:
        return 7;
    case 23:
        return 9;
    default:
        return kNoCacheEntry;
    }
}

int32_t ZephraStLink::initialize()
{
    if (accessor() == nullptr || m_collection == nullptr)
        return kLinkFailed;
    // The sets come before resync, which finds the relation records through them.
    m_sets.build(accessor(), { kStLinkInputKind, kStLinkStInKind, kStLinkFxRtnKind, kStLinkMixKind, kStLinkMatrixKind, kStLinkStereoKind, kStLinkChLinkKind },
        &ZephraStLinkAddressSetFactory::create);
    // A failed resync does not fail the initialization; the result reports only whether the
    // gain-unlink paths resolved.
    static_cast<void>(resync());
    bool resolved = true;
    // Goes on after a path that fails, so the other kinds still get their unlink switch.
    for (size_t i = 0; i < 3; ++i) {
        if (m_gainUnlink[i].setPathInCollection(m_collection, kVolatileField, "Volatile", kGainUnlinkPaths[i]) != 0)
            resolved = false;
    }
    return resolved ? kLinkOk : kLinkFailed;
}

int32_t ZephraStLink::addObserver(ZephraStLinkOtherField* observer)
{
    if (observer == nullptr)
        return kLinkFailed;
    // Keeps the bare pointer without a check for duplicates: an observer added twice is called
    // twice. It has to stay alive for as long as pairs can form or break.
    m_observers.push_back(observer);
    return kLinkOk;
}

int32_t ZephraStLink::resync()
{
    if (m_collection == nullptr || m_relations == nullptr)
        return kLinkFailed;
    // Reads straight from the mixing field with a null context, because no change is being handled
    // here.
    MMS::IField* mixing = m_collection->facade(kMixingField);
    if (mixing == nullptr)
        return kLinkFailed;
    struct Entry {
        int32_t kind;
        uint32_t channels;
    };
    // These are the three kinds that formPair and breakPair can pair; a kind without a relation
    // record is skipped.
    for (const Entry& entry : { Entry { kStLinkInputKind, 16 }, Entry { kStLinkMixKind, kMixes }, Entry { kStLinkMatrixKind, kMatrices } }) {
        const Set* set = m_sets.byKind(entry.kind);
        const AddressRecord* relation = set != nullptr ? set->item(Set::kRelation) : nullptr;
        if (relation == nullptr)
            continue;
        for (uint32_t c = 0; c < entry.channels; ++c) {
            uint32_t indexes[MMS::kMaxAddressDepth] = { c, 0, 0, 0, 0 };
            // A relation that cannot be read leaves the cached entry as it was.
            KVariant value;
            if (mixing->getValue(&value, nullptr, "Mixing", relation->ids, indexes, relation->depth, 0, 0) < 0)
                continue;
            // A value that is neither next nor previous is stored as unpaired.
            int32_t entryValue = ZephraMMSStLinkInfo::kUnpaired;
            if (isRelation(value, kLinkRelationNext))
                entryValue = ZephraMMSStLinkInfo::kPairedWithNext;
            else if (isRelation(value, kLinkRelationPrevious))
                entryValue = ZephraMMSStLinkInfo::kPairedWithPrevious;
            static_cast<void>(m_relations->setRelation(cacheType(entry.kind), static_cast<int32_t>(c), entryValue));
        }
    }
    return kLinkOk;
}

RelationPair ZephraStLink::pairOf(const Set& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const
{
    // The link switch set has no pairs of its own; linkSwitchRule finds the partner bus through
    // the relation items of that set.
    if (set.kind() == kStLinkChLinkKind)
        return { false, channel };
    // The limit below resets the partner but leaves the paired flag alone. With 16 channels,
    // channel 15 pointing at 16 comes back with partner 15, so callers must compare the partner
    // with the channel as well as test the flag.
    RelationPair pair = pairByRelation(&set, Set::kRelation, channel, accessor(), context);
    // A partner below the channel is always there; one above (or below 0) may not be.
    if (pair.partner > channel && pair.partner >= channelCount(set, context))
        pair.partner = channel;
    return pair;
}

uint32_t ZephraStLink::channelCount(const Set& set, MMS::MMS_PLUGIN_STRUCT* context) const
{
    // Asked on every change of a channel paired with the one above it: read once.
    if (set.knownChannelCount() < 0)
        set.keepChannelCount(elementCount(set.item(Set::kChannels), context));
    // A negative count becomes 0, so loops over the channels do nothing and pairOf drops a partner
    // above the channel. It is asked for again next time, whereas a count of 0 or more is kept.
    const int32_t count = set.knownChannelCount();
    return count < 0 ? 0 : static_cast<uint32_t>(count);
}

uint32_t ZephraStLink::partnerOf(const Set& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const
{
    return pairOf(set, channel, context).partner;
}

int32_t ZephraStLink::cachedSide(const Set& set, uint32_t channel) const
{
    // Works from the cache and not from the live relation. With channels 2 and 3 linked, 2 gives
    // -63 and 3 gives 63; an unlinked channel or a kind without a cache row gives the centre, 0.
    const int32_t type = cacheType(set.kind());
    const int32_t c = static_cast<int32_t>(channel);
    if (m_relations == nullptr || type == kNoCacheEntry || !m_relations->isLinked(type, c))
        return 0;
    return sideOf(channel, static_cast<uint32_t>(m_relations->getPartner(type, c)));
}

void ZephraStLink::writeAt(const KVariant& value, const AddressRecord* record, const uint32_t* indexes,
    MMS::MMS_PLUGIN_STRUCT* context, int32_t* count) const
{
    writeCounted(value, record, indexes, context, count);
}

void ZephraStLink::write(const KVariant& value, const Set& set, uint32_t item, std::initializer_list<uint32_t> indexes,
    MMS::MMS_PLUGIN_STRUCT* context, int32_t* count) const
{
    // Levels left out of `indexes` are addressed as 0.
    uint32_t full[MMS::kMaxAddressDepth];
    toIndexes(full, indexes);
    writeAt(value, set.item(item), full, context, count);
}

void ZephraStLink::copyElement(const Set& set, uint32_t item, std::initializer_list<uint32_t> from,
    std::initializer_list<uint32_t> to, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count) const
{
    // A source that cannot be read leaves the target and the count untouched.
    uint32_t source[MMS::kMaxAddressDepth];
    toIndexes(source, from);
    KVariant value;
    if (readRecord(value, set.item(item), source, context) != kLinkOk)
        return;
    write(value, set, item, to, context, count);
}

bool ZephraStLink::watchedCollections(std::vector<uint32_t>* ids) const
{
    m_sets.addCollections(ids);
    return true;
}

int32_t ZephraStLink::onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    // An incomplete address, a null context or a non-zero parent index is a failure. A collection
    // that belongs to no set is not: it returns 0, as nothing had to be done.
    if (!address.isComplete() || context == nullptr || parentIndex != 0)
        return kLinkFailed;
    const Set* found = m_sets.byCollection(address.ids, address.depth);
    if (found == nullptr)
        return 0;
    const Set& set = *found;
    // Partner writes are reported to every subscription, the writer's own included.
    MMS::MMS_PLUGIN_STRUCT partnerContext = *context;
    partnerContext.writerTag = 0;
    // The pair starts as unpaired and is read further down. formPair and breakPair do not use it,
    // because they change the relation it would come from.
    Change change { value, previous, set, address, address.indexes[0], context, &partnerContext,
        { false, address.indexes[0] } };
    int32_t count = 0;
    // The partner context is a copy, so its result bits would be lost unless merged here. Each
    // exit from this point on has to go through finish.
    const auto finish = [&]() {
        context->result |= partnerContext.result;
        return count;
    };

    // A relation value that is none of the three known constants falls through to the rules below.
    if (set.itemMatches(Set::kRelation, address.ids, address.depth)) {
        if (isRelation(value, kLinkRelationNext) || isRelation(value, kLinkRelationPrevious)) {
            formPair(change, &count);
            return finish();
        }
        if (isRelation(value, kLinkRelationNone)) {
            breakPair(change, &count);
            return finish();
        }
    }
    // Read once here and shared by the rules that follow.
    change.pair = pairOf(set, change.channel, context);
    linkSwitchRule(change, &count);
    sendToMixRule(change, &count);
    // Stopping here keeps the plain copy at the end from writing the same send a second time.
    if (count > 0)
        return finish();
    sendToMatrixRule(change, &count);
    if (count > 0)
        return finish();
    const uint32_t c = change.channel;
    // Both paired mixes take the same pan value, and both writes use the context of the change
    // instead of the partner context.
    if (set.kind() == kStLinkMixKind && set.itemMatches(Set::kToStereoPan, address.ids, address.depth)
        && change.pair.paired) {
        write(value, set, Set::kToStereoPan, { c }, context, &count);
        write(value, set, Set::kToStereoPan, { change.pair.partner }, context, &count);
        if (count > 0)
            return finish();
    }
    if (!change.pair.paired)
        return finish();
    // Gain has its own rule because the partner moves by the same amount and does not take the
    // same value.
    if (set.itemMatches(Set::kGain, address.ids, address.depth)) {
        gainRule(change, &count);
        return finish();
    }
    // Parameters in this group stay separate for each channel, even in a pair.
    if (set.inLookup(Set::kExclusionGroup, address.ids, address.depth))
        return finish();
    const uint32_t p = change.pair.partner;
    // Catches a pair whose partner was reset by pairOf for lying outside the channels.
    if (p == c)
        return finish();
    uint32_t indexes[MMS::kMaxAddressDepth];
    change.indexesWith(indexes, p, address.depth > 1 ? address.indexes[1] : 0);
    // The copy applies to whatever parameter of the set has changed, so the record is built from
    // the ids of the address instead of being looked up by item.
    AddressRecord changed {};
    std::memcpy(changed.ids, address.ids, address.depth * sizeof(uint32_t));
    changed.depth = address.depth;
    changed.resolved = 1;
    writeAt(value, &changed, indexes, &partnerContext, &count);
    writeAt(value, &changed, address.indexes, context, &count);
    return finish();
}

// --- pairs ------------------------------------------------------------------------------------

void ZephraStLink::formPair(const Change& change, int32_t* count)
{
    // Channel a, whose relation changed, is the source: its settings are copied onto b. Kinds
    // other than input, mix and matrix cannot be paired and are left alone.
    const Set& set = change.set;
    const uint32_t a = change.channel;
    const int32_t kind = set.kind();
    if (kind != kStLinkInputKind && kind != kStLinkMixKind && kind != kStLinkMatrixKind)
        return;
    // The partner is read from the relation through the context, not from the changed value. A
    // relation that points outside the channels gives b equal to a, and nothing is written.
    const uint32_t b = partnerOf(set, a, change.own);
    if (b == a)
        return;
    // A channel paired elsewhere leaves that pair first, so no channel points at one that points
    // elsewhere.
    const int32_t type = cacheType(kind);
    // The cache still holds the old partners here. If channel 2 is cached with 3 and now points at
    // 1, the expected partner is 1 but the cached one is 3, so the pair 2 and 3 is broken first.
    for (uint32_t channel : { a, b }) {
        const uint32_t expected = channel == a ? b : a;
        const int32_t old = m_relations->getPartner(type, static_cast<int32_t>(channel));
        if (m_relations->isLinked(type, static_cast<int32_t>(channel)) && static_cast<uint32_t>(old) != expected) {
            // breakPair takes the channel from this struct and ignores its value. It writes "none"
            // to the old partner only; when b is the one leaving, its own relation is set by the
            // write further down.
            const Change leaving { getLinkConstant(kLinkRelationNone), nullptr, set, change.address, channel,
                change.own, change.partner, { false, channel } };
            breakPair(leaving, count);
        }
    }
    if (kind == kStLinkInputKind) {
        inputPairPans(set, a, b, change.own, count);
    } else if (kind == kStLinkMixKind) {
        mixPairRule(a, b, true, change.own, count);
        mixToMatrixRule(a, b, true, change.own, count);
    } else {
        matrixPairRule(a, b, true, change.own, count);
    }
    // The partner gets the mirrored relation: for a = 4 and b = 5, channel 5 is written as paired
    // with the previous one.
    write(getLinkConstant(b > a ? kLinkRelationPrevious : kLinkRelationNext), set, Set::kRelation, { b }, change.own,
        count);
    for (const AddressRecord* record : set.copyList())
        static_cast<void>(copyAll(a, b, record->ids, record->depth, change.own, count));
    // Inputs are ordered by position, so input 3 comes first in a pair with 4. Mixes and matrices
    // go by even number: for a = 1 and b = 0, a is odd and is stored as paired with the previous
    // one.
    const bool aIsFirst = kind == kStLinkInputKind ? b > a : (a & 1u) == 0;
    static_cast<void>(m_relations->setRelation(type, static_cast<int32_t>(a),
        aIsFirst ? ZephraMMSStLinkInfo::kPairedWithNext : ZephraMMSStLinkInfo::kPairedWithPrevious));
    static_cast<void>(m_relations->setRelation(type, static_cast<int32_t>(b),
        aIsFirst ? ZephraMMSStLinkInfo::kPairedWithPrevious : ZephraMMSStLinkInfo::kPairedWithNext));
    if (kind == kStLinkInputKind) {
        // Gain offsets start at 0 on both inputs, whatever they were before pairing.
        const KVariant zero(static_cast<int32_t>(0));
        for (uint32_t item : { Set::kGainOffset, Set::kBuiltInGainOffset, Set::kSlotGainOffset }) {
            write(zero, set, item, { a }, change.own, count);
            write(zero, set, item, { b }, change.own, count);
        }
    }
    // Observers run last, when the relation and the cache already show the new pair. Their result
    // is ignored, but they share the count.
    for (ZephraStLinkOtherField* observer : m_observers)
        static_cast<void>(observer->onLink(kind, a, b, count));
}

void ZephraStLink::breakPair(const Change& change, int32_t* count)
{
    const Set& set = change.set;
    const int32_t kind = set.kind();
    if (kind != kStLinkInputKind && kind != kStLinkMixKind && kind != kStLinkMatrixKind)
        return;
    const int32_t type = cacheType(kind);
    const uint32_t i = change.channel;
    // The partner has to come from the cache, since the live relation may already say "none". A
    // channel that is its own partner is not paired, so there is nothing to break.
    const uint32_t c = static_cast<uint32_t>(m_relations->getPartner(type, static_cast<int32_t>(i)));
    if (c == i)
        return;
    // mixPairRule and matrixPairRule get i twice, so they reset the bus whose relation changed and
    // leave c alone; mixToMatrixRule centres the sends of both mixes. Unlinking inputs writes no
    // pans here.
    if (kind == kStLinkMixKind) {
        mixPairRule(i, i, false, change.own, count);
        mixToMatrixRule(i, c, false, change.own, count);
    } else if (kind == kStLinkMatrixKind) {
        matrixPairRule(i, i, false, change.own, count);
    }
    // Only the partner's relation is written; that of i is the change being handled, or is left to
    // formPair.
    write(getLinkConstant(kLinkRelationNone), set, Set::kRelation, { c }, change.own, count);
    static_cast<void>(m_relations->setRelation(type, static_cast<int32_t>(i), ZephraMMSStLinkInfo::kUnpaired));
    static_cast<void>(m_relations->setRelation(type, static_cast<int32_t>(c), ZephraMMSStLinkInfo::kUnpaired));
    for (ZephraStLinkOtherField* observer : m_observers)
        static_cast<void>(observer->onUnlink(kind, i, count));
}

void ZephraStLink::inputPairPans(const Set& set, uint32_t a, uint32_t b, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count)
{
    // The stereo-mix pan (item 11) is never written here and this console has none, so it is not
    // required.
    if (set.item(Set::kToMixPan) == nullptr || set.item(Set::kToStereoPan) == nullptr)
        return;
    // A send to a paired mix is panned hard to the channel's side and a send to an unpaired mix is
    // centred. For inputs 4 and 5 with mix 0 paired, the pans to it become -63 and 63. The pan to
    // stereo takes the side in either case.
    for (uint32_t x : { a, b }) {
        const KVariant side(static_cast<int32_t>(sideOf(x, x == a ? b : a)));
        const KVariant centre(static_cast<int32_t>(0));
        for (uint32_t m = 0; m < kMixes; ++m) {
            const bool mixPaired = m_relations->isLinked(ZephraMMSStLinkInfo::kTypeMix, static_cast<int32_t>(m));
            write(mixPaired ? side : centre, set, Set::kToMixPan, { x, m }, context, count);
        }
        write(side, set, Set::kToStereoPan, { x }, context, count);
    }
}

void ZephraStLink::mixPairRule(uint32_t a, uint32_t b, bool pairing, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count)
{
    // With `pairing` false only mix a is reset and b is not used.
    const Set* mixes = m_sets.byKind(kStLinkMixKind);
    if (mixes == nullptr)
        return;
    // An initializer_list does not own its elements. The two named lists keep the arrays alive for
    // as long as `targets` refers to them.
    const std::initializer_list<uint32_t> both = { a, b };
    const std::initializer_list<uint32_t> onlyA = { a };
    const std::initializer_list<uint32_t> targets = pairing ? both : onlyA;
    for (uint32_t mix : targets)
        write(getLinkConstant(kLinkSwitchOff), *mixes, Set::kPanLink, { mix }, context, count);
    for (uint32_t item : { Set::kBalance, Set::kToStereoPan }) {
        for (uint32_t mix : targets)
            write(getLinkConstant(kLinkBalanceCentre), *mixes, item, { mix }, context, count);
    }
    // The cache type is tested before the link switch kind, so the switches are copied only while
    // cacheType maps that kind to a row.
    m_sets.forEach([&](const Set& set) {
        if (cacheType(set.kind()) == kNoCacheEntry)
            return;
        // The link switches follow mix a when the pair forms and keep their values when it breaks.
        if (set.kind() == kStLinkChLinkKind) {
            if (pairing)
                copyLinkSwitches(Set::kLinkToMixOn, a, b, context, count);
            return;
        }
        if (set.item(Set::kToMixPan) == nullptr)
            return;
        const uint32_t channels = channelCount(set, context);
        // Linked sources are panned to their sides and single ones centred, the same on both
        // mixes. With inputs 0 and 1 linked, input 0 gets -63 on a and on b, and input 1 gets 63
        // on both. Breaking the pair centres the pan on a.
        for (uint32_t x = 0; x < channels; ++x) {
            const KVariant pan(static_cast<int32_t>(pairing ? cachedSide(set, x) : 0));
            write(pan, set, Set::kToMixPan, { x, a }, context, count);
            if (pairing)
                write(pan, set, Set::kToMixPan, { x, b }, context, count);
        }
        if (!pairing)
            return;
        // Mix a wins: b takes over its send levels, switches and pre settings from each channel.
        for (uint32_t item : { Set::kToMixLevel, Set::kToMixOn, Set::kToMixPre }) {
            for (uint32_t x = 0; x < channels; ++x)
                copyElement(set, item, { x, a }, { x, b }, context, count);
        }
    });
}

void ZephraStLink::mixToMatrixRule(
    uint32_t a, uint32_t b, bool pairing, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count)
{
    const Set* mixes = m_sets.byKind(kStLinkMixKind);
    if (mixes == nullptr)
        return;
    const KVariant centre(static_cast<int32_t>(0));
    // A linked matrix is handled together with m + 1, and the extra increment in the body then
    // steps over that second one.
    for (uint32_t m = 0; m < kMatrices; ++m) {
        const bool matrixPaired = m_relations->isLinked(ZephraMMSStLinkInfo::kTypeMatrix, static_cast<int32_t>(m));
        // Breaking a mix pair centres the pans; levels, switches and pre settings stay as they
        // are.
        if (!pairing) {
            for (uint32_t mix : { a, b })
                write(centre, *mixes, Set::kToMatrixPan, { mix, m }, context, count);
            if (matrixPaired) {
                for (uint32_t mix : { a, b })
                    write(centre, *mixes, Set::kToMatrixPan, { mix, m + 1 }, context, count);
                ++m;
            }
            continue;
        }
        // Towards a single matrix the two mixes share switch and pre setting, but each keeps its
        // own send level.
        if (!matrixPaired) {
            for (uint32_t mix : { a, b })
                write(centre, *mixes, Set::kToMatrixPan, { mix, m }, context, count);
            copyElement(*mixes, Set::kToMatrixOn, { a, m }, { b, m }, context, count);
            copyElement(*mixes, Set::kToMatrixPre, { a, m }, { b, m }, context, count);
            continue;
        }
        // Two mixes and two matrices make four sends, and the one from a to m decides the other
        // three. The pan is not read but set to the centre, so it is also written to the source
        // itself.
        for (uint32_t item : { Set::kToMatrixLevel, Set::kToMatrixPan, Set::kToMatrixOn, Set::kToMatrixPre }) {
            KVariant value;
            if (item == Set::kToMatrixPan) {
                value = centre;
                write(value, *mixes, item, { a, m }, context, count);
            } else {
                uint32_t source[MMS::kMaxAddressDepth];
                toIndexes(source, { a, m });
                // Skips just this parameter; the remaining ones are still copied.
                if (readRecord(value, mixes->item(item), source, context) != kLinkOk)
                    continue;
            }
            write(value, *mixes, item, { b, m }, context, count);
            write(value, *mixes, item, { a, m + 1 }, context, count);
            write(value, *mixes, item, { b, m + 1 }, context, count);
        }
        ++m;
    }
}

void ZephraStLink::matrixPairRule(
    uint32_t a, uint32_t b, bool pairing, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count)
{
    // The matrix counterpart of mixPairRule: with `pairing` false only matrix a is reset.
    const Set* matrices = m_sets.byKind(kStLinkMatrixKind);
    if (matrices == nullptr)
        return;
    const std::initializer_list<uint32_t> both = { a, b };
    const std::initializer_list<uint32_t> onlyA = { a };
    const std::initializer_list<uint32_t> targets = pairing ? both : onlyA;
    for (uint32_t matrix : targets)
        write(getLinkConstant(kLinkSwitchOff), *matrices, Set::kPanLink, { matrix }, context, count);
    for (uint32_t matrix : targets)
        write(getLinkConstant(kLinkBalanceCentre), *matrices, Set::kBalance, { matrix }, context, count);
    // The matrix kind is left out of the list, so matrices are treated purely as destinations
    // here.
    for (int32_t kind : { kStLinkInputKind, kStLinkStInKind, kStLinkFxRtnKind, kStLinkMixKind, kStLinkStereoKind, kStLinkChLinkKind }) {
        const Set* set = m_sets.byKind(kind);
        if (set == nullptr)
            continue;
        if (kind == kStLinkChLinkKind) {
            if (pairing)
                copyLinkSwitches(Set::kLinkToMatrixOn, a, b, context, count);
            continue;
        }
        if (set->item(Set::kToMatrixPan) == nullptr)
            continue;
        // Mixes and the stereo bus send to paired matrices from the centre, even when the source
        // is itself linked; the input kinds use their cached side.
        const bool centreOnly = kind == kStLinkMixKind || kind == kStLinkStereoKind;
        const uint32_t channels = channelCount(*set, context);
        for (uint32_t x = 0; x < channels; ++x) {
            const KVariant pan(static_cast<int32_t>(pairing && !centreOnly ? cachedSide(*set, x) : 0));
            write(pan, *set, Set::kToMatrixPan, { x, a }, context, count);
            if (pairing)
                write(pan, *set, Set::kToMatrixPan, { x, b }, context, count);
        }
        if (!pairing)
            continue;
        const int32_t type = cacheType(kind);
        for (uint32_t item : { Set::kToMatrixLevel, Set::kToMatrixOn, Set::kToMatrixPre }) {
            for (uint32_t x = 0; x < channels; ++x) {
                uint32_t source[MMS::kMaxAddressDepth];
                toIndexes(source, { x, a });
                KVariant value;
                if (readRecord(value, set->item(item), source, context) != kLinkOk)
                    continue;
                write(value, *set, item, { x, b }, context, count);
                // For a linked source, the value read at { x, a } also sets both sends of its
                // partner. With inputs 0 and 1 linked and matrices 0 and 1 pairing, the value at {
                // 0, 0 } goes to { 0, 1 }, { 1, 0 } and { 1, 1 }, and the increment then steps
                // over input 1.
                if (!m_relations->isLinked(type, static_cast<int32_t>(x)))
                    continue;
                const uint32_t y = static_cast<uint32_t>(m_relations->getPartner(type, static_cast<int32_t>(x)));
                write(value, *set, item, { y, a }, context, count);
                write(value, *set, item, { y, b }, context, count);
                ++x;
            }
        }
    }
}

void ZephraStLink::copyLinkSwitches(
    uint32_t item, uint32_t from, uint32_t to, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count)
{
    const Set* switches = m_sets.byKind(kStLinkChLinkKind);
    const AddressRecord* record = switches != nullptr ? switches->item(item) : nullptr;
    uint32_t groups = 0;
    // The array size is taken at depth 2, the level of the link groups. The switch lies one level
    // deeper, so a record with fewer than three levels cannot be addressed by group and bus.
    if (record == nullptr || record->depth < 3 || accessor()->getArraySize(&groups, record->ids, 2, context) < 0)
        return;
    for (uint32_t g = 0; g < groups; ++g) {
        uint32_t source[MMS::kMaxAddressDepth];
        uint32_t target[MMS::kMaxAddressDepth];
        toIndexes(source, { 0, g, from });
        toIndexes(target, { 0, g, to });
        KVariant value;
        // A group that fails is reported and not counted, and the next groups are still copied.
        if (readRecord(value, record, source, context) != kLinkOk
            || writeRecord(value, record, target, context) != kLinkOk) {
            debugBreakReport(kReportSource, kSwitchCopyLine);
            continue;
        }
        ++*count;
    }
}

// --- changes ----------------------------------------------------------------------------------

void ZephraStLink::linkSwitchRule(const Change& change, int32_t* count)
{
    // A link switch is addressed by three indexes, with the group at level 1 and the bus at level
    // 2, so shallower addresses cannot be one.
    const Set& set = change.set;
    if (set.kind() != kStLinkChLinkKind || change.address.depth <= 2)
        return;
    uint32_t relationItem = 0;
    if (set.itemMatches(Set::kLinkToMixOn, change.address.ids, change.address.depth))
        relationItem = Set::kMixRelation;
    else if (set.itemMatches(Set::kLinkToMatrixOn, change.address.ids, change.address.depth))
        relationItem = Set::kMatrixRelation;
    else
        return;
    const AddressRecord* changed = set.item(relationItem == Set::kMixRelation ? Set::kLinkToMixOn : Set::kLinkToMatrixOn);
    const uint32_t bus = change.address.indexes[2];
    uint32_t busIndexes[MMS::kMaxAddressDepth];
    toIndexes(busIndexes, { bus });
    KVariant relation;
    // The pairing of the bus is read from a relation item of the link switch set itself, indexed
    // by the bus alone.
    if (readRecord(relation, set.item(relationItem), busIndexes, change.own) == kLinkOk) {
        // -1 stands for no partner. Bus 4 paired with the next one gives 5; bus 0 pointing at the
        // previous one also gives -1 and so has no partner to write.
        int32_t partnerBus = -1;
        if (isRelation(relation, kLinkRelationNext))
            partnerBus = static_cast<int32_t>(bus) + 1;
        else if (isRelation(relation, kLinkRelationPrevious))
            partnerBus = static_cast<int32_t>(bus) - 1;
        else if (!isRelation(relation, kLinkRelationNone))
            debugBreakReport(kReportSource, kUnexpectedRelationLine);
        if (partnerBus >= 0) {
            uint32_t indexes[MMS::kMaxAddressDepth];
            toIndexes(indexes, { change.address.indexes[0], change.address.indexes[1], static_cast<uint32_t>(partnerBus) });
            static_cast<void>(writeRecord(change.value, changed, indexes, change.own));
        }
        static_cast<void>(writeRecord(change.value, changed, change.address.indexes, change.own));
    }
    // Counted once however many writes were made, so onChanged does not go on to the later rules.
    ++*count;
}

void ZephraStLink::sendToMixRule(const Change& change, int32_t* count)
{
    const Set& set = change.set;
    // Accepts any parameter directly below the mix send, so level, switch, pre and pan need no
    // separate tests.
    if (!isChildOf(set.item(Set::kToMix), change.address) || change.address.depth < 2)
        return;
    const Set* mixes = m_sets.byKind(kStLinkMixKind);
    const uint32_t m = change.address.indexes[1];
    if (mixes == nullptr)
        return;
    // With a single mix nothing is counted, and onChanged goes on to copy the send to the linked
    // channel.
    const RelationPair mix = pairOf(*mixes, m, change.own);
    if (!mix.paired)
        return;
    const uint32_t m2 = mix.partner;
    if (m2 == m)
        return;
    AddressRecord changed {};
    std::memcpy(changed.ids, change.address.ids, change.address.depth * sizeof(uint32_t));
    changed.depth = change.address.depth;
    changed.resolved = 1;
    const uint32_t c = change.channel;
    uint32_t indexes[MMS::kMaxAddressDepth];
    change.indexesWith(indexes, c, m2);
    writeAt(change.value, &changed, indexes, change.partner, count);
    writeAt(change.value, &changed, change.address.indexes, change.own, count);
    // Parameters in the exclusion group follow the paired mix but do not cross to the linked
    // channel.
    if (!change.pair.paired || set.inLookup(Set::kExclusionGroup, change.address.ids, change.address.depth))
        return;
    const uint32_t c2 = change.pair.partner;
    if (c2 == c)
        return;
    // Completes the square. With channels 2 and 3 linked and mixes 0 and 1 paired, a change at {
    // 2, 0 } is written to { 2, 1 }, { 2, 0 }, { 3, 1 } and { 3, 0 }.
    change.indexesWith(indexes, c2, m2);
    writeAt(change.value, &changed, indexes, change.partner, count);
    change.indexesWith(indexes, c2, m);
    writeAt(change.value, &changed, indexes, change.partner, count);
}

void ZephraStLink::sendToMatrixRule(const Change& change, int32_t* count)
{
    const Set& set = change.set;
    const LinkAddress& address = change.address;
    // The search relies on the matrix send items being numbered in one unbroken run from level to
    // pre.
    uint32_t item = Set::kToMatrixLevel;
    for (; item <= Set::kToMatrixPre; ++item) {
        if (set.itemMatches(item, address.ids, address.depth))
            break;
    }
    if (item > Set::kToMatrixPre || address.depth < 2)
        return;
    const Set* matrices = m_sets.byKind(kStLinkMatrixKind);
    if (matrices == nullptr)
        return;
    const uint32_t c = change.channel;
    const uint32_t m = address.indexes[1];
    // c2 equal to c means that there is no linked channel to write to.
    const uint32_t c2 = change.pair.paired ? change.pair.partner : c;
    const RelationPair matrix = pairOf(*matrices, m, change.own);
    if (matrix.paired) {
        const uint32_t m2 = matrix.partner;
        write(change.value, set, item, { c, m2 }, change.partner, count);
        write(change.value, set, item, { c, m }, change.own, count);
        const bool sourceKind = set.kind() == kStLinkInputKind || set.kind() == kStLinkStInKind || set.kind() == kStLinkFxRtnKind;
        // Linked input channels sit on opposite sides, so a pan change is not handed to the
        // partner channel. The other source kinds do share it.
        if ((item == Set::kToMatrixPan && sourceKind) || c2 == c)
            return;
        write(change.value, set, item, { c2, m2 }, change.partner, count);
        write(change.value, set, item, { c2, m }, change.partner, count);
        return;
    }
    // With a single matrix only the switch and the pre setting are carried across here. Level and
    // pan leave the count at 0 and reach the general rules in onChanged.
    if ((item == Set::kToMatrixOn || item == Set::kToMatrixPre) && c2 != c)
        write(change.value, set, item, { c2, m }, change.partner, count);
}

bool ZephraStLink::isGainUnlinked(const Set& set, uint32_t channel) const
{
    const int32_t kind = set.kind();
    if (kind < kStLinkInputKind || kind > kStLinkFxRtnKind)
        return false;
    KVariant unlink;
    // A switch that cannot be read counts as not set, and the link group is asked next.
    if (readElement(unlink, m_gainUnlink[kind], 0, channel) == kLinkOk && unlink == getLinkConstant(kLinkSwitchOn))
        return true;
    bool temporarilyOff = false;
    MMSFUNC::ChannelLinkAPI& api = MMSFUNC::ChannelLinkAPI::getInstance();
    const int32_t group = api.groupOfChannel(&temporarilyOff, kind, static_cast<int32_t>(channel));
    // Gain is also left to the channel link when the channel is in a group that is not temporarily
    // off and whose gain switch is on. A group number of 0 or less means no group.
    return group > 0 && !temporarilyOff && api.isSwitchOn(0, group, "ChannelLink/Input/ChannelGain", 0);
}

void ZephraStLink::gainRule(const Change& change, int32_t* count)
{
    const Set& set = change.set;
    const uint32_t c = change.channel;
    const uint32_t p = change.pair.partner;
    const AddressRecord* gain = set.item(Set::kGain);
    if (p == c || gain == nullptr)
        return;
    // An unlinked gain is written to its own channel alone.
    if (isGainUnlinked(set, c)) {
        writeAt(change.value, gain, change.address.indexes, change.own, count);
        return;
    }
    uint32_t partnerIndexes[MMS::kMaxAddressDepth];
    toIndexes(partnerIndexes, { p });
    KVariant partnerGain;
    if (change.previous == nullptr || readRecord(partnerGain, gain, partnerIndexes, change.own) != kLinkOk)
        return;
    // The sums are made in 64 bits so that adding a difference to a gain cannot overflow before
    // the limits apply.
    const int64_t g = partnerGain.getInteger();
    const int64_t previous = change.previous->getInteger();
    int64_t d = static_cast<int64_t>(change.value.getInteger()) - previous;
    KVariant limit;
    // Both gains move by the same amount, cut to what the one nearer the limit can still do, so
    // their difference is kept. With a minimum of -20, a move from 0 to -30 and a partner at -10,
    // d goes from -30 to -10, and the gains end at -10 and -20.
    if (d < 0) {
        if (accessor()->getPrmMin(&limit, gain->ids, gain->depth, change.own) < 0)
            return;
        d = std::max<int64_t>(d, limit.getInteger() - std::min(g, previous));
    } else if (d > 0) {
        if (accessor()->getPrmMax(&limit, gain->ids, gain->depth, change.own) < 0)
            return;
        d = std::min<int64_t>(d, limit.getInteger() - std::max(g, previous));
    }
    // The changed channel is written too, since the limited move can stop short of the value that
    // was asked for.
    writeAt(KVariant(static_cast<int32_t>(previous + d)), gain, change.address.indexes, change.own, count);
    writeAt(KVariant(static_cast<int32_t>(g + d)), gain, partnerIndexes, change.own, count);
}

} // namespace ZEPHRA
