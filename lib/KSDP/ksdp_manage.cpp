// The discovery service's calls and its task "KSDPSVC".
#include "KSDP/ksdp.h"

#include "KSDP/KsdpManager.h"
#include "KSDP/ksdp_support.h"
#include "klib/Report.h"
#include "os/os.h"

#include <atomic>
#include <mutex>
#include <new>

using KSDP::KsdpManager;

namespace {

constexpr uint16_t kTaskPriority = 10;
constexpr uint32_t kTaskStack = 4096;
// Serves both as the longest wait for events and as the interval after which a busy task adds a
// tick.
constexpr uint32_t kTickMs = 100;
constexpr uint32_t kAttachPatienceMs = 5000;

std::mutex g_lifecycle; // ksdpInit and ksdpRelease
// Read and changed only with g_lifecycle held.
int32_t g_references = 0;
// Atomic because the calls and the task load it before they take the main lock.
std::atomic<KsdpManager*> g_manager { nullptr };
uint16_t g_mainLock = 0;
uint16_t g_vsockLock = 0;
uint16_t g_task = 0;
bool g_taskStarted = false;

// Runs the operation on the manager with "KSDPMAIN" held and passes on its result. KSDP_E_STATE
// comes back without running it when there is no manager or the lock was not obtained.
template <typename Operation>
int32_t underMainLock(Operation operation)
{
    KsdpManager* manager = g_manager.load();
    if (manager == nullptr)
        return KSDP_E_STATE;
    KSDP::SemaphoreHold hold(g_mainLock);
    if (!hold.held())
        return KSDP_E_STATE;
    return operation(*manager);
}

void serviceTask(void*)
{
    uint16_t self = 0;
    if (osGetTaskId(&self) != OS_OK)
        return;
    // waitForAttachment() polls the manager's state under the same lock until it has left
    // ListsBuilt.
    underMainLock([self](KsdpManager& manager) {
        manager.attach(self);
        return KSDP_OK;
    });
    uint32_t lastTick = osGetMilliseconds();
    for (;;) {
        uint32_t bits = 0;
        const int32_t waited = osWaitTaskEvent(&bits, KSDP::kAllBits, kTickMs);
        if (waited == OS_E_STOP_REQUESTED)
            return;
        // A wait that ends without events, such as a timeout, counts as a tick.
        if (waited != OS_OK)
            bits = KSDP::kBitTick;
        // Steady socket traffic must not starve the timers.
        const uint32_t now = osGetMilliseconds();
        // If events arrive every 10 ms the wait never times out, so the tick is added here once
        // 100 ms have passed since the last one.
        if (elapsedTime(now, lastTick) >= kTickMs)
            bits |= KSDP::kBitTick;
        if ((bits & KSDP::kBitTick) != 0)
            lastTick = now;
        uint32_t left = 0;
        underMainLock([bits, &left](KsdpManager& manager) {
            left = manager.runPass(bits);
            return KSDP_OK;
        });
        // Leftover work is posted back to this task as event bits instead of being looped over
        // inside the pass. The main lock is free in between, so other callers can get in, and the
        // next wait finds the bits set.
        if (left != 0) {
            osSleep(0);
            osWakeTask(self, left);
        }
    }
}

int32_t createLock(uint16_t* id, const char* name)
{
    const OSSemaphoreDescriptor descriptor { 0, 0, 1, name };
    return osCreateSemaphore(id, &descriptor);
}

// Also serves a set-up that failed halfway: id 0 means the lock was never made. Zeroing the ids
// lets a later ksdpInit start afresh.
void deleteLocks()
{
    if (g_mainLock != 0 && osDeleteSemaphore(g_mainLock) != OS_OK)
        K_DBGBRK();
    if (g_vsockLock != 0 && osDeleteSemaphore(g_vsockLock) != OS_OK)
        K_DBGBRK();
    g_mainLock = 0;
    g_vsockLock = 0;
}

void stopTask()
{
    if (g_task == 0)
        return;
    // A task that was created but failed to start is only deleted, not terminated.
    if (g_taskStarted && osTerminateTask(g_task) != OS_OK)
        K_DBGBRK();
    if (osDeleteTask(g_task) != OS_OK)
        K_DBGBRK();
    g_task = 0;
    g_taskStarted = false;
}

// Tears down what set-up made, in reverse order.
void tearDown()
{
    // The task goes first, so no pass runs while the sockets are closed and the manager is
    // deleted. The locks go last because the steps between still take them.
    stopTask();
    KsdpManager* manager = g_manager.load();
    if (manager != nullptr) {
        {
            KSDP::SemaphoreHold hold(g_mainLock);
            manager->closeAll();
        }
        {
            KSDP::SemaphoreHold hold(g_vsockLock);
            if (hold.held())
                KSDP::setActiveManager(nullptr);
        }
        g_manager.store(nullptr);
        delete manager;
    }
    deleteLocks();
}

// Polls until the task has attached, giving up after 5000 ms. The sleep is outside the main lock,
// which the task itself needs in order to attach.
bool waitForAttachment()
{
    const uint32_t start = elapsedMilliseconds();
    for (;;) {
        bool attached = false;
        underMainLock([&attached](KsdpManager& manager) {
            attached = manager.state() != KSDP::ManagerState::ListsBuilt;
            return KSDP_OK;
        });
        if (attached)
            return true;
        if (elapsedTime(elapsedMilliseconds(), start) >= kAttachPatienceMs)
            return false;
        osSleep(1);
    }
}

// The locks and the manager must exist before the task starts, since its first action goes through
// underMainLock(). A failure returns at once and leaves the partial state for ksdpInit to tear
// down.
int32_t setUp()
{
    if (createLock(&g_mainLock, "KSDPMAIN") != OS_OK || createLock(&g_vsockLock, "KSDPVSOCK") != OS_OK)
        return KSDP_E_TASK;
    KsdpManager* manager = new (std::nothrow) KsdpManager(g_vsockLock);
    if (manager == nullptr)
        return KSDP_E_TASK;
    g_manager.store(manager);
    KSDP::setActiveManager(manager);
    const OSTaskDescriptor task { 0, 0, &serviceTask, kTaskPriority, 0, kTaskStack, 0, "KSDPSVC" };
    if (osCreateTask(&g_task, &task) != OS_OK) {
        g_task = 0;
        return KSDP_E_TASK;
    }
    if (osStartTask(g_task, nullptr) != OS_OK)
        return KSDP_E_TASK;
    g_taskStarted = true;
    if (!waitForAttachment())
        return KSDP_E_TASK;
    return KSDP_OK;
}

} // namespace

