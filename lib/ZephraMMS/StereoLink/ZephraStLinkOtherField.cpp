/*
 * Keeps per-channel values in the Setup, Volatile and SceneInfo fields equal across a stereo pair.
 * The three classes at the end supply a path table, a match order, a write order and item lists
 * per kind; ZephraStLinkOtherFieldTable does the work with them. initialize() resolves the table
 * and has to succeed first. After that onChanged() repeats a single change on the partner, which
 * it finds in the relation cache, and onLink() copies a channel's current values to its partner.
 * Table rows carry relation-cache types while the item lists are keyed by set kind, and the two
 * numberings differ.
 */
#include "ZephraMMS/StereoLink/ZephraStLinkOtherField.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

namespace ZEPHRA {

namespace {

    // Negative, so onChanged() stops at such a row before asking the relation cache; onLink() does
    // not look at it and can still copy the row.
    constexpr int32_t kNotMirrored = -1;

    // Each row has the path, the relation-cache type and the address level that holds the channel
    // number, counted from 0: in "RecallSafe/PZ/Mix/SafeOn" the channel is at level 2. Matrix rows
    // use cache type 8 and stereo rows 6, whereas their set kinds are 6 and 7. The constructors
    // refer to rows by position, so inserting one means renumbering those lists.
    constexpr OtherFieldItem kSetupItems[] = {
        { "MuteSafe/InputChannel/On", 0, 1 },
        { "MuteSafe/StInChannel/On", 1, 1 },
        { "MuteSafe/FxRtnChannel/On", 2, 1 },
        { "RecallSafe/PZ/InputChannel/SafeOn", 0, 2 },
        { "RecallSafe/PZ/InputChannel/Target", 0, 2 },
        { "RecallSafe/PZ/StInChannel/SafeOn", 1, 2 },
        { "RecallSafe/PZ/StInChannel/Target", 1, 2 },
        { "RecallSafe/PZ/FxRtnChannel/SafeOn", 2, 2 },
        { "RecallSafe/PZ/FxRtnChannel/Target", 2, 2 },
        { "RecallSafe/PZ/FxRtnChannel/WithSend", 2, 2 },
        { "RecallSafe/PZ/Group/SafeOn", 3, 2 },
        { "RecallSafe/PZ/Group/Target", 3, 2 },
        { "RecallSafe/PZ/Mix/SafeOn", 4, 2 },
        { "RecallSafe/PZ/Mix/Target", 4, 2 },
        { "RecallSafe/PZ/Mix/WithSend", 4, 2 },
        { "RecallSafe/PZ/StMix/SafeOn", 5, 2 },
        { "RecallSafe/PZ/StMix/Target", 5, 2 },
        { "RecallSafe/PZ/StMix/WithSend", 5, 2 },
        { "RecallSafe/PZ/Matrix/SafeOn", 8, 2 },
        { "RecallSafe/PZ/Matrix/Target", 8, 2 },
        { "RecallSafe/PZ/Matrix/WithSend", 8, 2 },
        { "RecallSafe/PZ/Stereo/SafeOn", 6, 2 },
        { "RecallSafe/PZ/Stereo/Target", 6, 2 },
        { "Monitor/Source/Mix/On", 4, 2 },
        { "Monitor/Source/Matrix/On", 8, 2 },
        { "Monitor/Source/Stereo/On", 6, 2 },
    };

