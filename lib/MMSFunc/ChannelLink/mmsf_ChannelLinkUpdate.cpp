// The update pass of the channel-link manager: drains the changes of the group ids, the
// temporary-off flags, the switches and the trigger parameters and applies them.
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"

#include "MMSFunc/ChannelLink/mmsf_LinkRecordSet_p.h"
#include "MMSFunc/ChannelLink/mmsf_MmsRootChannelLinker.h"
#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_HeadAmpLinkerHooks.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariantArray.h"
#include "klib/Report.h"
#include "mms/IField.h"
#include "mms/MutexLock.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace MMSFUNC {

namespace {
    constexpr const char* kSource = "mmsf_ChannelLinkManager";
    constexpr uint8_t kModelLockKind = MMS::MutexLock::kParameter | MMS::MutexLock::kExclusive;

    using ElementAction = std::function<int32_t(const uint32_t* indexes, uint32_t value)>;

    // Full pass: every element of the parameter; otherwise the elements changed for the key.
    template <typename Cache>
    int32_t applyTable(MMS::IField* field, const Cache& cache, bool fullPass, uint32_t key,
        std::vector<uint32_t>& scratch, const ElementAction& action)
    {
        if (field == nullptr)
            return kResultNoAccess;
        // An unresolved path counts as a table without elements, not as an error.
        if (cache.depth == 0)
            return 0;
        int32_t result = 0;
        // Merges the results of the actions without stopping the loop. The first error wins and
        // stays; a positive result is kept only while nothing else was noted. Steps 0, 1, -5, 2
        // give -5.
        auto note = [&result](int32_t step) {
            if (step < 0 && result >= 0)
                result = step;
            else if (step > 0 && result == 0)
                result = step;
        };
        if (fullPass) {
            const uint32_t first[kMaxLevels] = {};
            // The buffer grows but does not shrink, so later passes reuse its memory. The action
            // must not start another full read on the same scratch, as the values still to be
            // visited would be overwritten.
            scratch.resize(std::max<size_t>(scratch.size(), cache.elementCount));
            KVariantArray values(scratch.data(), KVariant::TypeUInt32, 4, cache.elementCount);
            const int32_t read = field->getValues(
                &values, nullptr, cache.elementCount, nullptr, cache.ids, first, cache.levelMax, cache.depth, 0, 0);
            if (read < 0)
                return read;
            // Rebuilds the index tuple that belongs to each value, counting like an odometer with
            // the last level fastest. levelMax is inclusive: with maxima 1 and 2 the order is
            // (0,0), (0,1), (0,2), (1,0), (1,1), (1,2), six elements in all.
            uint32_t tuple[kMaxLevels] = {};
            for (uint32_t at = 0; at < cache.elementCount; ++at) {
                note(action(tuple, scratch[at]));
                for (uint32_t level = cache.depth; level-- > 0;) {
                    if (tuple[level] < cache.levelMax[level]) {
                        ++tuple[level];
                        break;
                    }
                    tuple[level] = 0;
                }
            }
            return result;
        }
        // The value is read at this point, so the action gets the current state of the element. An
        // element that cannot be read is passed over without an action and without an error.
        forEachChangedElement(field, nullptr, cache.ids, cache.depth, key, [&](const uint32_t* indexes) {
            KVariant value;
            if (field->getValue(&value, nullptr, nullptr, cache.ids, indexes, cache.depth, 0, 0) >= 0)
                note(action(indexes, static_cast<uint32_t>(value.getInteger())));
        });
        return result;
    }

} // namespace

// Runs one update pass; lives for the pass only.
class ChannelLinkManager::UpdatePass {
public:
    UpdatePass(ChannelLinkManager& manager, bool fullPass)
        : m(manager)
        , m_full(fullPass)
    {
        std::fill(m_leaders, m_leaders + kLinkGroups, kNoMember);
    }

