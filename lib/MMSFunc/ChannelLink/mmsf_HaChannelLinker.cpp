/*
 * Makes a gain written on one built-in input port follow on the ports linked to it, working by
 * port and not by channel. refreshPorts() loads the port feeding each channel and the gain-unlink
 * flags; the group, capture and linked-write paths read that shared map, so it has to be current
 * before they run. A linked write enters at firstLinkedChannel(), which picks a record with
 * decide(), gathers ports with collectLinkedPorts() and hands out a pooled cursor.
 * nextLinkedChannel() moves the cursor on until it runs out, and endVisit() ends a visit early.
 * The capture methods store current values as the references for relative links.
 */
#include "MMSFunc/ChannelLink/mmsf_HaChannelLinker.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCore/PatchValue.h"
#include "klib/KVariantArray.h"
#include "mms/IField.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace MMSFUNC {

namespace {
    // derive() looks for the written kind's name in a parameter path and puts another kind's name
    // in its place, so a path containing "BuiltIn" is looked up again with "Dante" there. The
    // array is indexed by kind, so its order has to match the kind numbers.
    const char* const kPortKindNames[kLinkKinds] = { "BuiltIn", "Dante", "" };
    constexpr uint8_t kReissueFlags = 0x80;

    bool isBuiltInPort(uint32_t patch)
    {
        // A patch value of 0 stands for no port and is ruled out before its kind is asked for.
        return patch != 0 && ZEPHRA::PatchValue::kindOfId(patch) == ZEPHRA::PatchValue::kBuiltInInput;
    }

    // The port's address indexes: unit and number at their levels, the rest 0.
    void portIndexes(uint32_t patch, uint32_t* indexes)
    {
        // The full array is cleared, not just the two levels set below, because advance() copies
        // all kMaxLevels entries into the cursor.
        std::fill(indexes, indexes + kMaxLevels, 0u);
        const ZEPHRA::PatchValue value(patch);
        indexes[kPortUnitLevel] = static_cast<uint32_t>(value.getUnit());
        indexes[kPortNumberLevel] = static_cast<uint32_t>(value.getNumber());
    }

    // The kind sits in bits 24 to 30 and the channel in the low 24 bits: 0x01000003 is kind 1,
    // channel 3. The mask drops bit 31 and any sign bits the shift brings in.
    int32_t kindOfWord(int32_t word)
    {
        return (word >> 24) & 0x7F;
    }

    bool isIsolatedWord(int32_t word)
    {
        return (static_cast<uint32_t>(word) & kIsolatedBit) != 0;
    }

} // namespace

HaChannelLinker::HaChannelLinker() = default;

std::unique_ptr<ISpecialChannelLinker> HaChannelLinker::make()
{
    return std::make_unique<HaChannelLinker>();
}

// The engine has to be a ChannelLinkManager, since port, group and switch queries go through it.
// With another type m_manager becomes null, which the entry points test before they use it.
int32_t HaChannelLinker::attach(IChannelLinkEngine& engine, MMS::IField& field)
{
    m_manager = dynamic_cast<ChannelLinkManager*>(&engine);
    if (m_manager == nullptr)
        return kResultBadArgument;
    m_set.attach(m_manager, &field, nullptr);
    return 0;
}

// Needs attach() first, because addEntry() resolves the gain paths against the field. A result of
// 0 with created still at -1 means that no path resolved; no port collection is made then, so
// portCollectionOf() finds nothing and writes are not linked.
int32_t HaChannelLinker::initialize()
{
    int32_t created = -1;
    const int32_t result = m_set.addEntry(headAmpGainEntry(), kHeadAmpGainRow, &created);
    if (result < 0 || created < 0)
        return result;
    for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
        const KindAddress& address = m_set.records()[created].kinds[kind];
        // Unit and port number are taken from the indexes at fixed levels, so an address too
        // shallow to have the port number level cannot name a port and is left out.
        if (!address.resolved() || address.depth <= static_cast<uint32_t>(kPortNumberLevel))
            continue;
        PortCollection ports { kind, {}, address.depth };
        std::copy(address.ids, address.ids + address.depth, ports.ids);
        m_portCollections.push_back(ports);
    }
    return 0;
}