    // The cue rows are copied when a pair forms but not repeated on later changes. The GainUnlink
    // rows are the opposite: mirrored on change, absent from the lists for onLink(). Their channel
    // is at level 0, as the path starts with the collection.
    constexpr OtherFieldItem kVolatileItems[] = {
        { "Cue/InputChannel/On", kNotMirrored, 1 },
        { "Cue/InputChannel/Gate/KeyIn/On", kNotMirrored, 1 },
        { "Cue/StInChannel/On", kNotMirrored, 1 },
        { "Cue/StInChannel/Gate/KeyIn/On", kNotMirrored, 1 },
        { "Cue/FxRtnChannel/On", kNotMirrored, 1 },
        { "Cue/FxRtnChannel/Gate/KeyIn/On", kNotMirrored, 1 },
        { "Cue/Group/On", kNotMirrored, 1 },
        { "Cue/Mix/On", kNotMirrored, 1 },
        { "Cue/StMix/On", kNotMirrored, 1 },
        { "Cue/Matrix/On", kNotMirrored, 1 },
        { "Cue/Stereo/On", kNotMirrored, 1 },
        { "MuteTemporaryOff/InputChannel/On", 0, 1 },
        { "MuteTemporaryOff/StInChannel/On", 1, 1 },
        { "MuteTemporaryOff/FxRtnChannel/On", 2, 1 },
        { "InputChannel/GainUnlink", 0, 0 },
        { "StInChannel/GainUnlink", 1, 0 },
        { "FxRtnChannel/GainUnlink", 2, 0 },
        { "TemporaryRecallSafe/InputChannel/On", 0, 1 },
        { "TemporaryRecallSafe/StInChannel/On", 1, 1 },
        { "TemporaryRecallSafe/FxRtnChannel/On", 2, 1 },
        { "TemporaryRecallSafe/Mix/On", 4, 1 },
        { "TemporaryRecallSafe/Matrix/On", 8, 1 },
        { "TemporaryRecallSafe/Stereo/On", 6, 1 },
    };

    // Rows must stay in set-kind order, because oneItemPerKind() uses the position as the kind:
    // row 6 is the matrix and row 7 the stereo bus, despite their cache types 8 and 6.
    constexpr OtherFieldItem kSceneInfoItems[] = {
        { "Fading/InputChannel/On", 0, 1 },
        { "Fading/StInChannel/On", 1, 1 },
        { "Fading/FxRtnChannel/On", 2, 1 },
        { "Fading/Group/On", 3, 1 },
        { "Fading/Mix/On", 4, 1 },
        { "Fading/StMix/On", 5, 1 },
        { "Fading/Matrix/On", 8, 1 },
        { "Fading/Stereo/On", 6, 1 },
    };

    // Takes the array by reference, so passing a mere pointer fails to compile instead of giving a
    // wrong count.
    template <size_t N> constexpr uint32_t countOf(const OtherFieldItem (&)[N])
    {
        return static_cast<uint32_t>(N);
    }

    // upTo(3) gives { 0, 1, 2 }: match the rows in table order.
    std::vector<uint32_t> upTo(uint32_t n)
    {
        std::vector<uint32_t> all;
        for (uint32_t i = 0; i < n; ++i)
            all.push_back(i);
        return all;
    }

