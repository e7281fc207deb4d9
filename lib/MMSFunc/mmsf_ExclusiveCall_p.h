#pragma once

#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "MMSFunc/mmsf_RecursiveMutexLocker.h"
#include "MMSFunc/mmsf_Result.h"

#include <cstdint>

namespace MMSFUNC {

// The exclusive lists' calls. Results are made (texts and handles copied) before the mutex goes.
template <typename Result, typename Operation>
Result callExclusively(RecursiveMutex* mutex, Result withoutMutex, Operation operation)
{
    if (mutex == nullptr)
        return withoutMutex;
    RecursiveMutexLocker locker(*mutex);
    if (locker.result() != kResultOk)
        return withoutMutex;
    return operation();
}

// Opening an item keeps the mutex when it succeeds, so that the caller holds the bank until it
// closes the item.
template <typename Operation> int32_t openExclusively(RecursiveMutex* mutex, Operation open)
{
    if (mutex == nullptr)
        return kResultMissing;
    const int32_t locked = mutex->lock();
    if (locked != kResultOk)
        return locked;
    const int32_t result = open();
    if (result != kResultOk)
        mutex->unlock();
    return result;
}

// Closing releases the mutex held since the opening.
template <typename Operation> int32_t closeExclusively(RecursiveMutex* mutex, Operation close)
{
    if (mutex == nullptr)
        return kResultMissing;
    const int32_t result = close();
    mutex->unlock();
    return result;
}

} // namespace MMSFUNC
