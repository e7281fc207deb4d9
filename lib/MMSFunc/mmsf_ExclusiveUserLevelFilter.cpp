/*
 * Puts one mutex around the base filter: refresh and both questions hand a lambda to the same
 * template, which runs it while the locker is in scope. The mutex pointer is set once, by
 * initialize, and only read afterwards, so initialize has to finish before other threads use the
 * filter.
 */
#include "MMSFunc/mmsf_ExclusiveUserLevelFilter.h"

#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_RecursiveMutexLocker.h"

#include <type_traits>

namespace MMSFUNC {

int32_t ExclusiveUserLevelFilter::initialize(FieldCollection* collection, RecursiveMutex* mutex)
{
    if (m_mutex != nullptr)
        return kResultMissing;
    m_mutex = mutex;
    return UserLevelFilter::initialize(collection);
}

template <typename Result, typename Operation>
Result ExclusiveUserLevelFilter::locked(Result whenUnguarded, Operation operation)
{
    if (m_mutex == nullptr)
        return whenUnguarded;
    RecursiveMutexLocker locker(*m_mutex);
    if (locker.result() != kResultOk) {
        // Decided at compile time because a lock code must not reach a bool answer: any nonzero
        // code would convert to true.
        if constexpr (std::is_same_v<Result, int32_t>)
            return locker.result();
        else
            return whenUnguarded;
    }
    return operation();
}

int32_t ExclusiveUserLevelFilter::refresh()
{
    return locked(kResultMissing, [&] { return UserLevelFilter::refresh(); });
}

// Unguarded questions are allowed, as without a filter (the product defines no restrictions).
bool ExclusiveUserLevelFilter::isPathChangeAllowed(
    const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint32_t origin)
{
    return locked(true, [&] { return UserLevelFilter::isPathChangeAllowed(rootName, ids, indexes, depth, origin); });
}

bool ExclusiveUserLevelFilter::isChangeAllowed(const MMSAddress& address, uint32_t origin)
{
    return locked(true, [&] { return UserLevelFilter::isChangeAllowed(address, origin); });
}

} // namespace MMSFUNC