    // Applies the group ids first and reacts afterwards, so the follow-up work sees the final
    // member lists even when several channels moved in one pass. Moves collect in the dirty mask
    // and the leader table; then come the head-amp calls, the reissue for each linker and finally
    // the captures.
    int32_t groupIds()
    {
        int32_t fieldIndex = 0;
        const ChannelLinkParameterRow* rows = nullptr;
        uint32_t count = 0;
        channelLinkGroupIdTable(&fieldIndex, &rows, &count);
        const int32_t result = applyRows(
            fieldIndex, rows, count, [&](const ChannelLinkParameterRow& row, const uint32_t* indexes, uint32_t value) {
                // Must run before setChannelGroup, since it resets the leaders that this call
                // fills in.
                firstUse();
                return m.setChannelGroup(m_full, row.linkKind, static_cast<int32_t>(indexes[0]),
                    static_cast<int32_t>(value), &m_dirty, m_leaders);
            });
        // A full pass ends here: setChannelGroup marks no group dirty then, and updateLinks
        // transfers the references for all linkers itself.
        if (m_full || m_dirty == 0)
            return result;
        const AllSelector all;
        for (int32_t group = 1; group < kLinkGroups; ++group) {
            if (isDirty(group))
                headAmpGroupSwitchChanged(&m, 0, group, m_leaders[group], nullptr, 0);
        }
        for (int32_t group = 1; group < kLinkGroups; ++group) {
            for (auto& entry : m.m_linkers) {
                if (isDirty(group))
                    entry.second->reissueGroup(0, group, m_leaders[group], all);
            }
        }
        // A separate loop, so every dirty group has been reissued on every linker before the first
        // reference is captured.
        for (int32_t group = 1; group < kLinkGroups; ++group) {
            if (!isDirty(group))
                continue;
            headAmpGroupSwitchCaptured(&m, 0, group, -1, nullptr, 0);
            // The capture call stands left of the || so that it runs for each linker even after an
            // earlier one reported something.
            for (auto& entry : m.m_linkers)
                m_captured = entry.second->captureReferences(0, group, all, 0) > 0 || m_captured;
        }
        return result;
    }

    int32_t temporaryOff()
    {
        int32_t fieldIndex = 0;
        const ChannelLinkParameterRow* rows = nullptr;
        uint32_t count = 0;
        channelLinkTemporaryOffTable(&fieldIndex, &rows, &count);
        // The row's flagWord tells which index level holds the group number; any value other than
        // 0 means off.
        return applyRows(
            fieldIndex, rows, count, [&](const ChannelLinkParameterRow& row, const uint32_t* indexes, uint32_t value) {
                return setTemporarilyOff(static_cast<int32_t>(indexes[row.flagWord]), value != 0);
            });
    }

    int32_t switchesAndTriggers()
    {
        // The loop below indexes m_keyCaches by key row, so the caches have to exist before it
        // starts.
        m.buildKeyCaches();
        // In a full pass the whole snapshot is read anew, so single switch changes and triggers
        // need no handling.
        if (m_full)
            return m.refreshSnapshot();
        MMS::IField* mixing = m.field(FieldCollectionForPZ::kMixingRow);
        uint32_t keyCount = 0;
        const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
        int32_t result = 0;
        for (uint32_t row = 0; row < keyCount; ++row) {
            const TableCache& key = m.m_keyCaches[row];
            // The key-less row has no parameter to watch, and an unresolved path has no elements.
            if (keys[row].path == nullptr || key.depth == 0)
                continue;
            const int32_t step = applyTable(mixing, key, false, m.m_firstSubscriber, m.m_scratch,
                [&](const uint32_t* indexes, uint32_t value) { return switchChanged(row, indexes, value); });
            if (step < 0 && result >= 0)
                result = step;
        }
        const ChannelLinkTriggerRow* triggers = nullptr;
        uint32_t triggerCount = 0;
        channelLinkTriggerTable(&triggers, &triggerCount);
        for (uint32_t t = 0; t < triggerCount; ++t) {
            const ChannelLinkTriggerRow& trigger = triggers[t];
            MMS::IField* field = m.field(trigger.fieldIndex);
            if (field == nullptr)
                continue;
            const uint32_t level = trigger.trigger.flagWord;
            // The value is ignored; that the element changed is enough. The level taken from
            // flagWord holds the channel or bus index.
            applyTable(field, m.tableCache(trigger.fieldIndex, trigger.trigger.path), false, m.m_firstSubscriber,
                m.m_scratch, [&](const uint32_t* indexes, uint32_t) {
                    return triggered(trigger, static_cast<int32_t>(indexes[level]));
                });
        }
        return result;
    }