// ---- ports ---------------------------------------------------------------------------------

int32_t HaChannelLinker::refreshPorts(int32_t category)
{
    // Only category 0 has ports, so other categories succeed without doing anything. A kind that
    // fails below does not stop the others; the last failure is what gets returned.
    if (category != 0 || m_manager == nullptr)
        return 0;
    MMS::IField* mixing = m_manager->field(FieldCollectionForPZ::kMixingRow);
    MMS::IField* volatileField = m_manager->field(FieldCollectionForPZ::kVolatileRow);
    if (mixing == nullptr)
        return kResultNoAccess;
    int32_t result = 0;
    for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
        const ChannelLinkPortSource& source = channelLinkPortSource(kind);
        const uint32_t first[kMaxLevels] = {};
        // The range is inclusive: a source of 16 channels is read from index 0 to 15, with the
        // deeper levels held at 0.
        const uint32_t last[kMaxLevels] = { static_cast<uint32_t>(source.channels - 1), 0, 0, 0, 0 };
        // The array wraps this kind's slots of m_portMap, so the read fills the map in place.
        KVariantArray patches(
            &m_portMap[source.firstSlot], KVariant::TypeUInt32, 4, static_cast<uint32_t>(source.channels));
        const int32_t read = mixing->getValuesByPath(&patches, nullptr, static_cast<uint32_t>(source.channels), nullptr,
            source.patchPath, static_cast<uint32_t>(std::strlen(source.patchPath) + 1), first, last, 3, 0, 0);
        if (read < 0) {
            // Cleared slots hold 0, which isBuiltInPort() rejects, so no write follows a port left
            // over from an earlier patch.
            std::fill(m_portMap + source.firstSlot, m_portMap + source.firstSlot + source.channels, 0);
            result = read;
        }
        // The unlink flags are optional. Without the volatile field, or when their read fails, the
        // earlier flags stay; they start at 0, which leaves stereo partners linked.
        if (volatileField == nullptr)
            continue;
        uint32_t unlink[kLinkableChannels] = {};
        KVariantArray flags(unlink, KVariant::TypeUInt32, 4, static_cast<uint32_t>(source.channels));
        if (volatileField->getValuesByPath(&flags, nullptr, static_cast<uint32_t>(source.channels), nullptr,
                source.gainUnlinkPath, static_cast<uint32_t>(std::strlen(source.gainUnlinkPath) + 1), first, last, 2, 0,
                0)
            >= 0) {
            for (int32_t c = 0; c < source.channels; ++c)
                m_gainUnlink[source.firstSlot + c] = unlink[c] != 0 ? 1 : 0;
        }
    }
    return result;
}

// Gives 0, the value for no port, when the kind or the channel lies outside the port sources, so
// callers can pass the result straight to isBuiltInPort().
int32_t HaChannelLinker::portOfMember(int32_t word) const
{
    const int32_t kind = kindOfWord(word);
    const int32_t channel = word & 0xFFFFFF;
    if (kind >= kLinkKinds)
        return 0;
    const ChannelLinkPortSource& source = channelLinkPortSource(kind);
    return channel < source.channels ? m_portMap[source.firstSlot + channel] : 0;
}

// One switch that is on is enough here, unlike PrmFlagStock::allOn(), which wants every key of the
// record on.
bool HaChannelLinker::keyOn(const LinkRecord& record, int32_t group) const
{
    for (int32_t row : record.keyRows) {
        if (m_manager->isSwitchOnForRow(0, group, row, 0))
            return true;
    }
    return false;
}

