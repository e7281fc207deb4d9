/*
 * Drives a channel's compressor from one depth value. onChanged finds the address set for the
 * changed address, drops changes outside group 0 or beyond the served channels, and sends the rest
 * to the mode for the channel and its partner. Depth changes go through the morphing tables to
 * threshold, ratio and gain, while attack, release and knee are put back to fixed values.
 * Successful writes on both channels add to one counter, which is the answer.
 */
#include "ZephraMMS/ZephraOneKnobComp.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {

    // The values index kSuffixes and the built items, and the ranges given to addItemsToLookup
    // rely on 2 to 10 and 5 to 7 being contiguous, so keep the lists in step.
    enum Item : uint32_t {
        kItemChannels = 0,
        kItemRelation = 1,
        kItemType = 2,
        kItemSwitch = 3,
        kItemDepth = 4,
        kItemThreshold = 5,
        kItemRatio = 6,
        kItemGain = 7,
        kItemAttack = 8,
        kItemRelease = 9,
        kItemKnee = 10,
    };

    constexpr const char* kSuffixes[ZephraOneKnobCompAddressSet::kItems]
        = { "", "Signal/Relation", "Comp/Bank/Type", "Comp/Bank/OneKnob/On", "Comp/Bank/OneKnob/Depth",
              "Comp/Bank/Compressor/Threshold", "Comp/Bank/Compressor/Ratio", "Comp/Bank/Compressor/Gain",
              "Comp/Bank/Compressor/Attack", "Comp/Bank/Compressor/Release", "Comp/Bank/Compressor/Knee" };

    // served is an exclusive upper bound on the channel index: with 2, channels 0 and 1 are
    // handled.
    struct KindRow {
        int32_t kind;
        const char* collection;
        uint32_t served;
    };
    constexpr KindRow kKinds[] = {
        { 0, "InputChannel", 16 },
        { 1, "StInChannel", 2 },
        { 2, "FxRtnChannel", 4 },
        { 4, "Mix", 6 },
        { 6, "Matrix", 2 },
        { 7, "Stereo", 2 },
    };

    const KindRow* kindRow(int32_t kind)
    {
        for (const KindRow& row : kKinds) {
            if (row.kind == kind)
                return &row;
        }
        return nullptr;
    }

    bool hasRelation(int32_t kind)
    {
        return kind == 0 || kind == 4 || kind == 6;
    }

    constexpr uint32_t kManualGroup = 1;

    enum TableParameter : uint32_t { kThreshold = 0, kRatio = 1, kGain = 2, kTableParameters = 3 };

    constexpr ZephraOneKnobPoint kThresholdPoints[] = { { 0, 0 }, { 100, -5400 } };
    // Read as steps, not lines: evaluate takes the lower point of the segment, so depth 20,
    // between 16 and 25, gives 13.
    constexpr ZephraOneKnobPoint kRatioPoints[] = { { 0, 10 }, { 8, 11 }, { 16, 13 }, { 25, 15 }, { 33, 17 },
        { 41, 20 }, { 50, 25 }, { 58, 30 }, { 66, 35 }, { 75, 40 }, { 83, 50 }, { 91, 60 }, { 100, 255 } };
    constexpr ZephraOneKnobPoint kGainPoints[] = { { 0, 0 }, { 100, 1260 } };

    // The value the mode holds an item at, or empty.
    KVariant heldValue(uint32_t item)
    {
        switch (item) {
        case kItemAttack:
            return KVariant(int32_t { 25 });
        case kItemRelease:
            return KVariant(int32_t { 296000 });
        case kItemKnee:
            return KVariant("SOFT-2", KVariant::kMaxStringSize);
        default:
            return KVariant();
        }
    }

    // A 16-bit interpolated level less its remainder of divisor.
    int32_t roundedLevel(double level, int32_t divisor)
    {
        // The remainder has the sign of the level, so the result moves toward zero: at depth 33
        // the threshold is -1782, less -82, which is -1700, and the gain 415 becomes 410.
        const int32_t kept = static_cast<int16_t>(level);
        return kept - kept % divisor;
    }

} // namespace

