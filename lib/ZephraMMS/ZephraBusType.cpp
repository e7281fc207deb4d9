/*
 * Keeps the two mixes of a pair on one bus type, resets the sends that feed them, and hands
 * cue-mode changes on to observers. The address sets are built by kind in initialize, and
 * onChanged looks the changed address up in them. A bus-type change is first written to the
 * partner mix, then applyBusType writes new level, on and pre values toward both mixes for the
 * three input kinds. The cue-mode node has a single set and writes nothing itself: a matching
 * change goes to notifyObservers together with its path.
 */
#include "ZephraMMS/ZephraBusType.h"

#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/KVariant.h"
#include "mms/CollectionWrapper.h"

#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr uint32_t kItemChannels = 0;
    constexpr uint32_t kItemBusType = 1;
    constexpr uint32_t kItemSendLevel = 2;
    constexpr int32_t kOutputKind = 4;

    // The row index is the set's kind, so the rows have to stay in the order of kinds 0 to 2. The
    // null in the bus-type column keeps the send paths at items 2 to 4, which lets applyBusType
    // reach them as kItemSendLevel plus a rule index.
    constexpr const char* kInputPaths[3][ZephraBusTypeAddressSet::kItems] = {
        { "InputChannel", nullptr, "InputChannel/ToMix/Level", "InputChannel/ToMix/On", "InputChannel/ToMix/Pre" },
        { "StInChannel", nullptr, "StInChannel/ToMix/Level", "StInChannel/ToMix/On", "StInChannel/ToMix/Pre" },
        { "FxRtnChannel", nullptr, "FxRtnChannel/ToMix/Level", "FxRtnChannel/ToMix/On", "FxRtnChannel/ToMix/Pre" },
    };
    // The entries not given here are null by aggregate initialization, so the array still has the
    // kItems entries that build passes on.
    constexpr const char* kOutputPaths[ZephraBusTypeAddressSet::kItems] = { "Mix", "Mix/BusType" };

    // A send's new value: a constant, or the parameter's own minimum or nominal.
    struct ResetRule {
        enum Source { kConstant, kMinimum, kNominal } source;
        int32_t constant;
    };
    // Indexed like the send items: level, on, pre. A fixed bus gets its sends at nominal level
    // with both switches written as 0.
    constexpr ResetRule kFixedRules[3]
        = { { ResetRule::kNominal, 0 }, { ResetRule::kConstant, 0 }, { ResetRule::kConstant, 0 } };
    // For a variable bus the level drops to the parameter's minimum and both switches are written
    // as 1.
    constexpr ResetRule kVariableRules[3]
        = { { ResetRule::kMinimum, 0 }, { ResetRule::kConstant, 1 }, { ResetRule::kConstant, 1 } };

    // The value is found once per record and then shared by all channels. A negative result from
    // the accessor makes the caller skip that send item; the constant rule has no way to fail.
    int32_t ruleValue(const ResetRule& rule, const AddressRecord& record, MMS::CollectionWrapper& accessor,
        MMS::MMS_PLUGIN_STRUCT* context, KVariant& value)
    {
        switch (rule.source) {
        case ResetRule::kMinimum:
            return accessor.getPrmMin(&value, record.ids, record.depth, context);
        case ResetRule::kNominal:
            return accessor.getPrmNominal(&value, record.ids, record.depth, context);
        case ResetRule::kConstant:
            break;
        }
        value = rule.constant;
        return kLinkOk;
    }

} // namespace

int32_t ZephraBusTypeAddressSetInput::build(MMS::CollectionWrapper* accessor)
{
    if (kind() < 0 || kind() > 2)
        return kLinkFailed;
    return buildItems(accessor, kInputPaths[kind()], kItems);
}

int32_t ZephraBusTypeAddressSetOutput::build(MMS::CollectionWrapper* accessor)
{
    if (kind() != kOutputKind)
        return kLinkFailed;
    return buildItems(accessor, kOutputPaths, kItems);
}

std::unique_ptr<ZephraBusTypeAddressSet> ZephraBusTypeAddressSetFactory::create(int32_t kind)
{
    if (kind >= 0 && kind <= 2)
        return std::make_unique<ZephraBusTypeAddressSetInput>(kind);
    if (kind == kOutputKind)
        return std::make_unique<ZephraBusTypeAddressSetOutput>(kind);
    return nullptr;
}

ZephraBusType::ZephraBusType() = default;
ZephraBusType::~ZephraBusType() = default;