// Searches breadth-first for the ports reachable from the given one, which itself comes first in
// the list. If port A feeds channel 0 and port B feeds channel 5 of the same group, the first pass
// adds B, and the second looks at the channels B feeds, whose groups and partners may add more. A
// port that is not built in leaves the list empty.
int32_t HaChannelLinker::collectLinkedPorts(uint32_t port, const LinkRecord& record, std::vector<int32_t>* list)
{
    list->clear();
    if (m_manager == nullptr)
        return kResultNoAccess;
    if (!isBuiltInPort(port))
        return 0;
    list->push_back(static_cast<int32_t>(port));
    // Refusing duplicates is what ends the search: a pass that adds nothing leaves passStart equal
    // to the list size.
    auto add = [list](int32_t candidate) {
        if (isBuiltInPort(static_cast<uint32_t>(candidate))
            && std::find(list->begin(), list->end(), candidate) == list->end()) {
            list->push_back(candidate);
            return true;
        }
        return false;
    };
    size_t passStart = 0;
    for (int32_t pass = 0; pass < kLinkableChannels && passStart < list->size(); ++pass) {
        const size_t passEnd = list->size();
        for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
            const ChannelLinkPortSource& source = channelLinkPortSource(kind);
            for (int32_t channel = 0; channel < source.channels; ++channel) {
                const int32_t slotPort = m_portMap[source.firstSlot + channel];
                // Only ports that the previous pass added are matched. The iterators are formed
                // anew for each slot because add() can reallocate the list while these loops run.
                if (!isBuiltInPort(static_cast<uint32_t>(slotPort))
                    || std::find(list->begin() + static_cast<std::ptrdiff_t>(passStart),
                           list->begin() + static_cast<std::ptrdiff_t>(passEnd), slotPort)
                        == list->begin() + static_cast<std::ptrdiff_t>(passEnd))
                    continue;
                bool off = false;
                const int32_t group = m_manager->groupOf(&off, kind, channel);
                const int32_t* members = m_manager->groupMembers(0, group);
                // A group links its ports only while it is not marked off and one of the record's
                // switches is on for it. Isolated members are passed over.
                if (members != nullptr && !off && keyOn(record, group)) {
                    for (int32_t i = 0; i < kLinkableChannels && members[i] != kNoMember; ++i) {
                        if (!isIsolatedWord(members[i]))
                            add(portOfMember(members[i]));
                    }
                }
                // Channels pair as 0 and 1, 2 and 3 and so on: channel 4 gives 5, and channel 5
                // gives 4. The range test covers an odd channel count, where the last channel has
                // no partner. This step does not depend on the group or its switch.
                if (kind != 0 && m_gainUnlink[source.firstSlot + channel] == 0) {
                    const int32_t partner = (channel % 2 != 0) ? channel - 1 : channel + 1;
                    if (partner < source.channels)
                        add(m_portMap[source.firstSlot + partner]);
                }
            }
        }
        passStart = passEnd;
    }
    return 0;
}

// Moves position forward to the first member, at or after it, that is not isolated and is fed by a
// built-in port. If there is none, position stays as it was and the result is still 0.
int32_t HaChannelLinker::preferBuiltInMember(
    int32_t* position, int32_t category, const int32_t* members, uint32_t count)
{
    if (category != 0 || position == nullptr || members == nullptr)
        return 0;
    for (int32_t at = *position; at >= 0 && static_cast<uint32_t>(at) < count && members[at] != kNoMember; ++at) {
        if (!isIsolatedWord(members[at]) && isBuiltInPort(static_cast<uint32_t>(portOfMember(members[at])))) {
            *position = at;
            return 0;
        }
    }
    return 0;
}

// ---- linked writes -------------------------------------------------------------------------

const HaChannelLinker::PortCollection* HaChannelLinker::portCollectionOf(const uint32_t* ids, uint32_t depth) const
{
    // A match means that the address is the port collection or lies below it. update() tests the
    // other way round and takes addresses at or above it.
    for (const PortCollection& ports : m_portCollections) {
        if (ports.depth <= depth && std::equal(ports.ids, ports.ids + ports.depth, ids))
            return &ports;
    }
    return nullptr;
}

// Returns the index of the record that governs the address, or -1. Records are tried in the order
// they were added, and an excluded one shuts out later records with the same key rows. With an
// exclusion at 0 and a relative record at 2, both on key row 7, the answer is -1; a covering
// record on key row 9 would still be taken.
int32_t HaChannelLinker::decide(
    const PortCollection& ports, const uint32_t* ids, uint32_t depth, uint8_t* refused) const
{
    const std::vector<LinkRecord>& records = m_set.records();
    int32_t exclusion = -1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!records[i].kinds[ports.portKind].isPrefixOf(ids, depth))
            continue;
        // Being covered by a record, even an excluded one, is enough to clear the flag that
        // firstLinkedChannel() set to 1.
        if (refused != nullptr)
            *refused = 0;
        if (records[i].entry->mode == kModeExcluded) {
            exclusion = static_cast<int32_t>(i);
            continue;
        }
        if (exclusion >= 0 && records[i].keyRows == records[exclusion].keyRows)
            continue;
        return static_cast<int32_t>(i);
    }
    return -1;
}