    // For n = 2 the result is { 0: { 0 }, 1: { 1 } }.
    std::map<int32_t, std::vector<uint32_t>> oneItemPerKind(uint32_t n)
    {
        std::map<int32_t, std::vector<uint32_t>> lists;
        for (uint32_t i = 0; i < n; ++i)
            lists[static_cast<int32_t>(i)] = { i };
        return lists;
    }

} // namespace

// The item table resolved against the own field, by root name.
class ZephraStLinkOtherFieldTable::Set : public ZephraMMSPluginAddressSet {
public:
    Set(MMS::IField* field, const char* rootName, const OtherFieldItem* items, uint32_t n)
        : ZephraMMSPluginAddressSet(0)
        , m_records(n)
    {
        // The vector gets its full size in the initializer list and never grows, so the pointers
        // record() returns stay valid as long as the set lives.
        for (uint32_t i = 0; i < n; ++i)
            m_records[i].path = items[i].path;
        m_result = resolveRecordsInField(field, rootName, m_records.data(), n);
    }
    // Resolving is done in the constructor against the field, so this just reports the stored
    // result and ignores its argument.
    int32_t build(MMS::CollectionWrapper*) override { return m_result; }
    const AddressRecord* record(uint32_t i) const
    {
        // Null for an index past the table or a path that did not resolve, which lets callers skip
        // that row and go on with the rest.
        return i < m_records.size() && m_records[i].resolved != 0 ? &m_records[i] : nullptr;
    }

private:
    std::vector<AddressRecord> m_records;
    int32_t m_result;
};

ZephraStLinkOtherField::ZephraStLinkOtherField(MMS::IField* field, ZephraMMSStLinkInfo* relations)
    : m_field(field)
    , m_relations(relations)
{
}

ZephraStLinkOtherField::~ZephraStLinkOtherField() = default;

// The table and root name are kept as pointers, so both must outlive the object; the subclasses
// pass static arrays and string literals.
ZephraStLinkOtherFieldTable::ZephraStLinkOtherFieldTable(MMS::IField* field, ZephraMMSStLinkInfo* relations,
    const char* rootName, const OtherFieldItem* items, uint32_t itemCount, std::vector<uint32_t> matchOrder,
    Order order, std::map<int32_t, std::vector<uint32_t>> kindLists)
    : ZephraStLinkOtherField(field, relations)
    , m_rootName(rootName)
    , m_table(items)
    , m_tableSize(itemCount)
    , m_matchOrder(std::move(matchOrder))
    , m_order(order)
    , m_kindLists(std::move(kindLists))
{
}

// Defined here because destroying m_set needs the complete Set type, which exists only in this
// source file.
ZephraStLinkOtherFieldTable::~ZephraStLinkOtherFieldTable() = default;

int32_t ZephraStLinkOtherFieldTable::initialize()
{
    // Dropped first so that a failed call leaves no set behind; onChanged() and onLink() then
    // return kLinkFailed. The new set is stored only once it has resolved.
    m_set.reset();
    if (field() == nullptr)
        return kLinkFailed;
    auto set = std::make_unique<Set>(field(), m_rootName, m_table, m_tableSize);
    if (set->build(nullptr) < 0)
        return kLinkFailed;
    m_set = std::move(set);
    return kLinkOk;
}

int32_t ZephraStLinkOtherFieldTable::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (m_set == nullptr || relations() == nullptr || accessor() == nullptr)
        return kLinkFailed;
    if (parentIndex != 0 || !address.isComplete() || context == nullptr)
        return kLinkFailed;
    // The first matching row decides the result, whatever follows it in the order. A row missing
    // from the order, such as the cues, ends in the final return of 0.
    for (uint32_t i : m_matchOrder) {
        const AddressRecord* record = m_set->record(i);
        if (!recordMatches(record, address.ids, address.depth))
            continue;
        const OtherFieldItem& item = m_table[i];
        // The level check keeps the index read below inside the depth of the address.
        if (item.cacheType < 0 || item.channelLevel >= address.depth)
            return 0;
        const int32_t channel = static_cast<int32_t>(address.indexes[item.channelLevel]);
        if (!relations()->isLinked(item.cacheType, channel))
            return 0;
        // The partner's address is the changed one with the channel index replaced. If the cache
        // pairs 4 with 5, a change at indexes { 0, 4, 0 } gives { 0, 5, 0 }.
        uint32_t partner[MMS::kMaxAddressDepth] = {};
        static_cast<void>(copyIndexes(partner, address.depth, address.indexes));
        partner[item.channelLevel] = static_cast<uint32_t>(relations()->getPartner(item.cacheType, channel));
        int32_t count = 0;
        // The value goes to both addresses, the changed one included; the subclass picks which is
        // written first.
        if (m_order == Order::kPartnerFirst) {
            writeCounted(value, record, partner, context, &count);
            writeCounted(value, record, address.indexes, context, &count);
        } else {
            writeCounted(value, record, address.indexes, context, &count);
            writeCounted(value, record, partner, context, &count);
        }
        return count;
    }
    return 0;
}

