/*
 * Spreads a write on one channel of the mixer root to the other members of its link group. Setup
 * comes first: attach, then parameter and module entries, which fill the record set and the
 * collections that later tell a channel write apart from others. For a single write, decide picks
 * the record that governs the address, firstLinkedChannel fills a cursor, and nextLinkedChannel
 * moves it through the group until no member is left or endVisit gives it back. Block writes go
 * through update, which re-issues the matching records instead of visiting members. Group
 * membership, switches and isolation come from the manager; reference values come from the record
 * set.
 */
#include "MMSFunc/ChannelLink/mmsf_MmsRootChannelLinker.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"
#include "mms/IField.h"

#include <algorithm>
#include <limits>

namespace MMSFUNC {

namespace {
    constexpr const char* kSource = "mmsf_MmsRootChannelLinker";

    const char* const kKindNames[kLinkKinds] = { "InputChannel", "StInChannel", "FxRtnChannel" };

    // A member word holds the kind in bits 24 to 30 and the channel in the low 24 bits, so
    // 0x01000005 is kind 1, channel 5. Bit 31 is masked out, so it can't disturb the kind.
    int32_t kindOfWord(int32_t word)
    {
        return (word >> 24) & 0x7F;
    }

    int32_t channelOfWord(int32_t word)
    {
        return word & 0xFFFFFF;
    }

    bool isEnd(int32_t word)
    {
        return word == kNoMember;
    }

    bool isIsolatedWord(int32_t word)
    {
        return (static_cast<uint32_t>(word) & kIsolatedBit) != 0;
    }

    // The rows are compared in order, so two records with the same keys listed differently don't
    // count as equal.
    bool sameKeys(const LinkRecord& a, const LinkRecord& b)
    {
        return a.keyRows == b.keyRows;
    }

} // namespace

void MmsRootChannelLinker::attach(ChannelLinkManager* manager, MMS::IField* field, const char* rootName)
{
    m_manager = manager;
    m_set.attach(manager, field, rootName);
}

void MmsRootChannelLinker::report(int32_t line, const char* what, int32_t result) const
{
    reportErrorAt(
        kSource, line, "[E] MmsRootChannelLinker::%s - failed (0x%08X)!\n", what, static_cast<uint32_t>(result));
}

// ---- building ------------------------------------------------------------------------------

int32_t MmsRootChannelLinker::addParameterEntry(int32_t row, int32_t keyRow, const ChannelLinkEntry& entry)
{
    if (m_set.field() == nullptr)
        return kResultNoAccess;
    // This root has a single row; any other row is answered as missing, here and in the other
    // calls that take one.
    if (row != 0)
        return kResultMissing;
    int32_t created = -1;
    const int32_t result = m_set.addEntry(entry, keyRow, &created);
    // A result that isn't negative but leaves created at -1 means no record was made, so there is
    // no address to register.
    if (result < 0 || created < 0)
        return result;
    for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
        const KindAddress& address = m_set.records()[created].kinds[kind];
        if (address.resolved())
            registerCollection(kind, address.ids, address.depth, entry.channelLevel);
    }
    return 0;
}

// Keeps one entry per channel collection by shrinking a known one to the ids it shares with the
// new address. With channelLevel 1, a known {1, 2, 5} and a new {1, 2, 7} share two ids, so the
// known depth drops to 2 and covers both.
void MmsRootChannelLinker::registerCollection(int32_t kind, const uint32_t* ids, uint32_t depth, int32_t channelLevel)
{
    // Without an id at the channel level, the address has no index that could name a channel.
    if (channelLevel < 0 || static_cast<uint32_t>(channelLevel) >= depth)
        return;
    for (ChannelCollection& known : m_collections) {
        if (known.kind != kind || known.channelLevel != channelLevel)
            continue;
        uint32_t common = 0;
        while (common < known.depth && common < depth && known.ids[common] == ids[common])
            ++common;
        // The shared part must include the channel level itself; addresses that part earlier
        // belong to different collections and get separate entries.
        if (common > static_cast<uint32_t>(channelLevel)) {
            known.depth = common;
            return;
        }
    }
    ChannelCollection added { kind, {}, depth, channelLevel };
    std::copy(ids, ids + depth, added.ids);
    m_collections.push_back(added);
}

