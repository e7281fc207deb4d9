/*
 * Turns path texts into node-id records and answers which record an address names. buildItems
 * fills m_records, has them resolved through resolveEach and points m_items at those that
 * resolved; addItemsToLookup then enters ranges of items into sorted groups. Later questions go
 * through itemOf, a plain scan, or through AddressLookup, a binary search behind a summary.
 * m_items and the lookups point into m_records, so that vector must not be resized while they are
 * in use.
 */
#include "ZephraMMS/ZephraMMSPluginAddressSet.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "mms/CollectionWrapper.h"
#include "mms/IField.h"
#include "mms/MmsText.h"

#include <algorithm>
#include <cstring>

namespace ZEPHRA {

namespace {

    void clearRecord(AddressRecord& record)
    {
        record.depth = 0;
        record.resolved = 0;
        std::memset(record.ids, 0, sizeof(record.ids));
    }

    template <typename Resolve> int32_t resolveEach(AddressRecord* records, uint32_t n, Resolve resolve)
    {
        bool anyResolved = false;
        for (uint32_t i = 0; i < n; ++i) {
            AddressRecord& record = records[i];
            // Cleared before the path test, so a skipped or failed record reads as unresolved. One
            // success among the n records is enough for kLinkOk.
            clearRecord(record);
            if (record.path == nullptr)
                continue;
            const uint32_t length = mmsTextLength(record.path, MMS::BasedPlugin::kMaxPathLength);
            uint32_t depth = 0;
            if (resolve(record, length, &depth) < 0)
                continue;
            record.depth = depth;
            record.resolved = 1;
            anyResolved = true;
        }
        return anyResolved ? kLinkOk : kLinkFailed;
    }

} // namespace

// A depth above the limit is cut to it, which bounds the copy into ids; null ids leave the zeros.
AddressKey::AddressKey(const uint32_t* nodeIds, uint32_t nodeDepth)
    : depth(nodeDepth < MMS::kMaxAddressDepth ? nodeDepth : MMS::kMaxAddressDepth)
{
    if (nodeIds != nullptr)
        std::memcpy(ids, nodeIds, depth * sizeof(uint32_t));
}

bool AddressKey::operator<(const AddressKey& other) const
{
    // A shorter address sorts first whatever its ids: {9} comes before {1, 2}.
    if (depth != other.depth)
        return depth < other.depth;
    return std::lexicographical_compare(ids, ids + depth, other.ids, other.ids + depth);
}

void AddressLookup::add(const AddressRecord* record)
{
    const AddressKey key(record->ids, record->depth);
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), key,
        [](const std::pair<AddressKey, const AddressRecord*>& entry, const AddressKey& k) { return entry.first < k; });
    // lower_bound stops at the first entry not below the key, so if the key is not below that
    // entry either, the two are equal and the earlier record is kept. Only a new key needs its
    // summary bit set.
    if (at == m_entries.end() || key < at->first) {
        m_entries.emplace(at, key, record);
        m_summary.add(key.ids, key.depth);
    }
}

const AddressRecord* AddressLookup::search(const uint32_t* ids, uint32_t depth) const
{
    // Searched without building a key: by depth first, then the ids level by level.
    const auto before = [](const std::pair<AddressKey, const AddressRecord*>& entry,
                            const std::pair<const uint32_t*, uint32_t>& address) {
        // Must order like AddressKey::operator<, by which add sorted the entries, or the search
        // would miss some.
        if (entry.first.depth != address.second)
            return entry.first.depth < address.second;
        return std::lexicographical_compare(
            entry.first.ids, entry.first.ids + address.second, address.first, address.first + address.second);
    };
    const std::pair<const uint32_t*, uint32_t> address(ids, depth);
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), address, before);
    // The entry found may be the next larger address, so it is compared in full.
    if (at == m_entries.end() || at->first.depth != depth || !sameIds(at->first.ids, ids, depth))
        return nullptr;
    return at->second;
}