ZephraOneKnobCompAddressSet::ZephraOneKnobCompAddressSet(int32_t kind)
    : ZephraMMSPluginAddressSet(kind)
{
}

int32_t ZephraOneKnobCompAddressSet::build(MMS::CollectionWrapper* accessor)
{
    const KindRow* row = kindRow(kind());
    if (row == nullptr)
        return kLinkFailed;
    const char* paths[kItems] = {};
    for (uint32_t i = 0; i < kItems; ++i) {
        if (i == kItemRelation && !hasRelation(kind()))
            continue;
        m_paths[i] = row->collection;
        if (kSuffixes[i][0] != '\0')
            m_paths[i] += std::string("/") + kSuffixes[i];
        // buildItems gets pointers into m_paths, so a path must be complete before c_str is taken;
        // skipped items stay null.
        paths[i] = m_paths[i].c_str();
    }
    const int32_t result = buildItems(accessor, paths, kItems);
    // The groups are set up even when buildItems fails; its result is still what the caller gets.
    setLookupGroups(2);
    addItemsToLookup(0, kItemType, kItemKnee);
    addItemsToLookup(kManualGroup, kItemThreshold, kItemGain);
    return result;
}

std::unique_ptr<ZephraOneKnobCompAddressSet> ZephraOneKnobCompAddressSetFactory::create(int32_t kind)
{
    return kindRow(kind) != nullptr ? std::make_unique<ZephraOneKnobCompAddressSet>(kind) : nullptr;
}

ZephraOneKnobCompMorphing::ZephraOneKnobCompMorphing()
{
    // The compressor uses slot 0 for its three tables, and setFromDepth must look them up with the
    // same 0.
    add(0, kThreshold, kThresholdPoints, 2);
    add(0, kRatio, kRatioPoints, static_cast<uint32_t>(sizeof(kRatioPoints) / sizeof(kRatioPoints[0])));
    add(0, kGain, kGainPoints, 2);
}

bool ZephraOneKnobCompMorphing::evaluate(
    uint32_t parameter, const ZephraOneKnobTable& table, const KVariant& depth, KVariant& value) const
{
    value.clear();
    uint32_t i = 0;
    int32_t d = 0;
    if (parameter >= kTableParameters || !findSegment(table, depth, &i, &d))
        return false;
    const ZephraOneKnobPoint& p0 = table.points[i];
    const ZephraOneKnobPoint& p1 = table.points[i + 1];
    if (parameter == kRatio) {
        value = static_cast<uint32_t>(static_cast<uint8_t>(p0.value));
        return true;
    }
    const double level = interpolate(static_cast<int16_t>(p0.value), static_cast<int16_t>(p1.value), p0, p1, d);
    value = roundedLevel(level, parameter == kThreshold ? 100 : 10);
    return true;
}

void ZephraOneKnobCompMode::setFromDepth(
    const KVariant& depth, const ZephraOneKnobContext& context, int32_t* count) const
{
    // Indexed by TableParameter, so the order must stay threshold, ratio, gain.
    static constexpr uint32_t kTargets[kTableParameters] = { kItemThreshold, kItemRatio, kItemGain };
    for (uint32_t parameter = 0; parameter < kTableParameters; ++parameter) {
        KVariant value;
        // A parameter that cannot be evaluated is skipped and the others are still written; a
        // failed write is merely not counted.
        if (m_tables.evaluate(parameter, m_tables.lookup(0, parameter), depth, value))
            countWrite(context.writeItem(kTargets[parameter], value), count);
    }
}

