/*
 * Hands messages from one thread to another by copying them through a circular array. put fills
 * the slot at the write index and take empties the one at the read index, both under the lock
 * passed to create, which has to run first. The two indexes are equal in a full ring as well as in
 * an empty one, so m_Count decides which it is.
 */
#include "TMS/ThreadMessageStream.h"

#include "TMS/AbstractMessage.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"
#include "klib/HeapBlock.h"

namespace TMS {

ThreadMessageStream::~ThreadMessageStream()
{
    // Runs without the lock, so no other thread may still be using the ring.
    freeSlots();
}

bool ThreadMessageStream::hasValidLock() const
{
    return m_Lock && m_Lock->isValid();
}

void ThreadMessageStream::freeSlots()
{
    KLIB::releaseArray(m_Slots);
    m_Slots = nullptr;
    m_Capacity = 0;
    m_Count = 0;
    m_WriteIndex = 0;
    m_ReadIndex = 0;
    m_State = NO_STORAGE;
}

int32_t ThreadMessageStream::create(TMSMutex* lock, uint32_t heapId, uint32_t capacity)
{
    if (!lock || !lock->isValid())
        return TMS_E_NOT_AVAILABLE;
    m_Lock = lock;
    TMSMutexLocker locker(m_Lock);
    // The old slots go before the capacity is checked, so a refused capacity also discards the
    // messages that were waiting.
    freeSlots();
    if (capacity == 0 || capacity > kMaxCapacity)
        return TMS_E_FAILED;
    m_Slots = KLIB::allocateArray<AbstractMessage>(heapId, kOwnerTag, capacity);
    if (!m_Slots)
        return TMS_E_FAILED;
    m_Capacity = capacity;
    m_State = ALLOCATED;
    return TMS_OK;
}

int32_t ThreadMessageStream::put(const AbstractMessage& message)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    if (m_State != ALLOCATED)
        return TMS_E_FAILED;
    if (m_Count == m_Capacity)
        return TMS_E_FULL;
    m_Slots[m_WriteIndex] = message;
    // With a capacity of 3 the index runs 0, 1, 2 and back to 0.
    m_WriteIndex = advance(m_WriteIndex);
    ++m_Count;
    return TMS_OK;
}

int32_t ThreadMessageStream::take(AbstractMessage& message)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    if (m_State != ALLOCATED)
        return TMS_E_FAILED;
    if (m_Count == 0)
        return TMS_E_EMPTY;
    message = m_Slots[m_ReadIndex];
    m_ReadIndex = advance(m_ReadIndex);
    --m_Count;
    // Judged after the decrement: with two messages waiting, the first take answers
    // TMS_MORE_WAITING and the second TMS_OK.
    return m_Count > 0 ? TMS_MORE_WAITING : TMS_OK;
}

int32_t ThreadMessageStream::clear()
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    m_Count = 0;
    m_WriteIndex = 0;
    m_ReadIndex = 0;
    return TMS_OK;
}

} // namespace TMS