    bool captured() const { return m_captured; }

private:
    using RowAction = std::function<int32_t(const ChannelLinkParameterRow&, const uint32_t*, uint32_t)>;

    // Bit n stands for group n, so group 3 is 0x8; the ten groups fit easily into the 32-bit mask.
    bool isDirty(int32_t group) const { return (m_dirty & (1u << group)) != 0; }

    // Every row of a table of the field, through the row's cache; the first error is kept.
    int32_t applyRows(int32_t fieldIndex, const ChannelLinkParameterRow* rows, uint32_t count, const RowAction& action)
    {
        MMS::IField* field = m.field(fieldIndex);
        int32_t result = 0;
        for (uint32_t r = 0; r < count; ++r) {
            const ChannelLinkParameterRow& row = rows[r];
            const int32_t step = applyTable(field, m.tableCache(fieldIndex, row.path), m_full, m.m_firstSubscriber,
                m.m_scratch, [&](const uint32_t* indexes, uint32_t value) { return action(row, indexes, value); });
            // Positive step results are dropped here, and the remaining rows still run after an
            // error.
            if (step < 0 && result >= 0)
                result = step;
        }
        return result;
    }

    // Runs its body at most once per pass, at the first group id that is applied. A pass without
    // group id changes does not touch the head-amp linker here.
    void firstUse()
    {
        if (m_leadersUsed)
            return;
        m_leadersUsed = true;
        std::fill(m_leaders, m_leaders + kLinkGroups, kNoMember);
        updateHeadAmpLinker(&m, 0);
    }

    int32_t setTemporarilyOff(int32_t group, bool on)
    {
        if (group < 0 || group >= kLinkGroups)
            return kResultMissing;
        if (group == 0)
            return 0;
        // The count moves only when the flag really flips, so it equals the number of flagged
        // groups even if the same value arrives twice. updateLinks relies on it to decide whether
        // references must be absorbed.
        if (on && m.m_temporarilyOff[group] == 0) {
            m.m_temporarilyOff[group] = 1;
            ++m.m_temporarilyOffCount;
        } else if (!on && m.m_temporarilyOff[group] != 0) {
            m.m_temporarilyOff[group] = 0;
            --m.m_temporarilyOffCount;
            if (!m_full) {
                // References absorbed while groups were off are handed over when a group comes
                // back, ahead of the head-amp capture. The flag is cleared at once, so a second
                // group returning in the same pass does not repeat the transfer.
                if (m.m_referencesPending) {
                    for (auto& entry : m.m_linkers)
                        entry.second->transferReferences(2, nullptr, m.m_firstSubscriber);
                    m.m_referencesPending = false;
                }
                headAmpGroupSwitchCaptured(&m, 0, group, -1, nullptr, 0);
            }
        }
        return 0;
    }

