#include "fsw/SyncGate.h"

#include <atomic>

#include "fsw/fsw_api.h"

namespace FSW {

namespace {

    struct Gate {
        SyncGate check;
        void* context;
    };

    std::atomic<const Gate*> g_gate { nullptr };
    Gate g_slot { nullptr, nullptr };

} // namespace

void setSyncGate(SyncGate gate, void* context)
{
    g_gate.store(nullptr);
    g_slot = Gate { gate, context };
    if (gate != nullptr)
        g_gate.store(&g_slot);
}

int32_t passSyncGate()
{
    const Gate* gate = g_gate.load();
    return gate == nullptr ? FSW_OK : gate->check(gate->context);
}

} // namespace FSW
