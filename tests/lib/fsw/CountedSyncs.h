#pragma once

#include <cstdint>
#include <functional>

#include "fsw/SyncGate.h"
#include "fsw/fsw_api.h"

// Counts the file layer's syncs while it lives; from the sync numbered
// failFrom (1 is the first) on, each is refused with failure instead.
class CountedSyncs {
public:
    explicit CountedSyncs(int failFrom = 0, int32_t failure = FSW_E_DISK_FULL)
        : m_failFrom(failFrom)
        , m_failure(failure)
    {
        FSW::setSyncGate(&CountedSyncs::check, this);
    }
    ~CountedSyncs() { FSW::setSyncGate(nullptr, nullptr); }
    CountedSyncs(const CountedSyncs&) = delete;
    CountedSyncs& operator=(const CountedSyncs&) = delete;

    int count() const { return m_count; }

    // Called at every sync, before it is made or refused: what is on the disk then.
    std::function<void()> onSync;

private:
    static int32_t check(void* context)
    {
        auto* self = static_cast<CountedSyncs*>(context);
        ++self->m_count;
        if (self->onSync)
            self->onSync();
        return self->m_failFrom > 0 && self->m_count >= self->m_failFrom ? self->m_failure : FSW_OK;
    }

    int m_failFrom;
    int32_t m_failure;
    int m_count = 0;
};
