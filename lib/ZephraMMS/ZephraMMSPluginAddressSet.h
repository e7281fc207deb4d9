#pragma once

#include "mms/BasedPlugin.h"
#include "mms/CollectionWrapper.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace MMS {
class CollectionWrapper;
class IField;
}

namespace ZEPHRA {

// One watched or written parameter: a path relative to the field's root, resolved once to node
// ids. An address matches a record by its node ids and depth; indexes take no part, so one
// record covers every channel and element.
using AddressRecord = MMS::LinkAddressEntry;

// Lookup key of a record: depth first, then the ids level by level.
struct AddressKey {
    uint32_t depth = 0;
    uint32_t ids[MMS::kMaxAddressDepth] = {};

    AddressKey() = default;
    AddressKey(const uint32_t* nodeIds, uint32_t nodeDepth);
    bool operator<(const AddressKey& other) const;
};

// The first depth node ids of a and b are the same. Asked by every node on every change, so it
// stays inline: the ids are few.
inline bool sameIds(const uint32_t* a, const uint32_t* b, uint32_t depth)
{
    for (uint32_t level = 0; level < depth; ++level) {
        if (a[level] != b[level])
            return false;
    }
    return true;
}

// True when the record resolved and names exactly that address.
inline bool recordMatches(const AddressRecord* record, const uint32_t* ids, uint32_t depth)
{
    return record != nullptr && record->resolved != 0 && ids != nullptr && record->depth == depth
        && sameIds(record->ids, ids, depth);
}

// A summary of a group of addresses: one of 256 bits for each address's depth and last two node
// ids. Most changes a node is asked about are none of its addresses, and most of those are turned
// away here without a search.
class AddressSummary {
public:
    void add(const uint32_t* ids, uint32_t depth)
    {
        const uint32_t bit = bitOf(ids, depth);
        m_words[bit / 64] |= uint64_t { 1 } << (bit % 64);
    }
    // False only when no address added has the depth and last two ids.
    bool mayHold(const uint32_t* ids, uint32_t depth) const
    {
        const uint32_t bit = bitOf(ids, depth);
        return (m_words[bit / 64] & (uint64_t { 1 } << (bit % 64))) != 0;
    }

private:
    static uint32_t bitOf(const uint32_t* ids, uint32_t depth)
    {
        if (depth == 0)
            return 0;
        const uint32_t parent = depth > 1 ? ids[depth - 2] : 0;
        const uint32_t mixed = (ids[depth - 1] * 0x9E3779B1u) ^ (parent * 0x85EBCA77u) ^ (depth * 0xC2B2AE3Du);
        return mixed >> 24;
    }

    uint64_t m_words[4] = {};
};

// Records by node ids, kept sorted for a binary search.
class AddressLookup {
public:
    // A record already entered under the same ids stays.
    void add(const AddressRecord* record);
    // The record entered under the address, or null.
    const AddressRecord* find(const uint32_t* ids, uint32_t depth) const
    {
        if (ids == nullptr || depth > MMS::kMaxAddressDepth || !m_summary.mayHold(ids, depth))
            return nullptr;
        return search(ids, depth);
    }

private:
    const AddressRecord* search(const uint32_t* ids, uint32_t depth) const;

    std::vector<std::pair<AddressKey, const AddressRecord*>> m_entries;
    AddressSummary m_summary;
};

// The base of the link nodes' address sets: items (record n of the set's path table is item n)
// and lookup groups by node ids. Each set resolves its own copy of its static path table, so
// sets of several nodes and fields never share a record.
class ZephraMMSPluginAddressSet {
public:
    explicit ZephraMMSPluginAddressSet(int32_t kind);
    virtual ~ZephraMMSPluginAddressSet();
    ZephraMMSPluginAddressSet(const ZephraMMSPluginAddressSet&) = delete;
    ZephraMMSPluginAddressSet& operator=(const ZephraMMSPluginAddressSet&) = delete;

    // Resolves the set through the field accessor; 0x80000000 when nothing resolved or the kind
    // does not fit the set.
    virtual int32_t build(MMS::CollectionWrapper* accessor) = 0;