int32_t ZephraStLinkOtherFieldTable::onLink(int32_t kind, uint32_t channel, uint32_t partner, int32_t* count)
{
    if (m_set == nullptr || field() == nullptr)
        return kLinkFailed;
    // Looked up by set kind, not by cache type: 6 finds the matrix rows here. A kind without a
    // list is a failure, not an empty copy.
    const auto list = m_kindLists.find(kind);
    if (list == m_kindLists.end())
        return kLinkFailed;
    for (uint32_t i : list->second) {
        const AddressRecord* record = m_set->record(i);
        if (record == nullptr || m_table[i].channelLevel >= record->depth)
            continue;
        // Levels other than the channel's keep index 0.
        uint32_t indexes[MMS::kMaxAddressDepth] = {};
        indexes[m_table[i].channelLevel] = channel;
        KVariant value;
        // A row that cannot be read or written is skipped and not counted; the remaining rows are
        // still copied and the method returns kLinkOk.
        if (field()->getValue(&value, nullptr, m_rootName, record->ids, indexes, record->depth, 0, 0) < 0)
            continue;
        // The same index array is reused, so the write differs from the read in the channel alone.
        indexes[m_table[i].channelLevel] = partner;
        if (field()->setValue(value, m_rootName, record->ids, indexes, record->depth, 0, 0, 0, 0, 0, nullptr) >= 0
            && count != nullptr)
            ++*count;
    }
    return kLinkOk;
}

int32_t ZephraStLinkOtherFieldTable::onUnlink(int32_t, uint32_t, int32_t*)
{
    // Breaking a pair changes no values: both channels keep what they had, and the count is left
    // alone.
    return kLinkOk;
}

// In the kind lists, { 6, { 18, 19, 20, 24 } } names the three matrix recall-safe rows and the
// matrix monitor source; 7 does the same for stereo.
ZephraStLinkSetup::ZephraStLinkSetup(MMS::IField* field, ZephraMMSStLinkInfo* relations)
    : ZephraStLinkOtherFieldTable(field, relations, "Setup", kSetupItems, countOf(kSetupItems),
        upTo(countOf(kSetupItems)), Order::kPartnerFirst,
        { { 0, { 0, 3, 4 } }, { 1, { 1, 5, 6 } }, { 2, { 2, 7, 8, 9 } }, { 3, { 10, 11 } },
            { 4, { 12, 13, 14, 23 } }, { 5, { 15, 16, 17 } }, { 6, { 18, 19, 20, 24 } }, { 7, { 21, 22, 25 } } })
{
}

// The match order leaves out rows 0 to 10, the cues, and tries the GainUnlink rows last. This is
// the one subclass that writes the changed channel before its partner.
ZephraStLinkVolatile::ZephraStLinkVolatile(MMS::IField* field, ZephraMMSStLinkInfo* relations)
    : ZephraStLinkOtherFieldTable(field, relations, "Volatile", kVolatileItems, countOf(kVolatileItems),
        { 11, 12, 13, 17, 18, 19, 20, 21, 22, 14, 15, 16 }, Order::kChangedFirst,
        { { 0, { 0, 1, 11, 17 } }, { 1, { 2, 3, 12, 18 } }, { 2, { 4, 5, 13, 19 } }, { 3, { 6 } }, { 4, { 7, 20 } },
            { 5, { 8 } }, { 6, { 9, 21 } }, { 7, { 10, 22 } } })
{
}

// Each of the eight kinds has a single fading row, so both lists can be generated from the table's
// length.
ZephraStLinkSceneInfo::ZephraStLinkSceneInfo(MMS::IField* field, ZephraMMSStLinkInfo* relations)
    : ZephraStLinkOtherFieldTable(field, relations, "SceneInfo", kSceneInfoItems, countOf(kSceneInfoItems),
        upTo(countOf(kSceneInfoItems)), Order::kPartnerFirst, oneItemPerKind(countOf(kSceneInfoItems)))
{
}

} // namespace ZEPHRA
