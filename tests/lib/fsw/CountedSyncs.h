#pragma once

#include <cstdint>
#include <functional>

#include "fsw/SyncGate.h"
#include "fsw/fsw_api.h"

// Counts the file layer's syncs (or renames) while it lives; from the one numbered failFrom (1 is
// the first) on, each is refused with failure instead.
template <void (*SetGate)(FSW::SyncGate, void*)> class CountedGate {
public:
    explicit CountedGate(int failFrom = 0, int32_t failure = FSW_E_DISK_FULL)
        : m_failFrom(failFrom)
        , m_failure(failure)
    {
        SetGate(&CountedGate::check, this);
    }
    ~CountedGate() { SetGate(nullptr, nullptr); }
    CountedGate(const CountedGate&) = delete;
    CountedGate& operator=(const CountedGate&) = delete;

    int count() const { return m_count; }

    // Called at every sync or rename, before it is made or refused: what is on the disk then.
    std::function<void()> onSync;

private:
    static int32_t check(void* context)
    {
        auto* self = static_cast<CountedGate*>(context);
        ++self->m_count;
        if (self->onSync)
            self->onSync();
        return self->m_failFrom > 0 && self->m_count >= self->m_failFrom ? self->m_failure : FSW_OK;
    }

    int m_failFrom;
    int32_t m_failure;
    int m_count = 0;
};

using CountedSyncs = CountedGate<&FSW::setSyncGate>;
using CountedRenames = CountedGate<&FSW::setRenameGate>;
