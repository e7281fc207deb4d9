#pragma once

#include <cstdint>

#include "mms/OffsetLink.h"

namespace MMS {

class SharedMemWrapper;

// The children of one kind of a collection node: a count and an entry table, both linked by
// offsets from the list itself, so that a node arena works at any address. Offsets are
// pointer-wide: a table and its nodes may lie further apart than 2 GiB.
class NodeList
{
public:
    // Empty: count 0, no table.
    void clear();
    uint32_t count() const { return m_count; }
    // Grows the table by one entry through the model memory (a new table, the old entries
    // copied, the old table freed). 0x80000001 without memory, 0x80000002 without node,
    // 0x80000003 when no table can be had (the list stays as it was).
    int32_t append(const SharedMemWrapper* memory, void* node);
    // The child at index; null beyond the count or without table. Inline: every write looks its
    // path up through it.
    void* at(uint32_t index) const
    {
        const intptr_t* entries = table();
        if (entries == nullptr || index >= m_count)
            return nullptr;
        return linkedAt<void>(this, entries[index]);
    }
    // Frees the table and empties the list; without memory nothing happens.
    int32_t release(const SharedMemWrapper* memory);

private:
    intptr_t* table() const { return m_table == 0 ? nullptr : linkedAt<intptr_t>(this, m_table); }

    uint32_t m_count;
    intptr_t m_table;  // offset of the entry table from this list, 0 while empty
};

} // namespace MMS
