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

AddressKey::AddressKey(const uint32_t* nodeIds, uint32_t nodeDepth)
    : depth(nodeDepth < MMS::kMaxAddressDepth ? nodeDepth : MMS::kMaxAddressDepth)
{
    if (nodeIds != nullptr)
        std::memcpy(ids, nodeIds, depth * sizeof(uint32_t));
}

bool AddressKey::operator<(const AddressKey& other) const
{
    if (depth != other.depth)
        return depth < other.depth;
    return std::lexicographical_compare(ids, ids + depth, other.ids, other.ids + depth);
}

bool recordMatches(const AddressRecord* record, const uint32_t* ids, uint32_t depth)
{
    if (record == nullptr || record->resolved == 0 || ids == nullptr || record->depth != depth)
        return false;
    return std::memcmp(record->ids, ids, depth * sizeof(uint32_t)) == 0;
}

ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet(int32_t kind)
    : m_kind(kind)
{
}

ZephraMMSPluginAddressSet::~ZephraMMSPluginAddressSet() = default;

const AddressRecord* ZephraMMSPluginAddressSet::item(uint32_t i) const
{
    return i < m_items.size() ? m_items[i] : nullptr;
}

bool ZephraMMSPluginAddressSet::itemMatches(uint32_t i, const uint32_t* ids, uint32_t depth) const
{
    return recordMatches(item(i), ids, depth);
}

int32_t ZephraMMSPluginAddressSet::itemOf(const uint32_t* ids, uint32_t depth) const
{
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        if (recordMatches(m_items[i], ids, depth))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const AddressLookup& ZephraMMSPluginAddressSet::lookupGroup(uint32_t g) const
{
    static const AddressLookup empty;
    return g < m_lookups.size() ? m_lookups[g] : empty;
}

bool ZephraMMSPluginAddressSet::inLookup(uint32_t g, const uint32_t* ids, uint32_t depth) const
{
    if (ids == nullptr || depth > MMS::kMaxAddressDepth)
        return false;
    const AddressLookup& group = lookupGroup(g);
    return group.find(AddressKey(ids, depth)) != group.end();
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
    for (uint32_t i = 0; i < n; ++i) {
        if (m_records[i].resolved != 0)
            m_items[i] = &m_records[i];
    }
    return result;
}

void ZephraMMSPluginAddressSet::addItemsToLookup(uint32_t g, uint32_t first, uint32_t last)
{
    if (g >= m_lookups.size())
        return;
    for (uint32_t i = first; i <= last && i < m_items.size(); ++i) {
        if (m_items[i] != nullptr)
            m_lookups[g].emplace(AddressKey(m_items[i]->ids, m_items[i]->depth), m_items[i]);
    }
}

} // namespace ZEPHRA