    int32_t switchChanged(uint32_t row, const uint32_t* indexes, uint32_t value)
    {
        uint32_t keyCount = 0;
        const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
        const ChannelLinkKey& key = keys[row];
        const uint32_t group = indexes[key.groupLevel];
        if (group >= static_cast<uint32_t>(kLinkGroups))
            return kResultMissing;
        if (group == 0)
            return 0;
        // A single switch has no element level and uses element 0.
        const uint32_t element = key.elementLevel >= 0 ? indexes[key.elementLevel] : 0;
        // The snapshot follows the switch in both directions; the steps after the next test belong
        // to switching on alone.
        m.patchSnapshot(static_cast<int32_t>(row), static_cast<int32_t>(group), element, value != 0 ? 1 : 0);
        if (value == 0)
            return 0;
        const int32_t g = static_cast<int32_t>(group);
        headAmpGroupSwitchChanged(&m, 0, g, -1, key.path, 0);
        headAmpGroupSwitchCaptured(&m, 0, g, -1, key.path, 0);
        // Limits reissue and capture to this switch, so turning on one switch of a group does not
        // process the others. The -1 passed to reissueGroup names no leader.
        const ParameterFlagSelector selector(key.path);
        for (auto& entry : m.m_linkers)
            entry.second->reissueGroup(0, g, -1, selector);
        bool any = false;
        for (auto& entry : m.m_linkers)
            any = entry.second->captureReferences(0, g, selector, 0) > 0 || any;
        // The transfer follows only when a linker captured something, is limited to this key and
        // runs on all linkers once their captures are complete.
        if (any) {
            for (auto& entry : m.m_linkers)
                entry.second->transferReferences(2, key.path, m.m_firstSubscriber);
        }
        return any ? 1 : 0;
    }

    // Captures each group that has a channel of this kind once, using the bits in done. If
    // channels 0 and 1 are both in group 4, channel 0 sets bit 0x10 and channel 1 is skipped.
    // Errors outrank positive results, which are reduced to 1.
    int32_t captureGroupsOf(int32_t kind, const IChLinkPrmSelector& selector, uint32_t* done)
    {
        int32_t result = 0;
        for (int32_t channel = 0; channel < kLinkableChannels; ++channel) {
            const int32_t group = m.groupOf(nullptr, kind, channel);
            if (group <= 0 || group >= kLinkGroups || (*done & (1u << group)) != 0)
                continue;
            *done |= 1u << group;
            for (auto& entry : m.m_linkers) {
                const int32_t step = entry.second->captureReferences(0, group, selector, m.m_firstSubscriber);
                if (step < 0 && result >= 0)
                    result = step;
                else if (step > 0 && result == 0)
                    result = 1;
            }
        }
        return result;
    }

    // Handles a changed trigger parameter in one of two ways. Without follow switches, the group
    // of the changed channel itself is captured with all its parameters. With them, the groups of
    // the listed kinds are captured per switch, and the changed index goes into the selector as
    // its target.
    int32_t triggered(const ChannelLinkTriggerRow& trigger, int32_t index)
    {
        const int32_t changedKind = trigger.trigger.linkKind;
        if (changedKind < 0 || changedKind >= kTableKinds || index < 0 || index >= kLinkableChannels)
            return kResultMissing;
        int32_t result = 0;
        bool headAmp = trigger.followSwitchCount == 0;
        if (trigger.followSwitchCount == 0) {
            const int32_t group = m.groupOf(nullptr, changedKind, index);
            if (group > 0 && group < kLinkGroups) {
                const AllSelector all;
                for (auto& entry : m.m_linkers) {
                    if (entry.second->captureReferences(0, group, all, m.m_firstSubscriber) > 0)
                        result = 1;
                }
            }
        }
        for (uint32_t s = 0; s < trigger.followSwitchCount; ++s) {
            const char* key = trigger.followSwitches[s];
            headAmp = headAmp || std::strcmp(key, kHeadAmpGainKey) == 0;
            const ParameterFlagTargetSelector selector(key, static_cast<uint32_t>(index));
            for (uint32_t k = 0; k < trigger.followKindCount; ++k) {
                // Starts afresh for each switch and kind, so a group with members of two kinds is
                // visited once for each kind.
                uint32_t done = 0;
                const int32_t step = captureGroupsOf(trigger.followKinds[k], selector, &done);
                if (step < 0 && result >= 0)
                    result = step;
                else if (step > 0 && result == 0)
                    result = 1;
            }
        }
        // Needed when the trigger has no follow switches or names the head-amp gain among them,
        // and called once however many switches are listed.
        if (headAmp)
            onHeadAmpSwitchChanged(&m, changedKind, kHeadAmpGainKey);
        return result;
    }

