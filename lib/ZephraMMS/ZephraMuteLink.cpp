/*
 * Reacts to changed mute sources by clearing a channel's temporary mute release and, where nothing
 * mutes it any more, switching its fader on. Two nodes share the rules in the abstract base: one
 * receives assignments and DCA switches, the other group masters and mute-safe switches. Each
 * onChanged matches the address against its sets, works out the kind and channel, and then calls
 * endTemporaryOff when a source starts muting or releaseChannel when it stops. The changed value
 * travels along as a Pending, so that the rules use it in place of the stored one. Both nodes need
 * their accessor and collection before initialize.
 */
#include "ZephraMMS/ZephraMuteLink.h"

#include "MMSFunc/mmsf_FieldCollection.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSLinkShared.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kMixingField = 0;
    constexpr int32_t kSetupField = 3;
    constexpr int32_t kVolatileField = 6;
    constexpr int32_t kDcaKind = 9;
    constexpr int32_t kSafeKind = 21;
    constexpr int32_t kMasterKind = 22;

    struct RowPath {
        int32_t field;
        const char* root;
        const char* paths[ZephraMuteLinkAbstract::kKinds];
    };
    // The order must match the Row enum, because initialize stores entry r as row r. DCA switches
    // and group masters do not depend on the channel kind; their path is repeated so that they can
    // be read through any kind.
    constexpr RowPath kRowPaths[] = {
        { kMixingField, "Mixing", { "InputChannel/Fader/On", "StInChannel/Fader/On", "FxRtnChannel/Fader/On" } },
        { kMixingField, "Mixing",
            { "InputChannel/MuteGroup/Assign", "StInChannel/MuteGroup/Assign", "FxRtnChannel/MuteGroup/Assign" } },
        { kMixingField, "Mixing",
            { "InputChannel/DCAGroup/Assign", "StInChannel/DCAGroup/Assign", "FxRtnChannel/DCAGroup/Assign" } },
        { kMixingField, "Mixing", { "DCA/Fader/On", "DCA/Fader/On", "DCA/Fader/On" } },
        { kSetupField, "Setup", { "MuteSafe/InputChannel/On", "MuteSafe/StInChannel/On", "MuteSafe/FxRtnChannel/On" } },
        { kSetupField, "Setup", { "MuteMaster/On", "MuteMaster/On", "MuteMaster/On" } },
        { kVolatileField, "Volatile",
            { "MuteTemporaryOff/InputChannel/On", "MuteTemporaryOff/StInChannel/On",
                "MuteTemporaryOff/FxRtnChannel/On" } },
    };

    // Channel sets: the collection, its mute-group and its DCA assignment.
    constexpr const char* kChannelSetPaths[ZephraMuteLinkAbstract::kKinds][3] = {
        { "InputChannel", "InputChannel/MuteGroup/Assign", "InputChannel/DCAGroup/Assign" },
        { "StInChannel", "StInChannel/MuteGroup/Assign", "StInChannel/DCAGroup/Assign" },
        { "FxRtnChannel", "FxRtnChannel/MuteGroup/Assign", "FxRtnChannel/DCAGroup/Assign" },
    };

    bool isNonZero(const KVariant& value)
    {
        return value.getInteger() != 0;
    }

    // A failure on either side has to survive the addition, so it is tested before the sum is
    // formed.
    int32_t sum(int32_t a, int32_t b)
    {
        return a < 0 || b < 0 ? kLinkFailed : a + b;
    }

} // namespace

// Only the pointers are kept, so the strings must outlive the set; the callers here pass literals.
ZephraMuteLinkAddressSet::ZephraMuteLinkAddressSet(int32_t kind, std::vector<const char*> paths)
    : ZephraMMSPluginAddressSet(kind)
    , m_paths(std::move(paths))
{
}

// Items are handed over in list order, which is what the item numbers given to itemMatches rely
// on.
int32_t ZephraMuteLinkAddressSet::build(MMS::CollectionWrapper* accessor)
{
    return buildItems(accessor, m_paths.data(), static_cast<uint32_t>(m_paths.size()));
}

