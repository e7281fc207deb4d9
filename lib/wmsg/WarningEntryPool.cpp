/*
 * Hands out entries from a fixed array through a ring of pointers to the free ones. Taking and
 * returning advance separate indices that wrap at the capacity; they are equal both when all
 * entries are free and when none is, so the in-use count tells the two apart. There is no locking
 * here, so callers must serialise their calls.
 */
#include "wmsg/WarningEntryPool.h"

#include "wmsg/WarningEntry.h"

#include <new>
#include <utility>

namespace WMSG {

// Defined here because destroying the entry array needs the complete WarningEntry type, which the
// header only declares.
WarningEntryPool::WarningEntryPool() = default;
WarningEntryPool::~WarningEntryPool() = default;

int32_t WarningEntryPool::allocate(uint32_t count)
{
    free();
    if (count == 0)
        return kWarningFailed;
    std::unique_ptr<WarningEntry[]> entries(new (std::nothrow) WarningEntry[count]);
    std::unique_ptr<WarningEntry*[]> ring(new (std::nothrow) WarningEntry*[count]);
    if (!entries || !ring)
        return kWarningFailed;
    for (uint32_t i = 0; i < count; ++i)
        ring[i] = &entries[i];
    m_entries = std::move(entries);
    m_ring = std::move(ring);
    m_capacity = count;
    return 0;
}

void WarningEntryPool::free()
{
    m_entries.reset();
    m_ring.reset();
    m_capacity = 0;
    m_inUse = 0;
    m_takeIndex = 0;
    m_returnIndex = 0;
}

bool WarningEntryPool::isAllocated() const
{
    return m_capacity != 0;
}

WarningEntry* WarningEntryPool::take()
{
    if (m_inUse >= m_capacity)
        return nullptr;
    WarningEntry* entry = m_ring[m_takeIndex];
    m_takeIndex = (m_takeIndex + 1) % m_capacity;
    ++m_inUse;
    *entry = WarningEntry();
    return entry;
}

int32_t WarningEntryPool::giveBack(WarningEntry* entry)
{
    const bool ours
        = entry != nullptr && m_capacity != 0 && entry >= &m_entries[0] && entry < &m_entries[0] + m_capacity;
    if (!ours || m_inUse == 0)
        return kWarningFailed;
    // Entries may return in any order. With capacity 2 and A, B taken, returning B first puts it
    // in slot 0, and the next take yields B.
    m_ring[m_returnIndex] = entry;
    m_returnIndex = (m_returnIndex + 1) % m_capacity;
    --m_inUse;
    return 0;
}

} // namespace WMSG