    ChannelLinkManager& m;
    bool m_full;
    bool m_leadersUsed = false;
    bool m_captured = false;
    uint32_t m_dirty = 0;
    int32_t m_leaders[kLinkGroups];
};

int32_t ChannelLinkManager::chooseLeader(int32_t group) const
{
    const int32_t* members = groupMembers(0, group);
    if (members == nullptr)
        return kNoMember;
    int32_t position = 0;
    // The test for kNoMember has to come before the bit test: -1 has every bit set, so the end of
    // the list would otherwise look like an isolated member.
    while (position < kLinkableChannels && members[position] != kNoMember
        && (static_cast<uint32_t>(members[position]) & kIsolatedBit) != 0)
        ++position;
    if (position >= kLinkableChannels || members[position] == kNoMember)
        return kNoMember;
    // May move the position further along the list, hence the second range check before the member
    // is read.
    headAmpStepToFollowedChannel(const_cast<ChannelLinkManager*>(this), &position, 0, members, kLinkableChannels);
    return position < kLinkableChannels ? members[position] : kNoMember;
}

// Moves one channel between groups and keeps m_groupOf, the member lists, the leaders and the
// dirty mask in step. The order is removal from the old list, a new leader there if needed, the
// leader of the new group, then the insertion.
int32_t ChannelLinkManager::setChannelGroup(
    bool fullPass, int32_t linkKind, int32_t channel, int32_t group, uint32_t* dirty, int32_t* leaders)
{
    if (linkKind < 0 || linkKind >= kTableKinds || channel < 0 || channel >= kLinkableChannels)
        return kResultMissing;
    if (group < 0 || group >= kLinkGroups) {
        // Reported once per manager, so a model full of bad ids does not flood the log. An id such
        // as 12 is then handled as group 0, which takes the channel out of its old group.
        if (!m_groupIdWarned)
            reportErrorAt(kSource, __LINE__,
                "[W] ChannelLinkManager::setChannelGroup - Group %d of kind %d channel %d counts as no group!\n", group,
                linkKind, channel);
        m_groupIdWarned = true;
        group = 0;
    }
    const int32_t old = m_groupOf[linkKind][channel];
    m_groupOf[linkKind][channel] = group;
    // Bus kinds have a group number but are not members: they appear in no list and mark nothing
    // dirty.
    if (linkKind >= kLinkKinds)
        return 0;
    int32_t word = memberWord(linkKind, channel);
    if (old > 0 && old < kLinkGroups) {
        // A positive result moves the isolated mark along: the word enters its new list with
        // kIsolatedBit set.
        const int32_t removed = removeMember(m_members[old], word);
        if (removed > 0)
            word = static_cast<int32_t>(static_cast<uint32_t>(word) | kIsolatedBit);
        // If the channel that left was the remembered leader, another is chosen from the shortened
        // list. The isolated bit is masked on both sides because it may differ between the two
        // words.
        if (leaders[old] != kNoMember
            && (static_cast<uint32_t>(leaders[old]) & ~kIsolatedBit) == (static_cast<uint32_t>(word) & ~kIsolatedBit))
            leaders[old] = chooseLeader(old);
    }
    if (group == 0)
        return 0;
    // Chosen before the insertion, so a newcomer does not lead a group it is just joining. If A
    // and then B join an empty group in one pass, A finds no leader, and the choice for B is made
    // from a list holding A.
    if (!fullPass && leaders[group] == kNoMember)
        leaders[group] = chooseLeader(group);
    insertMember(m_members[group], word);
    if (!fullPass)
        *dirty |= 1u << group;
    return 0;
}

