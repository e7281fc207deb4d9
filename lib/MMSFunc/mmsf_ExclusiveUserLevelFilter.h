#pragma once

#include "MMSFunc/mmsf_UserLevelFilter.h"

namespace MMSFUNC {

class RecursiveMutex;

// The process-wide user-level filter: every question runs under a borrowed recursive mutex, so
// it never sees the restrictions half rebuilt by a refresh on another thread. Without a mutex
// refresh answers 0x80000002 and every change is allowed.
class ExclusiveUserLevelFilter : public UserLevelFilter {
public:
    ExclusiveUserLevelFilter() = default;

    // 0x80000002 when a mutex is set already (the first one stays); otherwise keeps the mutex
    // (not owned) and answers UserLevelFilter::initialize, which runs without the lock.
    int32_t initialize(FieldCollection* collection, RecursiveMutex* mutex);

    int32_t refresh() override;
    bool isPathChangeAllowed(const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint32_t origin) override;
    bool isChangeAllowed(const MMSAddress& address, uint32_t origin) override;

private:
    // Set up with a mutex only; the form without one stays reachable through the interface.
    using UserLevelFilter::initialize;

    // The operation's answer under the mutex; whenUnguarded when there is no mutex or the lock
    // is refused (the lock's code for results).
    template <typename Result, typename Operation>
    Result locked(Result whenUnguarded, Operation operation);

    RecursiveMutex* m_mutex = nullptr;
};

} // namespace MMSFUNC
