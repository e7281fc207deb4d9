/*
 * Holds two independent hooks, one for syncs and one for renames, that can veto an operation. Each
 * slot keeps one gate, so setting another replaces it.
 */
#include "fsw/SyncGate.h"

#include <atomic>

#include "fsw/fsw_api.h"

namespace FSW {

namespace {

    struct Gate {
        SyncGate check;
        void* context;
    };

    struct GateSlot {
        std::atomic<const Gate*> gate { nullptr };
        Gate slot { nullptr, nullptr };

        void set(SyncGate check, void* context)
        {
            // Unpublished before slot is rewritten and published after, so a pass starting in
            // between finds no gate and answers FSW_OK.
            gate.store(nullptr);
            slot = Gate { check, context };
            if (check != nullptr)
                gate.store(&slot);
        }
        int32_t pass() const
        {
            const Gate* current = gate.load();
            // The context is handed back as given, so it must stay valid while the gate is set.
            return current == nullptr ? FSW_OK : current->check(current->context);
        }
    };

    GateSlot g_syncs;
    GateSlot g_renames;

} // namespace

void setSyncGate(SyncGate gate, void* context)
{
    g_syncs.set(gate, context);
}

int32_t passSyncGate()
{
    return g_syncs.pass();
}

void setRenameGate(SyncGate gate, void* context)
{
    g_renames.set(gate, context);
}

int32_t passRenameGate()
{
    return g_renames.pass();
}

} // namespace FSW
