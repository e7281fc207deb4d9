#pragma once

#include "FileCache/fcache_FileTimeStamp.h"
#include "klib/KVariant.h"

#include <cstdint>

namespace ZEPHRA {

class ItemCacheListBase;

// Date and time of a row as the lists print and compare it; 2000-01-01 00:00:00 at first.
using ItemTimeStamp = FILECACHE::FileTimeStamp;

// One entry behind a long list (scenes, library items, recorder files, log records): its key,
// its time stamp, the list holding it and whether it is selected there. Rows are copied by
// value; the console table reads key and selection.
class ItemCache {
public:
    virtual ~ItemCache() = default;

    virtual KVariant getKey() const { return m_key; }
    // Whether the row is bound to an entry of its data source.
    virtual bool hasHandle() const { return false; }
    virtual bool isValid() const { return getKey().isValid(); }

    bool isSelected() const { return m_selected != 0; }
    void setSelected(bool selected) { m_selected = selected ? 1 : 0; }

    // Null for placeholder rows and for the shared empty rows.
    const ItemCacheListBase* owner() const { return m_owner; }
    void setOwner(const ItemCacheListBase* owner) { m_owner = owner; }

    const KVariant& key() const { return m_key; }
    void setKey(const KVariant& key) { m_key = key; }

    const ItemTimeStamp& timeStamp() const { return m_timeStamp; }
    void setTimeStamp(const ItemTimeStamp& stamp) { m_timeStamp = stamp; }

private:
    const ItemCacheListBase* m_owner = nullptr;
    uint8_t m_selected = 0;
    KVariant m_key;
    ItemTimeStamp m_timeStamp;
};

} // namespace ZEPHRA
