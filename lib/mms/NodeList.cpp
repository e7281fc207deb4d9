/*
 * Keeps a growable table of child links in model memory. Table and children are stored as
 * distances from the list object itself, so all of them must move together.
 */
#include "mms/NodeList.h"

#include <cstring>
#include <type_traits>

#include "mms/MmsResult.h"
#include "mms/OffsetLink.h"
#include "mms/SharedMemWrapper.h"

namespace MMS {

static_assert(std::is_trivially_copyable_v<NodeList>, "node lists live in node arenas");

namespace {
// Keeps the byte size in append() within 32 bits: with 8-byte entries the limit is 536870910,
// which makes 4294967280 bytes.
constexpr uint32_t kMaxEntries = 0xFFFFFFFFu / sizeof(intptr_t) - 1;
} // namespace

// Forgets the table without freeing it. The members have no initial values, so a new list needs
// this first.
void NodeList::clear()
{
    m_count = 0;
    m_table = 0;
}

int32_t NodeList::append(const SharedMemWrapper* memory, void* node)
{
    if (memory == nullptr)
        return kResultInternal;
    if (node == nullptr)
        return kResultBadArgument;
    if (m_count >= kMaxEntries)
        return kResultNoMemory;
    auto* grown = static_cast<intptr_t*>(memory->allocate((m_count + 1) * static_cast<uint32_t>(sizeof(intptr_t))));
    if (grown == nullptr)
        return kResultNoMemory;
    // Entries are measured from the list, not from the table, so a plain byte copy stays valid in
    // the new table.
    intptr_t* old = table();
    if (old != nullptr)
        std::memcpy(grown, old, m_count * sizeof(intptr_t));
    grown[m_count] = offsetFrom(this, node);
    memory->free(old);
    m_table = offsetFrom(this, grown);
    ++m_count;
    return kResultOk;
}

int32_t NodeList::release(const SharedMemWrapper* memory)
{
    if (memory == nullptr)
        return kResultOk;
    memory->free(table());
    clear();
    return kResultOk;
}

} // namespace MMS