int32_t ZephraOneKnobCompMode::onSwitchedOn(const ZephraOneKnobContext& context, int32_t* count)
{
    countWrite(context.writeUnsigned(kItemDepth, 0), count);
    // The depth is passed as 0 because context.value() is the switch value here. The tables then
    // give threshold 0, ratio 10 and gain 0.
    setFromDepth(KVariant(uint32_t { 0 }), context, count);
    for (uint32_t item : { kItemAttack, kItemRelease, kItemKnee })
        countWrite(context.writeItem(item, heldValue(item)), count);
    return kLinkOk;
}

// Resets just the depth; threshold, ratio, gain and the held items keep their last values.
int32_t ZephraOneKnobCompMode::onSwitchedOff(const ZephraOneKnobContext& context, int32_t* count)
{
    const int32_t result = context.writeUnsigned(kItemDepth, 0);
    countWrite(result, count);
    return result < 0 ? kLinkFailed : kLinkOk;
}

int32_t ZephraOneKnobCompMode::onParameterChanged(const ZephraOneKnobContext& context, int32_t* count)
{
    KVariant on;
    // An unreadable switch is treated as off, and the change is then left alone.
    if (context.readItem(kItemSwitch, on) != kLinkOk || on == KVariant(uint32_t { 0 }))
        return kLinkOk;
    for (uint32_t item : { kItemAttack, kItemRelease, kItemKnee }) {
        if (!context.addressIs(item))
            continue;
        const int32_t held = context.writeItem(item, heldValue(item));
        countWrite(held, count);
        // The held value has replaced the changed one, so the change must not be rewritten
        // afterwards. If the held write failed, control goes on to rewriteValue.
        if (held >= 0)
            return kLinkOk;
    }
    countWrite(context.rewriteValue(), count);
    if (context.addressIs(kItemDepth)) {
        setFromDepth(context.value(), context, count);
    } else if (context.addressInLookup(kManualGroup)) {
        // A hand-set value ends the one-knob mode; the value stays.
        countWrite(context.writeUnsigned(kItemSwitch, 0), count);
        countWrite(context.writeUnsigned(kItemDepth, 0), count);
    }
    return kLinkOk;
}

ZephraOneKnobComp::ZephraOneKnobComp() = default;
ZephraOneKnobComp::~ZephraOneKnobComp() = default;

int32_t ZephraOneKnobComp::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    // The kinds listed here need rows in kKinds, because create returns null for others.
    m_sets.build(accessor(), { 0, 1, 2, 4, 6, 7 }, &ZephraOneKnobCompAddressSetFactory::create);
    return kLinkOk;
}

bool ZephraOneKnobComp::watchedCollections(std::vector<uint32_t>* ids) const
{
    m_sets.addCollections(ids);
    return true;
}

int32_t ZephraOneKnobComp::onChanged(
    const KVariant& value, const KVariant*, uint32_t, const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (!address.isComplete() || context == nullptr)
        return kLinkFailed;
    const ZephraOneKnobCompAddressSet* found = m_sets.byCollection(address.ids, address.depth);
    const KindRow* row = found != nullptr ? kindRow(found->kind()) : nullptr;
    if (row == nullptr || !found->inLookup(0, address.ids, address.depth) || address.indexes[0] >= row->served)
        return 0;
    const ZephraOneKnobCompAddressSet& set = *found;
    const bool switchChange = set.itemMatches(kItemSwitch, address.ids, address.depth);
    // An unsigned 1 switches on; another value of the switch item goes to onSwitchedOff.
    const bool switchedOn = switchChange && value == KVariant(uint32_t { 1 });
    int32_t count = 0;
    // The operation's result is dropped: a failed write shows up as a lower count, not as an error
    // code.
    static_cast<void>(runOnChannelAndPartner(
        accessor(), set, kItemRelation, value, address, context, [&](const ZephraOneKnobContext& channel) {
            if (switchedOn)
                return m_mode.onSwitchedOn(channel, &count);
            if (switchChange)
                return m_mode.onSwitchedOff(channel, &count);
            return m_mode.onParameterChanged(channel, &count);
        }));
    return count;
}

} // namespace ZEPHRA