int32_t MmsRootChannelLinker::addModuleEntry(const ChannelLinkExtraLinkerRow& module)
{
    if (m_set.field() == nullptr)
        return kResultNoAccess;
    // The kind later indexes per-kind arrays, so a value outside the range is refused before
    // anything is stored.
    if (module.linkKind < 0 || module.linkKind >= kLinkKinds)
        return kResultMissing;
    KindAddress address;
    if (!m_set.resolve(module.path, &address))
        return kResultFailed;
    Module added { module.linkKind, {}, address.depth, 0, module.followSwitches, module.followSwitchCount };
    std::copy(address.ids, address.ids + address.depth, added.ids);
    m_modules.push_back(added);
    return 0;
}

// ---- linked writes -------------------------------------------------------------------------

bool MmsRootChannelLinker::findWritten(
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, const uint32_t* lastIndexes, Written* written)
{
    if (ids == nullptr || indexes == nullptr || depth == 0) {
        m_stale.store(true);
        return false;
    }
    for (const ChannelCollection& collection : m_collections) {
        // The collection must be a prefix of the written address. This is the opposite of update,
        // which takes addresses at or above the collection's depth.
        if (collection.depth == 0 || collection.depth > depth
            || !std::equal(ids, ids + collection.depth, collection.ids))
            continue;
        written->kind = collection.kind;
        written->channelLevel = collection.channelLevel;
        written->channel = static_cast<int32_t>(indexes[collection.channelLevel]);
        written->group = m_manager->groupOf(&written->off, written->kind, written->channel);
        // A write over a range of channels may start on an unlinked one, so the search goes on to
        // the first channel that has a group. For a range 4 to 7 where only 6 is linked, the
        // written channel becomes 6.
        if (written->group == 0 && lastIndexes != nullptr) {
            for (uint32_t channel = indexes[collection.channelLevel] + 1;
                 channel <= lastIndexes[collection.channelLevel] && written->group == 0; ++channel) {
                written->group = m_manager->groupOf(&written->off, written->kind, static_cast<int32_t>(channel));
                written->channel = static_cast<int32_t>(channel);
            }
        }
        // The first matching collection settles the answer, even when its channel has no group;
        // later collections aren't tried.
        return written->group != 0;
    }
    return false;
}

// Compares kind and channel without the isolation bit, so the word is found whether or not the bit
// is set. A channel that isn't in the list counts as not isolated.
bool MmsRootChannelLinker::isIsolated(const int32_t* members, int32_t kind, int32_t channel) const
{
    for (int32_t i = 0; i < kLinkableChannels && !isEnd(members[i]); ++i) {
        if (kindOfWord(members[i]) == kind && channelOfWord(members[i]) == channel)
            return isIsolatedWord(members[i]);
    }
    return false;
}