const AddressLookup ZephraMMSPluginAddressSet::kNoGroup;

ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet(int32_t kind)
    : m_kind(kind)
{
}

ZephraMMSPluginAddressSet::~ZephraMMSPluginAddressSet() = default;

int32_t ZephraMMSPluginAddressSet::itemOf(const uint32_t* ids, uint32_t depth) const
{
    // If two items resolved to the same ids, the lower number wins.
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        if (recordMatches(m_items[i], ids, depth))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ZephraMMSPluginAddressSet::readItem(KVariant* out, uint32_t i, const uint32_t* indexes,
    MMS::CollectionWrapper* accessor, MMS::MMS_PLUGIN_STRUCT* context) const
{
    const AddressRecord* record = item(i);
    if (record == nullptr || accessor == nullptr)
        return kLinkFailed;
    // Prepared parameters are used only with the accessor that made them; another accessor, or an
    // item left unprepared, goes through the ids. m_prepared has the length of m_items, so i is in
    // range.
    if (accessor == m_preparedBy && m_prepared[i].parameter != nullptr)
        return accessor->getPrmValue(out, 0, m_prepared[i], indexes, context);
    return accessor->getPrmValue(out, 0, record->ids, indexes, record->depth, context);
}

int32_t ZephraMMSPluginAddressSet::resolveRecords(MMS::CollectionWrapper* accessor, AddressRecord* records, uint32_t n)
{
    if (accessor == nullptr || records == nullptr || n == 0)
        return kLinkFailed;
    return resolveEach(records, n, [accessor](AddressRecord& record, uint32_t length, uint32_t* depth) {
        return accessor->resolvePath(record.ids, depth, MMS::kMaxAddressDepth, record.path, length);
    });
}

int32_t ZephraMMSPluginAddressSet::resolveRecordsInField(
    MMS::IField* field, const char* rootName, AddressRecord* records, uint32_t n)
{
    if (field == nullptr || records == nullptr || n == 0)
        return kLinkFailed;
    return resolveEach(records, n, [field, rootName](AddressRecord& record, uint32_t length, uint32_t* depth) {
        return field->resolvePath(record.ids, depth, MMS::kMaxAddressDepth, rootName, record.path, length);
    });
}

int32_t ZephraMMSPluginAddressSet::buildItems(MMS::CollectionWrapper* accessor, const char* const* paths, uint32_t n)
{
    m_items.assign(n, nullptr);
    m_records.assign(n, AddressRecord {});
    for (uint32_t i = 0; i < n; ++i)
        m_records[i].path = paths[i];
    const int32_t result = resolveRecords(accessor, m_records.data(), n);
    m_preparedBy = accessor;
    m_prepared.assign(n, MMS::PreparedParameter());
    // Bits can only be added, so a rebuild starts from an empty summary.
    m_itemSummary = AddressSummary();
    for (uint32_t i = 0; i < n; ++i) {
        // With a null accessor no record resolved, so prepareParameter below is not reached.
        if (m_records[i].resolved == 0)
            continue;
        m_items[i] = &m_records[i];
        m_itemSummary.add(m_records[i].ids, m_records[i].depth);
        // A collection item stays unprepared.
        static_cast<void>(accessor->prepareParameter(m_records[i].ids, m_records[i].depth, &m_prepared[i]));
    }
    return result;
}

void ZephraMMSPluginAddressSet::addItemsToLookup(uint32_t g, uint32_t first, uint32_t last)
{
    // Groups come from setLookupGroups; a number beyond them is ignored.
    if (g >= m_lookups.size())
        return;
    // Both ends count, but last may lie past the items: 2 to 4 in a set of four enters 2 and 3.
    for (uint32_t i = first; i <= last && i < m_items.size(); ++i) {
        if (m_items[i] != nullptr)
            m_lookups[g].add(m_items[i]);
    }
}

} // namespace ZEPHRA