// Starts a visit of the ports linked to the written one. Null means there is nothing to visit and
// no cursor is held. A returned cursor stays acquired until nextLinkedChannel() reaches the end or
// endVisit() gives it back.
MMS::IChannelLinker::ILinkedChannel* HaChannelLinker::firstLinkedChannel(
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, const uint32_t* lastIndexes, uint8_t* refused)
{
    if (m_manager == nullptr)
        return nullptr;
    if (refused != nullptr)
        *refused = 1;
    if (ids == nullptr || indexes == nullptr || depth == 0 || depth > kMaxLevels) {
        // The flag stays up until takeStaleFlag() reads and clears it in one atomic step.
        m_stale.store(true);
        return nullptr;
    }
    const PortCollection* ports = portCollectionOf(ids, depth);
    if (ports == nullptr || ports->portKind > 1)
        return nullptr;
    const int32_t recordIndex = decide(*ports, ids, depth, refused);
    if (recordIndex < 0)
        return nullptr;
    // The port is rebuilt as a patch value from its unit and number, so that it can be compared
    // with the values in m_portMap.
    const uint32_t patch = ZEPHRA::PatchValue(0,
        ports->portKind == 0 ? ZEPHRA::PatchValue::kBuiltInInput : ZEPHRA::PatchValue::kDanteInput,
        static_cast<int32_t>(indexes[kPortUnitLevel]), 0, static_cast<int32_t>(indexes[kPortNumberLevel]))
                               .toId();
    if (patch == 0)
        return nullptr;
    // The cursor is acquired before the outcome is known because its own vector receives the
    // ports. From here on, an exit without a visit has to release it.
    LinkedChannel* cursor = m_cursors.acquire();
    const LinkRecord& record = m_set.records()[recordIndex];
    collectLinkedPorts(patch, record, &cursor->ports);
    // The first entry is the written port itself, so fewer than two means that nothing follows it.
    // A port that is not built in gives an empty list and also ends here.
    if (cursor->ports.size() < 2) {
        m_cursors.release(cursor);
        return nullptr;
    }
    cursor->writtenDepth = depth;
    std::copy(ids, ids + depth, cursor->writtenIds);
    std::copy(ids, ids + depth, cursor->visitIds);
    std::copy(indexes, indexes + depth, cursor->writtenIndexes);
    std::copy(indexes, indexes + depth, cursor->visitIndexes);
    if (lastIndexes != nullptr) {
        cursor->hasMaxIndexes = true;
        std::copy(lastIndexes, lastIndexes + depth, cursor->visitMaxIndexes);
    }
    cursor->record = recordIndex;
    cursor->writtenKind = ports->portKind;
    cursor->kind = ports->portKind;
    // The cursor keeps an index, not a pointer, since a later derive() can reallocate the derived
    // records. The main record list is not changed by it, so the reference held in record stays
    // valid.
    cursor->derived = m_set.derive(recordIndex, ports->portKind, ids, depth, kPortKindNames);
    cursor->mode = record.entry->mode;
    const KindAddress& address = record.kinds[ports->portKind];
    // A reference belongs to the record's own parameter, so the depths have to agree. Without an
    // origin reference, advance() looks up no member reference either.
    if ((cursor->mode == kModeRelative || cursor->mode == kModeRelativeLevel) && address.depth == depth) {
        cursor->valueType = address.valueType;
        cursor->originReference = m_set.referenceOf(address, indexes);
        if (cursor->mode == kModeRelative)
            setHeadroom(*cursor, record);
    }
    if (!advance(*cursor)) {
        m_cursors.release(cursor);
        return nullptr;
    }
    return cursor;
}