// Finds the one record that governs a write. Records are tried in order and the first that covers
// the address and isn't excluded settles the result: a switch that is off, or an isolated channel,
// ends the search with false and doesn't fall through to a later record.
bool MmsRootChannelLinker::decide(const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
    const uint32_t* lastIndexes, Decision* decision, uint8_t* refused)
{
    // Stays 1 when the channel has no group or no record covers the address. Once a record matches
    // it drops to 0, even if the write then turns out not to be linked.
    if (refused != nullptr)
        *refused = 1;
    if (!findWritten(ids, indexes, depth, lastIndexes, &decision->written))
        return false;
    const Written& written = decision->written;
    uint32_t keyCount = 0;
    const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
    const std::vector<LinkRecord>& records = m_set.records();
    int32_t exclusion = -1;
    for (size_t i = 0; i < records.size(); ++i) {
        const LinkRecord& record = records[i];
        if (!record.kinds[written.kind].isPrefixOf(ids, depth))
            continue;
        if (refused != nullptr)
            *refused = 0;
        const int32_t mode = record.entry->mode;
        // An exclusion only affects records that come after it, so the order in which entries are
        // added matters. Only the latest matching exclusion is remembered.
        if (mode == kModeExcluded) {
            exclusion = static_cast<int32_t>(i);
            continue;
        }
        // The exclusion applies to records with the same keys; a record under other keys can still
        // link the address.
        if (exclusion >= 0 && sameKeys(record, records[exclusion]))
            continue;
        // While the group is temporarily off, relative links pause but absolute ones go on.
        if (written.off && (mode == kModeRelative || mode == kModeRelativeLevel))
            return false;
        const int32_t elementLevel = record.entry->elementLevel;
        // Every key of the record has to be on. The element index is used only where both the
        // entry and the key have an element level and the written address reaches it; otherwise
        // element 0 is asked for.
        for (int32_t row : record.keyRows) {
            const uint32_t element
                = elementLevel >= 0 && keys[row].elementLevel >= 0 && static_cast<uint32_t>(elementLevel) < depth
                ? indexes[elementLevel]
                : 0;
            if (!m_manager->isSwitchOnForRow(0, written.group, row, element))
                return false;
        }
        // A write on an isolated member stays on that channel. stepMembers handles the other
        // direction by passing over isolated members.
        const int32_t* members = m_manager->groupMembers(0, written.group);
        if (members == nullptr || isIsolated(members, written.kind, written.channel))
            return false;
        decision->record = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

// A cursor that found no member goes straight back to the pool, since the caller gets null and has
// nothing to pass to endVisit.
MMS::IChannelLinker::ILinkedChannel* MmsRootChannelLinker::finish(LinkedChannel* cursor, bool found)
{
    if (found)
        return cursor;
    m_cursors.release(cursor);
    return nullptr;
}

MMS::IChannelLinker::ILinkedChannel* MmsRootChannelLinker::firstLinkedChannel(
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, const uint32_t* lastIndexes, uint8_t* refused)
{
    if (m_manager == nullptr)
        return nullptr;
    Decision decision;
    // The depth limit has to hold before the copies below, which fill arrays of kMaxLevels
    // entries. No cursor has been acquired yet, so this exit has nothing to release.
    if (!decide(ids, indexes, depth, lastIndexes, &decision, refused) || depth > kMaxLevels)
        return nullptr;
    const LinkRecord& record = m_set.records()[decision.record];
    LinkedChannel* cursor = m_cursors.acquire();
    cursor->writtenDepth = depth;
    std::copy(ids, ids + depth, cursor->writtenIds);
    std::copy(ids, ids + depth, cursor->visitIds);
    std::copy(indexes, indexes + depth, cursor->writtenIndexes);
    std::copy(indexes, indexes + depth, cursor->visitIndexes);
    if (lastIndexes != nullptr) {
        cursor->hasMaxIndexes = true;
        std::copy(lastIndexes, lastIndexes + depth, cursor->visitMaxIndexes);
    }
    cursor->writtenKind = decision.written.kind;
    cursor->kind = decision.written.kind;
    cursor->writtenChannel = decision.written.channel;
    cursor->record = decision.record;
    cursor->members = m_manager->groupMembers(0, decision.written.group);
    cursor->mode = record.entry->mode;
    const KindAddress& address = record.kinds[decision.written.kind];
    // References apply only when the written address is exactly the record's own. For an address
    // deeper inside it, valueType stays TypeEmpty and isRelative() answers false.
    if ((cursor->mode == kModeRelative || cursor->mode == kModeRelativeLevel) && address.depth == depth) {
        cursor->valueType = address.valueType;
        cursor->originReference = m_set.referenceOf(address, indexes);
        // Needs the members, record, kind and written address set above, so it can't move further
        // up.
        if (cursor->mode == kModeRelative)
            setLimits(*cursor);
    }
    // Moves to the first member before returning, so the caller can use the cursor at once. The
    // written channel isn't skipped: it comes up like any other member that isn't isolated.
    return finish(cursor, advance(*cursor));
}

// Works out how far the whole group can move before some member would leave the parameter's range.
// With a range of -100 to 100 and references 10 and 40, the group can go down by 10 + 100 = 110
// and up by 100 - 40 = 60. originValue then holds the written value to that distance from the
// origin's reference.
void MmsRootChannelLinker::setLimits(LinkedChannel& cursor)
{
    cursor.derived
        = m_set.derive(cursor.record, cursor.writtenKind, cursor.writtenIds, cursor.writtenDepth, kKindNames);
    const LinkRecord* derived = m_set.derivedRecord(cursor.derived);
    const LinkRecord& record = derived != nullptr ? *derived : m_set.records()[cursor.record];
    const int32_t channelLevel = record.entry->channelLevel;
    double lowest = std::numeric_limits<double>::max();
    // lowest() is the most negative double; min() would be the smallest positive one and spoil the
    // maximum of negative values.
    double highest = std::numeric_limits<double>::lowest();
    double minimum = std::numeric_limits<double>::max();
    double maximum = std::numeric_limits<double>::lowest();
    bool any = false;
    for (int32_t kind = 0; kind < (derived != nullptr ? kLinkKinds : 1); ++kind) {
        const KindAddress& address = record.kinds[kind];
        const ReferenceRecord* reference = m_set.referenceRecord(address.reference);
        if (reference == nullptr || !reference->limited || address.depth != cursor.writtenDepth)
            continue;
        minimum = std::min(minimum, reference->minimum);
        maximum = std::max(maximum, reference->maximum);
        uint32_t indexes[kMaxLevels];
        std::copy(cursor.writtenIndexes, cursor.writtenIndexes + cursor.writtenDepth, indexes);
        for (int32_t i = 0; i < kLinkableChannels && !isEnd(cursor.members[i]); ++i) {
            const int32_t word = cursor.members[i];
            // Isolated members don't follow the write, so their references must not narrow the
            // group's headroom.
            if (isIsolatedWord(word) || kindOfWord(word) != kind)
                continue;
            indexes[channelLevel] = static_cast<uint32_t>(channelOfWord(word));
            const double* value = m_set.referenceOf(address, indexes);
            if (value == nullptr)
                continue;
            lowest = std::min(lowest, *value);
            highest = std::max(highest, *value);
            any = true;
        }
    }
    // Without a single reference the extremes are still at their start values, so no limit is set
    // and originValue passes the value through.
    if (any)
        cursor.setHeadroom(lowest - minimum, maximum - highest);
}

// Moves to the next member of the kind being visited. The position is advanced before the word is
// judged, so a later call resumes after it.
bool MmsRootChannelLinker::stepMembers(LinkedChannel& cursor)
{
    const LinkRecord& record = m_set.records()[cursor.record];
    const int32_t channelLevel = record.entry->channelLevel;
    while (cursor.position < kLinkableChannels && !isEnd(cursor.members[cursor.position])) {
        const int32_t word = cursor.members[cursor.position++];
        if (isIsolatedWord(word))
            continue;
        if (kindOfWord(word) != cursor.kind) {
            // Remembered so that advance looks at other kinds only if the group really has members
            // there.
            cursor.otherKinds = true;
            continue;
        }
        const uint32_t channel = static_cast<uint32_t>(channelOfWord(word));
        // Keeps the width of a range write: a range 4 to 7 moved to channel 10 ends at 10 + (7 -
        // 4) = 13. This must come before visitIndexes is overwritten, because the width is taken
        // from the old start.
        if (cursor.hasMaxIndexes)
            cursor.visitMaxIndexes[channelLevel]
                = channel + (cursor.visitMaxIndexes[channelLevel] - cursor.visitIndexes[channelLevel]);
        cursor.visitIndexes[channelLevel] = channel;
        if (cursor.originReference != nullptr) {
            const LinkRecord* derived = m_set.derivedRecord(cursor.derived);
            // The written kind uses the record's own address. Other kinds use the derived record,
            // which holds the matching address for exactly what was written.
            const KindAddress& address = cursor.kind == cursor.writtenKind || derived == nullptr
                ? record.kinds[cursor.kind]
                : derived->kinds[cursor.kind];
            // May be null when the member has no stored reference; isRelative() then answers false
            // for this member.
            cursor.memberReference = m_set.referenceOf(address, cursor.visitIndexes);
        }
        return true;
    }
    return false;
}

// Goes round the kinds from the written one and stops on returning to it. A write on kind 1 visits
// kinds 1, 2 and 0.
bool MmsRootChannelLinker::switchKind(LinkedChannel& cursor)
{
    for (int32_t attempt = 0; attempt < kLinkKinds; ++attempt) {
        cursor.kind = (cursor.kind + 1) % kLinkKinds;
        if (cursor.kind == cursor.writtenKind)
            return false;
        // Deriving is put off until another kind is needed; setLimits may have done it already for
        // a relative write.
        if (cursor.derived < 0)
            cursor.derived
                = m_set.derive(cursor.record, cursor.writtenKind, cursor.writtenIds, cursor.writtenDepth, kKindNames);
        const LinkRecord* derived = m_set.derivedRecord(cursor.derived);
        if (derived == nullptr)
            return false;
        const KindAddress& address = derived->kinds[cursor.kind];
        // The visit reuses the written indexes level by level, so a kind whose address is
        // unresolved or has another depth can't be visited.
        if (!address.resolved() || address.depth != cursor.writtenDepth)
            continue;
        std::copy(address.ids, address.ids + address.depth, cursor.visitIds);
        // The member list mixes kinds, so it is scanned again from the start for the new one.
        cursor.position = 0;
        return true;
    }
    return false;
}

// Exhausts the members of one kind before switching, and repeats because a kind with a usable
// address may still have no member that can be visited.
bool MmsRootChannelLinker::advance(LinkedChannel& cursor)
{
    for (;;) {
        if (stepMembers(cursor))
            return true;
        if (!cursor.otherKinds || !switchKind(cursor))
            return false;
    }
}

MMS::IChannelLinker::ILinkedChannel* MmsRootChannelLinker::nextLinkedChannel(
    const uint32_t*, const uint32_t*, uint32_t, ILinkedChannel* current)
{
    // The cast requires a cursor handed out by this linker. The address arguments are ignored
    // because the cursor already carries the whole state of the visit.
    auto* cursor = static_cast<LinkedChannel*>(current);
    if (cursor == nullptr)
        return nullptr;
    return finish(cursor, advance(*cursor));
}

void MmsRootChannelLinker::endVisit(ILinkedChannel* current)
{
    m_cursors.release(current);
}

// Answers 1 when no link applies to the range, or when it stays on one channel and the link isn't
// relative. A linked range over channels 3 to 5 gives 0, as does a relative link on a single
// channel. Without lastIndexes there is no range and the answer is 0.
uint32_t MmsRootChannelLinker::isLinkedPair(
    const uint32_t* ids, const uint32_t* firstIndexes, uint32_t depth, const uint32_t* lastIndexes)
{
    if (lastIndexes == nullptr || m_manager == nullptr)
        return 0;
    Decision decision;
    if (!decide(ids, firstIndexes, depth, lastIndexes, &decision, nullptr))
        return 1;
    const int32_t mode = m_set.records()[decision.record].entry->mode;
    const int32_t level = decision.written.channelLevel;
    return firstIndexes[level] == lastIndexes[level] && mode != kModeRelative && mode != kModeRelativeLevel ? 1 : 0;
}

// ---- block writes --------------------------------------------------------------------------

int32_t MmsRootChannelLinker::update(const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    if (m_manager == nullptr)
        return kResultNoAccess;
    if (ids == nullptr || indexes == nullptr || depth == 0 || depth > kMaxLevels)
        return 0;
    for (const ChannelCollection& collection : m_collections) {
        const uint32_t level = static_cast<uint32_t>(collection.channelLevel);
        // The address must reach the channel level, so that a channel is known, but must not go
        // deeper than the collection. Only the ids up to the channel level are compared.
        if (level >= depth || collection.depth < depth || !std::equal(ids, ids + level + 1, collection.ids))
            continue;
        bool off = false;
        const int32_t channel = static_cast<int32_t>(indexes[level]);
        const int32_t group = m_manager->groupOf(&off, collection.kind, channel);
        if (group == 0)
            return 0;
        // Source and target are both the written channel. The off flag goes along so that only
        // absolute records are re-issued while the group is temporarily off.
        return reissueChannel(0, group, AllSelector(), collection.kind, channel, collection.kind, channel, off);
    }
    for (const Module& module : m_modules) {
        // Modules need an exact address, not a prefix, and re-issue just the records their own
        // keys select.
        if (module.depth != depth || !std::equal(ids, ids + depth, module.ids))
            continue;
        bool off = false;
        const int32_t channel = static_cast<int32_t>(indexes[module.channelLevel]);
        const int32_t group = m_manager->groupOf(&off, module.kind, channel);
        if (group == 0)
            return 0;
        int32_t result = 0;
        for (uint32_t k = 0; k < module.keyCount; ++k) {
            // A failing key is noted but doesn't keep the remaining keys from being re-issued.
            if (reissueChannel(
                    0, group, ParameterFlagSelector(module.keys[k]), module.kind, channel, module.kind, channel, off)
                < 0)
                result = kResultFailed;
        }
        return result;
    }
    return 0;
}

// ---- references and re-issue ---------------------------------------------------------------

int32_t MmsRootChannelLinker::transferReferences(int32_t mode, const char* key, uint32_t subscription)
{
    return m_set.transferReferences(mode, key, subscription);
}

// Captures neighbouring channels in one call by joining members into runs: channels 1, 2, 3 and 7
// of one kind become the runs 1 to 3 and 7 to 7. The isolation bit isn't looked at, so isolated
// members get references too.
int32_t MmsRootChannelLinker::captureReferences(
    int32_t row, int32_t group, const IChLinkPrmSelector& selector, uint32_t)
{
    if (row != 0)
        return kResultMissing;
    const int32_t* members = m_manager != nullptr ? m_manager->groupMembers(0, group) : nullptr;
    if (members == nullptr)
        return 0;
    int32_t result = 0;
    int32_t i = 0;
    while (i < kLinkableChannels && !isEnd(members[i])) {
        const int32_t kind = kindOfWord(members[i]);
        const int32_t first = channelOfWord(members[i]);
        int32_t last = first;
        ++i;
        while (i < kLinkableChannels && !isEnd(members[i]) && kindOfWord(members[i]) == kind
            && channelOfWord(members[i]) == last + 1) {
            ++last;
            ++i;
        }
        if (kind >= kLinkKinds)
            continue;
        const int32_t captured = m_set.captureRun(kind, first, last, group, selector);
        // The first error replaces a success and is kept, but later runs are still captured.
        // Without errors the result is 1 if some run returned a positive value, else 0.
        if (captured < 0 && result >= 0)
            result = captured;
        else if (captured > 0 && result == 0)
            result = 1;
    }
    return result;
}

int32_t MmsRootChannelLinker::absorbChangedReferences(uint32_t subscription, int32_t mode)
{
    return m_set.absorbChangedReferences(subscription, mode);
}

int32_t MmsRootChannelLinker::reissueGroup(
    int32_t row, int32_t group, int32_t referenceMember, const IChLinkPrmSelector& selector)
{
    if (row != 0)
        return kResultMissing;
    if (m_set.field() == nullptr || m_manager == nullptr)
        return kResultNoAccess;
    const int32_t* members = m_manager->groupMembers(0, group);
    if (members == nullptr)
        return kResultMissing;
    int32_t representatives[kLinkKinds] = { -1, -1, -1 };
    for (int32_t i = 0; i < kLinkableChannels && !isEnd(members[i]); ++i) {
        const int32_t kind = kindOfWord(members[i]);
        if (!isIsolatedWord(members[i]) && kind < kLinkKinds && representatives[kind] < 0)
            representatives[kind] = members[i];
    }
    int32_t source = referenceMember;
    // A negative referenceMember leaves the choice open; the representative of the lowest kind is
    // taken. If every member is isolated, nothing is re-issued.
    if (source < 0) {
        for (int32_t word : representatives) {
            if (word >= 0) {
                source = word;
                break;
            }
        }
    }
    if (source < 0)
        return 0;
    const int32_t sourceKind = kindOfWord(source) < kLinkKinds ? kindOfWord(source) : 0;
    representatives[sourceKind] = -1;
    PrmFlagStock stock;
    for (size_t r = 0; r < m_set.records().size(); ++r) {
        const LinkRecord& record = m_set.records()[r];
        // Only absolute records are re-issued for a group; relative ones are left alone.
        if (record.entry->mode != kModeAbsolute || !selector.acceptsRecord(record, static_cast<int32_t>(r)))
            continue;
        // A record may have no path for the source's kind. It is then re-issued from the first
        // other kind that has both a representative and a resolved address.
        int32_t chosen = record.kinds[sourceKind].resolved() ? source : -1;
        for (int32_t kind = 0; kind < kLinkKinds && chosen < 0; ++kind) {
            if (representatives[kind] >= 0 && record.kinds[kind].resolved())
                chosen = representatives[kind];
        }
        if (chosen < 0)
            continue;
        stock.build(*m_manager, record, group);
        const int32_t kind = kindOfWord(chosen);
        const int32_t channel = channelOfWord(chosen);
        const int32_t result
            = m_set.reissueRecord(static_cast<int32_t>(r), stock, selector, kind, channel, kind, channel);
        // A failed record is reported and the rest still run, so the 0 returned at the end doesn't
        // mean that each record succeeded.
        if (result < 0)
            report(__LINE__, "reissueGroup", result);
    }
    return 0;
}

int32_t MmsRootChannelLinker::reissueChannel(int32_t row, int32_t group, const IChLinkPrmSelector& selector,
    int32_t sourceKind, int32_t sourceChannel, int32_t targetKind, int32_t targetChannel, bool temporarilyOff)
{
    if (row != 0 || sourceKind < 0 || sourceKind >= kLinkKinds || targetKind < 0 || targetKind >= kLinkKinds)
        return kResultMissing;
    if (m_manager == nullptr)
        return kResultNoAccess;
    PrmFlagStock stock;
    for (size_t r = 0; r < m_set.records().size(); ++r) {
        const LinkRecord& record = m_set.records()[r];
        const int32_t mode = record.entry->mode;
        // Both ends need a resolved address, as a value is taken from one kind and may go to
        // another. Unlike reissueGroup, relative records take part here unless the group is
        // temporarily off.
        if (!record.kinds[sourceKind].resolved() || !record.kinds[targetKind].resolved() || mode == kModeExcluded
            || (temporarilyOff && mode != kModeAbsolute) || !selector.acceptsRecord(record, static_cast<int32_t>(r)))
            continue;
        stock.build(*m_manager, record, group);
        const int32_t result = m_set.reissueRecord(
            static_cast<int32_t>(r), stock, selector, sourceKind, sourceChannel, targetKind, targetChannel);
        if (result < 0)
            report(__LINE__, "reissueChannel", result);
    }
    return 0;
}

const double* MmsRootChannelLinker::referenceAt(const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    for (const LinkRecord& record : m_set.records()) {
        for (const KindAddress& address : record.kinds) {
            // Comparing the depth first keeps std::equal within the address's ids. The first match
            // decides, and its result is returned even if it is null.
            if (address.depth == depth && std::equal(ids, ids + depth, address.ids))
                return m_set.referenceOf(address, indexes);
        }
    }
    return nullptr;
}

} // namespace MMSFUNC
