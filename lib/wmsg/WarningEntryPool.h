#pragma once

#include <cstdint>
#include <memory>

namespace WMSG {

struct WarningEntry;

// The entries of the active warnings, one per table record, and a ring of
// the entries not in use.
class WarningEntryPool {
public:
    WarningEntryPool();
    ~WarningEntryPool();
    WarningEntryPool(const WarningEntryPool&) = delete;
    WarningEntryPool& operator=(const WarningEntryPool&) = delete;

    // Replaces the entries by `count` free ones; 0, or 0x80000000 for a
    // count of 0 or when memory runs out (the pool is then empty).
    int32_t allocate(uint32_t count);
    void free();
    bool isAllocated() const;

    // The next free entry, cleared; null when none is free.
    WarningEntry* take();
    // Gives an entry of this pool back to the ring; 0, or 0x80000000 for an
    // entry that is not this pool's or a ring that is already full.
    int32_t giveBack(WarningEntry* entry);

private:
    std::unique_ptr<WarningEntry[]> m_entries;
    std::unique_ptr<WarningEntry*[]> m_ring;
    uint32_t m_capacity = 0;
    uint32_t m_inUse = 0;
    uint32_t m_takeIndex = 0;
    uint32_t m_returnIndex = 0;
};

} // namespace WMSG