ZephraMuteLinkAbstract::ZephraMuteLinkAbstract(MMSFUNC::FieldCollection* collection)
    : m_collection(collection)
{
}

ZephraMuteLinkAbstract::~ZephraMuteLinkAbstract() = default;

int32_t ZephraMuteLinkAbstract::initialize()
{
    if (accessor() == nullptr || m_collection == nullptr)
        return kLinkFailed;
    for (uint32_t row = 0; row < kRows; ++row) {
        for (uint32_t kind = 0; kind < kKinds; ++kind) {
            const RowPath& path = kRowPaths[row];
            // A path that cannot be set does not fail initialize. Later, read and channelCount
            // turn away a row whose address has depth 0.
            static_cast<void>(
                m_rows[kind][row].setPathInCollection(m_collection, path.field, path.root, path.paths[kind]));
        }
    }
    return kLinkOk;
}

bool ZephraMuteLinkAbstract::read(KVariant& value, uint32_t kind, Row row, uint32_t first, uint32_t second) const
{
    if (kind >= kKinds)
        return false;
    // The indexes are set on a copy, so the row's own address stays as initialize left it for the
    // next read.
    MMSFUNC::MMSAddress element = m_rows[kind][row];
    if (element.depth() == 0)
        return false;
    for (uint32_t level = 0; level < element.depth(); ++level) {
        // What first and second mean depends on the row: channel 12 is (12, group) for a group
        // assignment but (0, 12) for mute safe and temporary off.
        const uint32_t index = level == 0 ? first : level == 1 ? second : 0;
        if (element.setIndex(level, static_cast<int32_t>(index)) != 0)
            return false;
    }
    return element.getValue(value) == 0;
}

// The pending value replaces the stored one when both its kind and its number fit, so a rule goes
// by the new state whatever the collection still holds. On false, the output is left untouched.
bool ZephraMuteLinkAbstract::isOn(uint32_t kind, Row row, uint32_t first, uint32_t second, const Pending& pending,
    int32_t pendingKind, uint32_t pendingN, bool* on) const
{
    if (pending.kind == pendingKind && pending.n == pendingN && pending.value != nullptr) {
        *on = isNonZero(*pending.value);
        return true;
    }
    KVariant value;
    if (!read(value, kind, row, first, second))
        return false;
    *on = isNonZero(value);
    return true;
}

uint32_t ZephraMuteLinkAbstract::channelCount(uint32_t kind) const
{
    if (kind >= kKinds || m_rows[kind][kFaderOn].depth() == 0)
        return 0;
    return static_cast<uint32_t>(m_rows[kind][kFaderOn].getMaxIndex(0) + 1);
}