    int32_t kind() const { return m_kind; }
    // The resolved record of item i, or null (absent or unresolved).
    const AddressRecord* item(uint32_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    uint32_t itemCount() const { return static_cast<uint32_t>(m_items.size()); }
    bool itemMatches(uint32_t i, const uint32_t* ids, uint32_t depth) const
    {
        return recordMatches(item(i), ids, depth);
    }
    // False only when the address is none of the items: a node that acts on its items alone
    // turns most changes away here, before asking item by item.
    bool mayBeItem(const uint32_t* ids, uint32_t depth) const
    {
        return ids != nullptr && depth <= MMS::kMaxAddressDepth && m_itemSummary.mayHold(ids, depth);
    }
    // The item number of the address, or -1.
    int32_t itemOf(const uint32_t* ids, uint32_t depth) const;
    // Reads item i at full indexes through the accessor (a parameter item through the accessor
    // that built the set is found without a search); 0x80000000 without item or accessor.
    int32_t readItem(KVariant* out, uint32_t i, const uint32_t* indexes, MMS::CollectionWrapper* accessor,
        MMS::MMS_PLUGIN_STRUCT* context) const;
    // Group g, or a shared empty group.
    const AddressLookup& lookupGroup(uint32_t g) const { return g < m_lookups.size() ? m_lookups[g] : kNoGroup; }
    bool inLookup(uint32_t g, const uint32_t* ids, uint32_t depth) const
    {
        return lookupGroup(g).find(ids, depth) != nullptr;
    }

    // Resolves records through a path text each (null: no record) as the plug-in's attach does;
    // 0x80000000 when the accessor is null, n is 0 or nothing resolved, else 0.
    static int32_t resolveRecords(MMS::CollectionWrapper* accessor, AddressRecord* records, uint32_t n);
    // The same against another field, by root name.
    static int32_t resolveRecordsInField(MMS::IField* field, const char* rootName, AddressRecord* records, uint32_t n);

protected:
    // Copies the path table (null entries stay absent), resolves it and makes the resolved
    // records the items; 0x80000000 when nothing resolved.
    int32_t buildItems(MMS::CollectionWrapper* accessor, const char* const* paths, uint32_t n);
    void setLookupGroups(uint32_t n) { m_lookups.assign(n, AddressLookup()); }
    // Enters the resolved items first..last (inclusive) in group g.
    void addItemsToLookup(uint32_t g, uint32_t first, uint32_t last);

private:
    static const AddressLookup kNoGroup;

    int32_t m_kind;
    std::vector<AddressRecord> m_records;
    std::vector<const AddressRecord*> m_items;
    AddressSummary m_itemSummary;
    MMS::CollectionWrapper* m_preparedBy = nullptr;
    std::vector<MMS::PreparedParameter> m_prepared; // by item
    std::vector<AddressLookup> m_lookups;
};

// A node's address sets (owned), found by the first node id of their item 0 (the channel
// collection a change lies in) or by their kind.
template <typename Set> class AddressSets {
public:
    // Makes the set of each kind in order (make(kind) may answer null), builds it and keeps the
    // sets that build and have item 0.
    template <typename Make>
    void build(MMS::CollectionWrapper* accessor, std::initializer_list<int32_t> kinds, Make make)
    {
        for (int32_t kind : kinds) {
            std::unique_ptr<Set> set = make(kind);
            if (!set || set->build(accessor) < 0 || set->item(0) == nullptr)
                continue;
            const uint32_t collection = set->item(0)->ids[0];
            auto at = std::lower_bound(m_byCollection.begin(), m_byCollection.end(), collection,
                [](const CollectionEntry& entry, uint32_t id) { return entry.first < id; });
            if (at != m_byCollection.end() && at->first == collection) {
                // A later kind on the same collection replaces the earlier one.
                dropKind(at->second->kind());
                at->second = std::move(set);
            } else {
                at = m_byCollection.emplace(at, collection, std::move(set));
            }
            dropKind(kind); // the last set built of a kind is the one found
            m_byKind.emplace_back(kind, at->second.get());
        }
    }
    // Asked on every change by every node: the few sets are scanned in place.
    const Set* byCollection(const uint32_t* ids, uint32_t depth) const
    {
        if (ids == nullptr || depth == 0)
            return nullptr;
        for (const CollectionEntry& entry : m_byCollection) {
            if (entry.first == ids[0])
                return entry.second.get();
        }
        return nullptr;
    }
    // Adds the collections' node ids to ids.
    void addCollections(std::vector<uint32_t>* ids) const
    {
        for (const CollectionEntry& entry : m_byCollection)
            ids->push_back(entry.first);
    }
    // Calls visit(set) for each set in the order of their collections' node ids.
    template <typename Visit> void forEach(Visit visit) const
    {
        for (const CollectionEntry& entry : m_byCollection)
            visit(*entry.second);
    }
    // Asked on changes as well: the few kinds are scanned in place.
    const Set* byKind(int32_t kind) const
    {
        for (const KindEntry& entry : m_byKind) {
            if (entry.first == kind)
                return entry.second;
        }
        return nullptr;
    }

private:
    using CollectionEntry = std::pair<uint32_t, std::unique_ptr<Set>>;
    using KindEntry = std::pair<int32_t, Set*>;

    void dropKind(int32_t kind)
    {
        m_byKind.erase(std::remove_if(m_byKind.begin(), m_byKind.end(),
                           [kind](const KindEntry& entry) { return entry.first == kind; }),
            m_byKind.end());
    }

    std::vector<CollectionEntry> m_byCollection; // sorted by collection id
    std::vector<KindEntry> m_byKind; // one entry per kind
};

} // namespace ZEPHRA