// A repeated call answers KSDP_E_EXISTS yet still counts as a reference, so it needs its own
// ksdpRelease. Two calls return KSDP_OK and KSDP_E_EXISTS; the two releases then return
// KSDP_REFERENCES_REMAIN and KSDP_OK, and only the second tears down.
int32_t ksdpInit()
{
    std::lock_guard<std::mutex> hold(g_lifecycle);
    if (g_references > 0) {
        ++g_references;
        return KSDP_E_EXISTS;
    }
    const int32_t result = setUp();
    if (result != KSDP_OK) {
        tearDown();
        return result;
    }
    g_references = 1;
    return KSDP_OK;
}

int32_t ksdpRelease()
{
    std::lock_guard<std::mutex> hold(g_lifecycle);
    if (g_references == 0)
        return KSDP_E_EXISTS;
    if (--g_references > 0)
        return KSDP_REFERENCES_REMAIN;
    tearDown();
    return KSDP_OK;
}

int32_t ksdpSetCallback(KsdpCallback callback)
{
    uint16_t task = 0;
    osGetTaskId(&task); // without a slot of its own the caller shares id 0
    return underMainLock([task, callback](KsdpManager& manager) { return manager.addObserver(task, callback); });
}

int32_t ksdpAddNetwork(int32_t* id, const KsdpNetworkDescriptor* descriptor)
{
    // Set before the other checks, so the caller finds -1 even when the descriptor is null or the
    // service is not set up.
    if (id != nullptr)
        *id = -1;
    if (id == nullptr || descriptor == nullptr)
        return KSDP_E_ARGUMENT;
    return underMainLock([id, descriptor](KsdpManager& manager) { return manager.addNetwork(id, *descriptor); });
}

int32_t ksdpRemoveNetwork(int32_t id)
{
    return underMainLock([id](KsdpManager& manager) { return manager.removeNetwork(id); });
}

int32_t ksdpGetServiceCount(uint16_t* count)
{
    if (count == nullptr)
        return KSDP_E_ARGUMENT;
    *count = 0;
    return underMainLock([count](KsdpManager& manager) { return manager.serviceCount(count); });
}

int32_t ksdpGetService(uint32_t index, KsdpServiceRecord* record)
{
    if (record == nullptr)
        return KSDP_E_ARGUMENT;
    return underMainLock([index, record](KsdpManager& manager) { return manager.service(index, record); });
}