// A count of zero or less becomes 0, so that the unsigned loops over DCAs do not run.
uint32_t ZephraMuteLinkAbstract::dcaCount()
{
    const int32_t count = ZephraChInfo::getDCAChCount();
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

// True when some group has its master on and the channel assigned, unless the channel is mute
// safe. An element that cannot be read ends the search with false, so the channel then counts as
// not muted by groups.
bool ZephraMuteLinkAbstract::isMutedByGroups(uint32_t kind, uint32_t channel, const Pending& pending) const
{
    bool safe = false;
    // A pending mute safe is taken to be this channel's without a comparison, so kind 4 may only
    // be passed together with the channel it belongs to. The same holds for kinds 1 and 2, whose n
    // names a group or DCA and not the channel.
    const uint32_t safeN = pending.kind == 4 ? pending.n : ~0u;
    if (!isOn(kind, kMuteSafe, 0, channel, pending, 4, safeN, &safe) || safe)
        return false;
    for (uint32_t group = 0; group < kMuteGroups; ++group) {
        bool master = false;
        bool assigned = false;
        if (!isOn(kind, kMaster, group, 0, pending, 5, group, &master)
            || !isOn(kind, kGroupAssign, channel, group, pending, 1, group, &assigned))
            return false;
        if (master && assigned)
            return true;
    }
    return false;
}

// The sense is the reverse of the groups: a DCA mutes its channels while its switch is off. Mute
// safe plays no part here.
bool ZephraMuteLinkAbstract::isMutedByDCAs(uint32_t kind, uint32_t channel, const Pending& pending) const
{
    for (uint32_t dca = 0; dca < dcaCount(); ++dca) {
        bool on = false;
        bool assigned = false;
        if (!isOn(kind, kDcaOn, dca, 0, pending, 3, dca, &on)
            || !isOn(kind, kDcaAssign, channel, dca, pending, 2, dca, &assigned))
            return false;
        if (assigned && !on)
            return true;
    }
    return false;
}

// Used when a source begins to mute. A release that is already 0 or cannot be read needs no write
// and counts as success; the answer is 0 after a write too.
int32_t ZephraMuteLinkAbstract::endTemporaryOff(uint32_t kind, uint32_t channel) const
{
    if (kind >= kKinds)
        return kLinkFailed;
    KVariant released;
    if (!read(released, kind, kTemporaryOff, 0, channel) || !isNonZero(released))
        return kLinkOk;
    return writeElement(KVariant(static_cast<int32_t>(0)), m_rows[kind][kTemporaryOff], 1, channel, 1) == 0
        ? kLinkOk
        : kLinkFailed;
}

// Used when a source stops muting. It acts only on a channel with an active release that no group
// and no DCA still mutes. For example, if group 2 is switched off while the channel is also
// assigned to an active group 4, the release stays as it is.
int32_t ZephraMuteLinkAbstract::releaseChannel(uint32_t kind, uint32_t channel, const Pending& pending) const
{
    if (kind >= kKinds)
        return kLinkFailed;
    KVariant released;
    if (!read(released, kind, kTemporaryOff, 0, channel) || !isNonZero(released)
        || isMutedByGroups(kind, channel, pending) || isMutedByDCAs(kind, channel, pending))
        return kLinkOk;
    // The release is cleared before the fader is touched; if that write fails, the fader stays as
    // it was. The channel is the second index in this row and the first in the fader row, hence 1
    // here and 0 below.
    if (writeElement(KVariant(static_cast<int32_t>(0)), m_rows[kind][kTemporaryOff], 1, channel, 1) != 0)
        return kLinkFailed;
    KVariant on;
    // A fader that is already on, or cannot be read, is not written.
    if (read(on, kind, kFaderOn, channel) && !isNonZero(on)
        && writeElement(KVariant(static_cast<int32_t>(1)), m_rows[kind][kFaderOn], 0, channel, 1) != 0)
        return kLinkFailed;
    return kLinkOk;
}

// Mute safe is left out on purpose of the test, since the caller is handling a change of that very
// switch. Unlike in isMutedByGroups, a group that cannot be read is skipped and the search goes
// on.
bool ZephraMuteLinkAbstract::isInActiveGroup(uint32_t kind, uint32_t channel) const
{
    for (uint32_t group = 0; group < kMuteGroups; ++group) {
        KVariant master;
        KVariant assigned;
        if (read(master, kind, kMaster, group) && read(assigned, kind, kGroupAssign, channel, group)
            && isNonZero(master) && isNonZero(assigned))
            return true;
    }
    return false;
}

ZephraMuteLinkMixing::~ZephraMuteLinkMixing() = default;

int32_t ZephraMuteLinkMixing::initialize()
{
    if (ZephraMuteLinkAbstract::initialize() < 0)
        return kLinkFailed;
    // The set kinds 0 to 2 are also the first index of kChannelSetPaths and m_rows, so onChanged
    // can use a set's kind directly as the channel kind.
    m_channels.build(accessor(), { 0, 1, 2 }, [](int32_t kind) {
        const char* const* paths = kChannelSetPaths[kind];
        return std::make_unique<ZephraMuteLinkAddressSet>(kind, std::vector<const char*>(paths, paths + 3));
    });
    for (int32_t kind = 0; kind < static_cast<int32_t>(kKinds); ++kind) {
        if (m_channels.byKind(kind) == nullptr)
            return kLinkFailed;
    }
    auto dcas = std::make_unique<ZephraMuteLinkAddressSet>(kDcaKind, std::vector<const char*> { "DCA", "DCA/Fader/On" });
    if (dcas->build(accessor()) < 0)
        return kLinkFailed;
    // The set is stored only once it is built, so m_dcas stays null after a failure and the other
    // methods test for that.
    m_dcas = std::move(dcas);
    return kLinkOk;
}

bool ZephraMuteLinkMixing::watchedCollections(std::vector<uint32_t>* ids) const
{
    // Without an accessor every change fails.
    if (accessor() == nullptr)
        return false;
    // Item 0 is the collection itself, so its first id covers every change below "DCA". This list
    // must include each collection that onChanged acts on.
    if (m_dcas != nullptr && m_dcas->item(0) != nullptr)
        ids->push_back(m_dcas->item(0)->ids[0]);
    m_channels.addCollections(ids);
    return true;
}

int32_t ZephraMuteLinkMixing::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr || accessor() == nullptr)
        return kLinkFailed;
    // DCA changes are sorted out first by their collection id. Within it only the on switch, item
    // 1, matters.
    if (m_dcas != nullptr && m_dcas->item(0) != nullptr && m_dcas->item(0)->ids[0] == address.ids[0]) {
        if (!m_dcas->itemMatches(1, address.ids, address.depth))
            return 0;
        return dcaSwitched(address.indexes[0], value);
    }
    const ZephraMuteLinkAddressSet* set = m_channels.byCollection(address.ids, address.depth);
    // Both assignments have two indexes, channel and then group or DCA; the depth test protects
    // the read of indexes[1] below.
    if (set == nullptr || address.depth < 2 || !set->mayBeItem(address.ids, address.depth))
        return 0;
    const uint32_t kind = static_cast<uint32_t>(set->kind());
    const uint32_t channel = address.indexes[0];
    const uint32_t n = address.indexes[1];
    const bool assigned = isNonZero(value);
    if (set->itemMatches(1, address.ids, address.depth)) {
        KVariant safe;
        KVariant master;
        // An assignment changes nothing for a safe channel or for a group whose master is off. A
        // mute safe that cannot be read counts as off, and so does such a master.
        if (n >= kMuteGroups || (read(safe, kind, kMuteSafe, 0, channel) && isNonZero(safe)))
            return 0;
        if (!read(master, kind, kMaster, n) || !isNonZero(master))
            return 0;
        // With the master of group 2 on, assigning channel 5 ends its release. Removing the
        // assignment calls releaseChannel with { 1, 2, &value }, so group 2 no longer counts even
        // if the stored assignment is still set.
        return assigned ? endTemporaryOff(kind, channel) : releaseChannel(kind, channel, { 1, n, &value });
    }
    if (set->itemMatches(2, address.ids, address.depth)) {
        // DCAs beyond the console's count never mute.
        KVariant on;
        // A DCA that is on mutes nothing, so its assignment has no effect. One whose switch cannot
        // be read is treated as off.
        if (n >= dcaCount() || (read(on, kind, kDcaOn, n) && isNonZero(on)))
            return 0;
        return assigned ? endTemporaryOff(kind, channel) : releaseChannel(kind, channel, { 2, n, &value });
    }
    return 0;
}

