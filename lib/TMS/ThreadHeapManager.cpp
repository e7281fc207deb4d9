/*
 * Puts a byte budget on a jemalloc arena. allocate works out the rounded block size, reserves that
 * much in m_Used and only then takes the block; free gives the same amount back. Only m_Used is
 * atomic, so prepare and release must not overlap with calls that allocate or free.
 */
#include "TMS/ThreadHeapManager.h"

#include "TMS/TMSResult.h"
#include "klib/Format.h"

#include <jemalloc/jemalloc.h>

namespace TMS {

ThreadHeapManager::~ThreadHeapManager()
{
    release();
}

int ThreadHeapManager::allocationFlags() const
{
    // No thread cache: a block goes straight back to this arena, so that the arena can be
    // destroyed whole and no other heap ever holds one of its blocks.
    return MALLOCX_ARENA(m_Arena) | MALLOCX_TCACHE_NONE;
}

int32_t ThreadHeapManager::prepare(const char* name, uint32_t sizeBytes)
{
    if (!name || sizeBytes == 0)
        return TMS_E_BAD_ARGUMENT;
    // Bad arguments have returned by now and leave the previous heap alone; from here on it is
    // gone, even if no new arena can be made.
    release();
    unsigned arena = 0;
    size_t arenaSize = sizeof arena;
    if (mallctl("arenas.create", &arena, &arenaSize, nullptr, 0) != 0)
        return TMS_E_FAILED;
    m_Name = name;
    m_Arena = arena;
    m_Capacity = sizeBytes;
    m_Used.store(0);
    m_Prepared = true;
    return TMS_OK;
}

int32_t ThreadHeapManager::release()
{
    if (!m_Prepared)
        return TMS_OK;
    char command[48];
    if (formatText(command, sizeof command, nullptr, "arena.%u.destroy", m_Arena) == 0)
        mallctl(command, nullptr, nullptr, nullptr, 0);
    m_Prepared = false;
    m_Name.clear();
    m_Capacity = 0;
    m_Used.store(0);
    return TMS_OK;
}

const char* ThreadHeapManager::getName() const
{
    return m_Name.c_str();
}

int32_t ThreadHeapManager::getSize() const
{
    return m_Prepared ? static_cast<int32_t>(m_Capacity) : -1;
}

bool ThreadHeapManager::reserve(size_t bytes)
{
    size_t used = m_Used.load();
    do {
        // Subtracting avoids the overflow that used + bytes could have. With a capacity of 4096
        // and 4000 used, 96 remain and a request for 112 is refused. A failed exchange reloads
        // used, so the test runs again on the new total.
        if (bytes > m_Capacity - used)
            return false;
    } while (!m_Used.compare_exchange_weak(used, used + bytes));
    return true;
}

void* ThreadHeapManager::allocate(size_t size, uint8_t traceFlag, const char* owner)
{
    if (!m_Prepared || size == 0)
        return nullptr;
    const int flags = allocationFlags();
    const size_t rounded = nallocx(size, flags);
    if (rounded == 0 || !reserve(rounded))
        return nullptr;
    void* block = mallocx(size, flags);
    // The reservation came first, so it is handed back when no block was obtained.
    if (!block)
        m_Used.fetch_sub(rounded);
    return block;
}

int32_t ThreadHeapManager::free(void* block, uint8_t traceFlag)
{
    if (!block || !m_Prepared)
        return TMS_E_FAILED;
    const int flags = allocationFlags();
    // The size has to be read while the block still exists; it is the rounded size that allocate
    // charged.
    const size_t rounded = sallocx(block, flags);
    dallocx(block, flags);
    m_Used.fetch_sub(rounded);
    return TMS_OK;
}

} // namespace TMS
