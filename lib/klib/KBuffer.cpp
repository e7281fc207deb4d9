/*
 * Takes a zeroed block from the process heap on construction and returns it through release().
 * Moving empties the source's pointer and size, so one object at a time owns the block.
 */
#include "klib/KBuffer.h"

#include "klib/HeapTable.h"
#include "klib/IHeapManager.h"
#include "klib/Report.h"

#include <cstring>
#include <utility>

namespace KLIB {

KBuffer::KBuffer(size_t size, const char* tag)
{
    IHeapManager* heap = heapManagerById(kProcessHeapId);
    if (heap == nullptr || size == 0)
        return;
    // m_size is still 0 here, so a failed allocation leaves an empty buffer.
    m_data = static_cast<uint8_t*>(heap->allocate(size, heapFlagsById(kProcessHeapId), tag));
    if (m_data == nullptr)
        return;
    std::memset(m_data, 0, size);
    m_size = size;
}

KBuffer::KBuffer(KBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

KBuffer& KBuffer::operator=(KBuffer&& other) noexcept
{
    if (this != &other) {
        // Overwriting m_data first would lose the only pointer to the old block.
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

KBuffer::~KBuffer()
{
    release();
}

void KBuffer::release()
{
    if (m_data == nullptr)
        return;
    IHeapManager* heap = heapManagerById(kProcessHeapId);
    if (heap == nullptr || heap->free(m_data, heapFlagsById(kProcessHeapId)) != 0)
        K_DBGBRK();
    m_data = nullptr;
    m_size = 0;
}

} // namespace KLIB