int32_t ZephraMuteLinkMixing::dcaSwitched(uint32_t dca, const KVariant& value)
{
    if (dca >= dcaCount())
        return 0;
    for (uint32_t kind = 0; kind < kKinds; ++kind) {
        const uint32_t channels = channelCount(kind);
        // The assignments of a kind are all read before its first write, so a failed read leaves
        // this kind unchanged. Writes already made for earlier kinds remain.
        std::vector<bool> assigned(channels);
        for (uint32_t j = 0; j < channels; ++j) {
            KVariant assign;
            if (!read(assign, kind, kDcaAssign, j, dca))
                return kLinkFailed;
            assigned[j] = isNonZero(assign);
        }
        for (uint32_t j = 0; j < channels; ++j) {
            if (!assigned[j])
                continue;
            // On means that this DCA stops muting, off that it starts. The pending { 3, dca }
            // makes isMutedByDCAs see the new switch position.
            const int32_t result
                = isNonZero(value) ? releaseChannel(kind, j, { 3, dca, &value }) : endTemporaryOff(kind, j);
            if (result < 0)
                return kLinkFailed;
        }
    }
    return 0;
}

ZephraMuteLinkSetup::~ZephraMuteLinkSetup() = default;

int32_t ZephraMuteLinkSetup::initialize()
{
    if (ZephraMuteLinkAbstract::initialize() < 0)
        return kLinkFailed;
    auto masters
        = std::make_unique<ZephraMuteLinkAddressSet>(kMasterKind, std::vector<const char*> { "MuteMaster", "MuteMaster/On" });
    if (masters->build(accessor()) < 0)
        return kLinkFailed;
    m_masters = std::move(masters);
    // The channel kinds follow the collection in order, so kind k is item k + 1; onChanged depends
    // on this.
    auto safes = std::make_unique<ZephraMuteLinkAddressSet>(kSafeKind,
        std::vector<const char*> {
            "MuteSafe", "MuteSafe/InputChannel/On", "MuteSafe/StInChannel/On", "MuteSafe/FxRtnChannel/On" });
    if (safes->build(accessor()) < 0)
        return kLinkFailed;
    m_safes = std::move(safes);
    return kLinkOk;
}