// Works out how far the linked ports can move together before one of them meets the end of its
// range. With a range of 0 to 60 and references 10, 25 and 45, down is 10 - 0 = 10 and up is 60 -
// 45 = 15. If kinds differ, the smaller room counts. Without a limited reference no headroom is
// set.
void HaChannelLinker::setHeadroom(LinkedChannel& cursor, const LinkRecord& record)
{
    const LinkRecord* derived = m_set.derivedRecord(cursor.derived);
    const LinkRecord& kinds = derived != nullptr ? *derived : record;
    double down = std::numeric_limits<double>::max();
    double up = std::numeric_limits<double>::max();
    bool any = false;
    for (int32_t kind = 0; kind < (derived != nullptr ? 2 : 1); ++kind) {
        const KindAddress& address = kinds.kinds[kind];
        const ReferenceRecord* reference = m_set.referenceRecord(address.reference);
        if (reference == nullptr || !reference->limited)
            continue;
        double lowest = std::numeric_limits<double>::max();
        // lowest() is the most negative double. min() would be the smallest positive one and would
        // hide references below zero.
        double highest = std::numeric_limits<double>::lowest();
        bool found = false;
        for (int32_t port : cursor.ports) {
            const int32_t portKind
                = ZEPHRA::PatchValue::kindOfId(static_cast<uint32_t>(port)) == ZEPHRA::PatchValue::kBuiltInInput ? 0
                                                                                                                 : 1;
            if (portKind != kind)
                continue;
            uint32_t indexes[kMaxLevels];
            portIndexes(static_cast<uint32_t>(port), indexes);
            const double* value = m_set.referenceOf(address, indexes);
            if (value == nullptr)
                continue;
            lowest = std::min(lowest, *value);
            highest = std::max(highest, *value);
            found = true;
        }
        if (!found)
            continue;
        down = std::min(down, lowest - reference->minimum);
        up = std::min(up, reference->maximum - highest);
        any = true;
    }
    if (any)
        cursor.setHeadroom(down, up);
}

// Moves to the next built-in port and fills in the address to visit: the ids of kind 0, whichever
// kind was written, with that port's indexes. If kind 0 has no address of the written depth there
// is nothing to visit. False leaves it to the caller to release the cursor.
bool HaChannelLinker::advance(LinkedChannel& cursor)
{
    const LinkRecord* derived = m_set.derivedRecord(cursor.derived);
    const KindAddress& builtIn = derived != nullptr ? derived->kinds[0] : m_set.records()[cursor.record].kinds[0];
    if (builtIn.depth != cursor.writtenDepth)
        return false;
    while (cursor.position < static_cast<int32_t>(cursor.ports.size())) {
        const uint32_t port = static_cast<uint32_t>(cursor.ports[cursor.position++]);
        if (!isBuiltInPort(port))
            continue;
        portIndexes(port, cursor.visitIndexes);
        // One step covers one port, so the upper indexes, if the write had any, equal the lower
        // ones.
        if (cursor.hasMaxIndexes)
            std::copy(cursor.visitIndexes, cursor.visitIndexes + kMaxLevels, cursor.visitMaxIndexes);
        std::copy(builtIn.ids, builtIn.ids + builtIn.depth, cursor.visitIds);
        if (cursor.originReference != nullptr)
            cursor.memberReference = m_set.referenceOf(builtIn, cursor.visitIndexes);
        return true;
    }
    return false;
}

// The cursor carries the whole state, so the address arguments are not used. At the end the cursor
// is released here, and a finished visit needs no endVisit().
MMS::IChannelLinker::ILinkedChannel* HaChannelLinker::nextLinkedChannel(
    const uint32_t*, const uint32_t*, uint32_t, ILinkedChannel* current)
{
    auto* cursor = static_cast<LinkedChannel*>(current);
    if (cursor == nullptr)
        return nullptr;
    if (advance(*cursor))
        return cursor;
    m_cursors.release(cursor);
    return nullptr;
}

void HaChannelLinker::endVisit(ILinkedChannel* current)
{
    m_cursors.release(current);
}