int32_t ChannelLinkManager::updateLinks(uint32_t, int32_t passType)
{
    if (m_collection == nullptr)
        return kResultFormat;
    // The tables change only while no write reads them: the whole pass holds the model's
    // exclusive lock; the writes it makes nest inside it.
    const MMS::MutexLock lock(modelLock(), kModelLockKind);
    // Every linker is asked, because the call stands left of the ||. One stale linker, or a stale
    // head-amp linker, turns a pass for changes into a full pass of type kPassChangedReferences;
    // the other types are full already.
    bool stale = false;
    for (auto& entry : m_linkers)
        stale = entry.second->takeStaleFlag() || stale;
    stale = takeHeadAmpStaleFlag(this) || stale;
    if (passType == kPassChanges && stale)
        passType = kPassChangedReferences;
    const bool full = passType != kPassChanges;
    // Remembered before the pass alters the count, so that the end of the function can tell
    // whether the first group was switched off during this pass.
    const int32_t offAtEntry = m_temporarilyOffCount;
    int32_t result = 0;
    if (full) {
        // A full pass rebuilds the tables from the model, so the old contents must go first.
        clearTables();
    } else if (offAtEntry != 0) {
        for (auto& entry : m_linkers) {
            // While a group is off, changed references are absorbed before the updates run and
            // noted as pending; setTemporarilyOff hands them over when a group comes back.
            if (entry.second->absorbChangedReferences(m_firstSubscriber, 0) > 0)
                m_referencesPending = true;
        }
    }
    UpdatePass pass(*this, full);
    pass.groupIds();
    // Only groupIds sets the captured flag. It makes updateLinks return 1, and the transfer it
    // asks for waits until flags and switches are applied too.
    if (pass.captured())
        result = 1;
    pass.temporaryOff();
    pass.switchesAndTriggers();
    if (pass.captured()) {
        for (auto& entry : m_linkers)
            entry.second->transferReferences(2, nullptr, m_firstSubscriber);
    }
    if (full) {
        bool grouped = false;
        // Looking at slot 0 is enough, since a list is filled from the front. Without any member
        // in any group there are no references to transfer.
        for (int32_t group = 1; group < kLinkGroups && !grouped; ++group)
            grouped = m_members[group][0] != kNoMember;
        if (grouped) {
            // The initial pass uses mode 1 and the synchronised pass mode 3. Any other full pass
            // gets mode 0, which is also the one that works with the second subscriber.
            const int32_t mode = passType == kPassInitial ? 1 : passType == kPassSynchronised ? 3 : 0;
            const uint32_t subscription = mode == 0 ? m_secondSubscriber : m_firstSubscriber;
            for (auto& entry : m_linkers) {
                const int32_t step = entry.second->transferReferences(mode, nullptr, subscription);
                // A failing linker is reported but does not keep the others from their transfer,
                // and the return value stays as it was.
                if (step < 0)
                    reportErrorAt(kSource, __LINE__,
                        "[E] ChannelLinkManager::updateLinks - Reference transfer failed (0x%08X)!\n",
                        static_cast<uint32_t>(step));
            }
            onHeadAmpSwitchChanged(this, 0, kHeadAmpGainKey);
        }
    } else if (offAtEntry == 0 && m_temporarilyOffCount != 0) {
        // No group was off at the start and at least one is now, so the references changed up to
        // here are absorbed with 1 as the second argument, unlike the 0 used at the start of a
        // pass.
        for (auto& entry : m_linkers)
            entry.second->absorbChangedReferences(m_firstSubscriber, 1);
    }
    return result;
}

} // namespace MMSFUNC