int32_t ZephraMuteLinkSetup::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr || accessor() == nullptr)
        return kLinkFailed;
    if (m_masters != nullptr && m_masters->itemMatches(1, address.ids, address.depth))
        return masterSwitched(address.indexes[0], value);
    if (m_safes == nullptr || address.depth < 2)
        return 0;
    for (uint32_t kind = 0; kind < kKinds; ++kind) {
        if (!m_safes->itemMatches(kind + 1, address.ids, address.depth))
            continue;
        // The channel is the second index of a mute-safe switch, which is why addresses with fewer
        // than two levels were turned away above.
        const uint32_t channel = address.indexes[1];
        // Mute safe only shields a channel from groups, so without an active group the switch
        // changes nothing.
        if (!isInActiveGroup(kind, channel))
            return 0;
        // Safe on takes the channel out of its groups' reach, which may release it if no DCA mutes
        // it; safe off lets the active group mute it again.
        return isNonZero(value) ? releaseChannel(kind, channel, { 4, channel, &value })
                                : endTemporaryOff(kind, channel);
    }
    return 0;
}

int32_t ZephraMuteLinkSetup::masterSwitched(uint32_t group, const KVariant& value)
{
    if (group >= kMuteGroups)
        return 0;
    int32_t result = 0;
    for (uint32_t kind = 0; kind < kKinds; ++kind) {
        const uint32_t channels = channelCount(kind);
        std::vector<bool> affected(channels);
        // The channels are chosen before the first write of the kind: assigned to this group and
        // not mute safe. One failed read stops the whole change.
        for (uint32_t j = 0; j < channels; ++j) {
            KVariant assign;
            KVariant safe;
            if (!read(assign, kind, kGroupAssign, j, group) || !read(safe, kind, kMuteSafe, 0, j))
                return kLinkFailed;
            affected[j] = isNonZero(assign) && !isNonZero(safe);
        }
        for (uint32_t j = 0; j < channels; ++j) {
            if (!affected[j])
                continue;
            // Here on starts the muting, the reverse of a DCA switch. When the master goes off, {
            // 5, group } makes isMutedByGroups ignore this group while the others still count.
            result = sum(result,
                isNonZero(value) ? endTemporaryOff(kind, j) : releaseChannel(kind, j, { 5, group, &value }));
            if (result < 0)
                return kLinkFailed;
        }
    }
    return result;
}

} // namespace ZEPHRA