// Answers 0 when the address has a governing record and some group with members has that record's
// switch on, and 1 otherwise. The indexes are not looked at, so after a 0 firstLinkedChannel() may
// still find no other port.
uint32_t HaChannelLinker::isLinkedPair(const uint32_t* ids, const uint32_t*, uint32_t depth, const uint32_t*)
{
    if (ids == nullptr || depth == 0 || m_manager == nullptr)
        return 1;
    const PortCollection* ports = portCollectionOf(ids, depth);
    if (ports == nullptr || ports->portKind > 1)
        return 1;
    const int32_t recordIndex = decide(*ports, ids, depth, nullptr);
    if (recordIndex < 0)
        return 1;
    const LinkRecord& record = m_set.records()[recordIndex];
    for (int32_t group = 1; group < kLinkGroups; ++group) {
        const int32_t* members = m_manager->groupMembers(0, group);
        if (members != nullptr && members[0] != kNoMember && keyOn(record, group))
            return 0;
    }
    return 1;
}

// ---- maintenance ---------------------------------------------------------------------------

int32_t HaChannelLinker::capturePort(const KindAddress& address, uint32_t port)
{
    // Stores the port's current value as its reference. The result is 1 when stored, 0 when the
    // address keeps no reference for this port, and negative when the read failed, which leaves
    // the old reference in place.
    uint32_t indexes[kMaxLevels];
    portIndexes(port, indexes);
    double* reference = m_set.referenceOf(address, indexes);
    if (reference == nullptr)
        return 0;
    KVariant value;
    const int32_t read = m_set.field()->getValue(&value, nullptr, nullptr, address.ids, indexes, address.depth, 0, 0);
    if (read < 0)
        return read;
    *reference = LinkValues::numberOf(value);
    return 1;
}

// Source and target may be the same port; update() uses that to write a port's present value
// again.
int32_t HaChannelLinker::copyPort(const KindAddress& address, uint32_t source, uint32_t target)
{
    uint32_t from[kMaxLevels];
    uint32_t to[kMaxLevels];
    portIndexes(source, from);
    portIndexes(target, to);
    KVariant value;
    const int32_t read = m_set.field()->getValue(&value, nullptr, nullptr, address.ids, from, address.depth, 0, 0);
    if (read < 0)
        return read;
    return m_set.field()->setValue(value, nullptr, address.ids, to, address.depth, 0, 1, 0, kReissueFlags, 0, nullptr);
}

int32_t HaChannelLinker::update(const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    if (ids == nullptr || indexes == nullptr || depth == 0)
        return 0;
    for (const PortCollection& ports : m_portCollections) {
        // The address has to reach the port number level, or the indexes would not name a port,
        // and may not go deeper than the collection.
        if (depth <= static_cast<uint32_t>(kPortNumberLevel) || depth > ports.depth
            || !std::equal(ids, ids + depth, ports.ids))
            continue;
        const uint32_t patch = ZEPHRA::PatchValue(0,
            ports.portKind == 0 ? ZEPHRA::PatchValue::kBuiltInInput : ZEPHRA::PatchValue::kDanteInput,
            static_cast<int32_t>(indexes[kPortUnitLevel]), 0, static_cast<int32_t>(indexes[kPortNumberLevel]))
                                   .toId();
        int32_t result = 0;
        for (const LinkRecord& record : m_set.records()) {
            if (record.entry->mode == kModeExcluded || !record.kinds[ports.portKind].resolved())
                continue;
            const int32_t copied = copyPort(record.kinds[ports.portKind], patch, patch);
            if (copied < 0 && result >= 0)
                result = copied;
        }
        return result;
    }
    return 0;
}