int32_t ZephraBusType::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    // Kind 3 is left out of the list because the factory answers null for it.
    m_sets.build(accessor(), { 0, 1, 2, kOutputKind }, &ZephraBusTypeAddressSetFactory::create);
    return kLinkOk;
}

bool ZephraBusType::watchedCollections(std::vector<uint32_t>* ids) const
{
    m_sets.addCollections(ids);
    return true;
}

int32_t ZephraBusType::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr)
        return kLinkFailed;
    const ZephraBusTypeAddressSet* set = m_sets.byCollection(address.ids, address.depth);
    // Only the bus-type item goes further. A change to another item of a found set, such as a send
    // level, returns 0 writes.
    if (set == nullptr || !set->itemMatches(kItemBusType, address.ids, address.depth))
        return 0;
    const uint32_t mix = address.indexes[0];
    const uint32_t partner = partnerIndex(mix);
    uint32_t indexes[MMS::kMaxAddressDepth] = {};
    indexes[0] = partner;
    int32_t count = 0;
    writeCounted(value, set->item(kItemBusType), indexes, context, &count);
    // Any value other than the fixed constant is taken as variable, so applyBusType gets one of
    // the two types it accepts.
    const int32_t busType = value == getLinkConstant(kLinkBusFixed) ? kFixed : kVariable;
    static_cast<void>(applyBusType(mix, partner, context, &count, busType));
    return count;
}

// Adds to the counter on top of what the caller has counted. A kind with 4 channels takes 3 items
// x 4 channels x 2 mixes = 24 write attempts.
int32_t ZephraBusType::applyBusType(
    uint32_t mixA, uint32_t mixB, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter, int32_t busType)
{
    if ((busType != kVariable && busType != kFixed) || context == nullptr || counter == nullptr
        || accessor() == nullptr)
        return kLinkFailed;
    const ResetRule* rules = busType == kFixed ? kFixedRules : kVariableRules;
    for (int32_t kind : { 0, 1, 2 }) {
        const ZephraBusTypeAddressSet* set = m_sets.byKind(kind);
        if (set == nullptr)
            continue;
        for (uint32_t rule = 0; rule < 3; ++rule) {
            const AddressRecord* record = set->item(kItemSendLevel + rule);
            KVariant value;
            // A missing record or a failed query leaves out this one send item; the remaining
            // items and kinds are still reset.
            if (record == nullptr || ruleValue(rules[rule], *record, *accessor(), context, value) < 0)
                continue;
            // The count is signed, so zero or a negative answer makes the loop below do nothing.
            const int32_t channels = elementCount(set->item(kItemChannels), context);
            for (int32_t channel = 0; channel < channels; ++channel) {
                for (uint32_t mix : { mixA, mixB }) {
                    const uint32_t indexes[MMS::kMaxAddressDepth] = { static_cast<uint32_t>(channel), mix, 0, 0, 0 };
                    writeCounted(value, record, indexes, context, counter);
                }
            }
        }
    }
    return kLinkOk;
}

namespace {

    constexpr uint32_t kCueItemMode = 1;
    constexpr const char* kCuePaths[2] = { "Cue", "Cue/Mode" };
    constexpr int32_t kCueKind = 12;

    class ZephraCueModeAddressSet : public ZephraMMSPluginAddressSet {
    public:
        ZephraCueModeAddressSet()
            : ZephraMMSPluginAddressSet(kCueKind)
        {
        }
        int32_t build(MMS::CollectionWrapper* accessor) override { return buildItems(accessor, kCuePaths, 2); }
    };

} // namespace

ZephraCueMode::ZephraCueMode() = default;
ZephraCueMode::~ZephraCueMode() = default;

int32_t ZephraCueMode::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    // Built in a local pointer and moved on success, so a failed build leaves m_set as it was.
    // Without a set, onChanged answers with a failure.
    auto set = std::make_unique<ZephraCueModeAddressSet>();
    if (set->build(accessor()) < 0)
        return kLinkFailed;
    m_set = std::move(set);
    return kLinkOk;
}

int32_t ZephraCueMode::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr || !m_set)
        return kLinkFailed;
    if (!m_set->itemMatches(kCueItemMode, address.ids, address.depth))
        return 0;
    const char* path = kCuePaths[kCueItemMode];
    // The length excludes the terminator, 8 for this path. The cue stack compares both length and
    // text before it reacts.
    return notifyObservers(value, path, static_cast<uint32_t>(std::strlen(path)), address);
}

} // namespace ZEPHRA