// Copies one port's value to another for absolute records; relative ones are left alone. If the
// built-in members sit on ports P, Q and R, P is copied to Q when no leader is given, while R as
// leader is copied to P. With fewer than two such ports, or with the switch off, nothing is
// written.
int32_t HaChannelLinker::groupChanged(int32_t category, int32_t group, int32_t leader, const char* key, int32_t refresh)
{
    if (category != 0 || m_manager == nullptr)
        return 0;
    // portOfMember() answers from the map, so a requested refresh has to come before the members
    // are examined.
    if (refresh != 0)
        refreshPorts(0);
    const int32_t* members = m_manager->groupMembers(0, group);
    if (members == nullptr || (key != nullptr && std::strcmp(key, kHeadAmpGainKey) != 0))
        return 0;
    int32_t first = -1;
    int32_t second = -1;
    for (int32_t i = 0; i < kLinkableChannels && members[i] != kNoMember; ++i) {
        if (isIsolatedWord(members[i]) || !isBuiltInPort(static_cast<uint32_t>(portOfMember(members[i]))))
            continue;
        if (first < 0)
            first = members[i];
        else if (second < 0)
            second = members[i];
    }
    int32_t source = first;
    int32_t target = second;
    if (leader >= 0 && leader != first && isBuiltInPort(static_cast<uint32_t>(portOfMember(leader)))) {
        source = leader;
        target = first;
    }
    if (source < 0 || target < 0 || !m_manager->isSwitchOnForRow(0, group, kHeadAmpGainRow, 0))
        return 0;
    int32_t result = 0;
    for (const LinkRecord& record : m_set.records()) {
        if (record.entry->mode != kModeAbsolute || !record.kinds[0].resolved())
            continue;
        const int32_t copied = copyPort(
            record.kinds[0], static_cast<uint32_t>(portOfMember(source)), static_cast<uint32_t>(portOfMember(target)));
        if (copied < 0 && result >= 0)
            result = copied;
    }
    return result;
}

// Stores references for the ports linked to one member; a negative member picks the first one that
// is not isolated. The result is 1 if at least one reference was stored, 0 if none was, or the
// first failure, which does not stop the remaining ports.
int32_t HaChannelLinker::captureGroup(int32_t category, int32_t group, int32_t member, const char* key, int32_t refresh)
{
    if (category != 0)
        return 0;
    if (m_manager == nullptr)
        return kResultNoAccess;
    if (refresh != 0)
        refreshPorts(0);
    const int32_t* members = m_manager->groupMembers(0, group);
    if (members == nullptr)
        return kResultNoAccess;
    if (member < 0) {
        for (int32_t i = 0; i < kLinkableChannels && members[i] != kNoMember && member < 0; ++i) {
            if (!isIsolatedWord(members[i]))
                member = members[i];
        }
    }
    const uint32_t port = member >= 0 ? static_cast<uint32_t>(portOfMember(member)) : 0;
    if (!isBuiltInPort(port))
        return 0;
    uint32_t keyCount = 0;
    const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
    int32_t result = 0;
    std::vector<int32_t> ports;
    for (const LinkRecord& record : m_set.records()) {
        if (record.entry->mode != kModeRelative || record.keyRows.empty())
            continue;
        const char* path = keys[record.keyRows.front()].path;
        if (key != nullptr && (path == nullptr || std::strcmp(path, key) != 0))
            continue;
        // A key without a path has no switch to ask and counts as on.
        if (path != nullptr && !m_manager->isSwitchOnForRow(0, group, record.keyRows.front(), 0))
            continue;
        // The search also runs through other groups and stereo partners, so ports outside this
        // group can be captured too.
        collectLinkedPorts(port, record, &ports);
        for (int32_t linked : ports) {
            const int32_t captured = capturePort(record.kinds[0], static_cast<uint32_t>(linked));
            if (captured < 0 && result >= 0)
                result = captured;
            else if (captured > 0 && result == 0)
                result = 1;
        }
    }
    return result;
}

int32_t HaChannelLinker::captureAll(int32_t category, const char*)
{
    if (category != 0)
        return 0;
    refreshPorts(0);
    int32_t result = 0;
    for (int32_t slot = 0; slot < kLinkableChannels; ++slot) {
        const uint32_t port = static_cast<uint32_t>(m_portMap[slot]);
        // One port can feed several channels and needs capturing once. With ports A, B, A in the
        // map, the third slot finds its value already at slot 0 and is skipped.
        if (!isBuiltInPort(port) || std::find(m_portMap, m_portMap + slot, m_portMap[slot]) != m_portMap + slot)
            continue;
        for (const LinkRecord& record : m_set.records()) {
            // A negative index means that makeReference() set up no buffer for this parameter.
            if (record.kinds[0].reference < 0)
                continue;
            const int32_t captured = capturePort(record.kinds[0], port);
            if (captured < 0 && result >= 0)
                result = captured;
            else if (captured > 0 && result == 0)
                result = 1;
        }
    }
    return result;
}

} // namespace MMSFUNC
