/*
 * Carries out the layer's public calls on one process-wide set of tables. Most calls check their
 * arguments, then go through withTables, which takes the lock, refuses while the layer is not
 * initialised and runs the operation on its registry. Semaphore signal and wait skip that lock and
 * rely on the slot's own mutex; osGetTaskId skips it too and looks up the calling thread.
 * osInitialize has to come first, and again after osFinalize.
 */
#include "os/os.h"

#include "os/EventFlagRegistry.h"
#include "os/ForeignThreadSlots.h"
#include "os/SemaphoreRegistry.h"
#include "os/TaskRegistry.h"
#include "os/TaskWakeHold.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

using Lock = std::unique_lock<std::recursive_mutex>;

// The layer's tables behind its one process-wide lock.
struct OsLayer {
    // Recursive, so a stop notifier, which terminate runs with the lock held, can call back into
    // the layer on the same thread.
    std::recursive_mutex lock;
    // Written under the lock; osGetTaskId and the semaphores' signal and wait read it without.
    std::atomic<bool> initialised { false };
    EventFlagRegistry eventFlags;
    SemaphoreRegistry semaphores;
    // Keeps a reference to the lock, because task threads take it themselves when they start and
    // end.
    TaskRegistry tasks { lock };
    ForeignThreadSlots foreignThreads; // kept for the life of the process
};

OsLayer& layer()
{
    // Never destroyed: a detached task thread may still end after exit().
    static OsLayer* const instance = new OsLayer;
    return *instance;
}

// Runs an operation on the tables under the lock, once the layer is usable.
template <typename Operation> int32_t withTables(Operation operation)
{
    OsLayer& os = layer();
    // A unique_lock, so an operation that has to wait can let go of it and take it back before it
    // returns.
    Lock hold(os.lock);
    if (!os.initialised)
        return OS_E_WRONG_STATE;
    return operation(os, hold);
}

} // namespace

int32_t osInitialize()
{
    OsLayer& os = layer();
    std::lock_guard<std::recursive_mutex> hold(os.lock);
    if (os.initialised)
        return OS_E_WRONG_STATE;
    // The tables are emptied before the flag is set, so callers that read the flag without the
    // lock find them ready.
    os.eventFlags.clear();
    os.semaphores.clear();
    os.tasks.clear();
    os.initialised = true;
    return OS_OK;
}

int32_t osFinalize()
{
    return withTables([](OsLayer& os, Lock& hold) {
        // The flag stays set while removeAll waits outside the lock, so tasks can still call the
        // layer to collect their stop request and finish. A failure here does not keep the layer
        // open; it is only reported.
        const int32_t result = os.tasks.removeAll(hold);
        os.initialised = false;
        os.semaphores.clear();
        os.eventFlags.clear();
        os.tasks.clear();
        return result;
    });
}

// ---- Event flags ----------------------------------------------------------

int32_t osCreateEventFlag(uint16_t* id, const OSEventFlagDescriptor* descriptor)
{
    // Cleared before the checks, so a rejected call leaves 0, which is no valid id.
    if (id)
        *id = 0;
    if (!id || !descriptor)
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.eventFlags.create(id, *descriptor); });
}

int32_t osDeleteEventFlag(uint16_t id)
{
    if (!EventFlagRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.eventFlags.remove(id); });
}

int32_t osSetEventFlag(uint16_t id, uint32_t bits)
{
    if (!EventFlagRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.eventFlags.set(id, bits); });
}

int32_t osPollEventFlag(uint32_t* pattern, uint16_t id, uint32_t wantedBits, uint32_t mode)
{
    if (pattern)
        *pattern = 0;
    if (!pattern || !EventFlagRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.eventFlags.poll(pattern, id, wantedBits, mode); });
}

// ---- Semaphores -----------------------------------------------------------

int32_t osCreateSemaphore(uint16_t* id, const OSSemaphoreDescriptor* descriptor)
{
    if (id)
        *id = 0;
    // A count of 0 is allowed: the first wait then blocks until a signal arrives.
    if (!id || !descriptor || descriptor->initialCount < 0)
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.semaphores.create(id, *descriptor); });
}

int32_t osDeleteSemaphore(uint16_t id)
{
    if (!SemaphoreRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.semaphores.remove(id); });
}

int32_t osSignalSemaphore(uint16_t id)
{
    if (!SemaphoreRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    OsLayer& os = layer();
    // A semaphore deleted after this check is still caught, since release looks at created_ again
    // under the slot's mutex.
    if (!os.initialised)
        return OS_E_WRONG_STATE;
    return os.semaphores.signal(id);
}

int32_t osWaitSemaphore(uint16_t id)
{
    if (!SemaphoreRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    // The wait has no time-out, so holding the layer's lock across it would let one blocked thread
    // stall the calls that need the tables.
    OsLayer& os = layer();
    if (!os.initialised)
        return OS_E_WRONG_STATE;
    return os.semaphores.wait(id);
}

// ---- Tasks ----------------------------------------------------------------

int32_t osCreateTask(uint16_t* id, const OSTaskDescriptor* descriptor)
{
    if (id)
        *id = 0;
    // The new thread calls entry without testing it, so a null one has to be turned away here.
    if (!id || !descriptor || !descriptor->entry)
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.tasks.create(id, *descriptor); });
}

int32_t osStartTask(uint16_t id, void* argument)
{
    if (!TaskRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.tasks.start(id, argument); });
}

int32_t osTerminateTask(uint16_t id)
{
    if (!TaskRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    // Returns only once the task's thread has ended, however long that takes; the lock is free
    // meanwhile.
    return withTables([&](OsLayer& os, Lock& hold) { return os.tasks.terminate(id, hold); });
}

int32_t osDeleteTask(uint16_t id)
{
    if (!TaskRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    // Waits up to 5000 ms for a running task. A thread still alive after that is detached, and its
    // slot stays reserved until it ends.
    return withTables([&](OsLayer& os, Lock& hold) { return os.tasks.remove(id, hold); });
}

int32_t osExitTask()
{
    // Does not return to a task thread, which ends inside the operation; other threads get
    // OS_E_BAD_ARGUMENT.
    return withTables([](OsLayer& os, Lock& hold) { return os.tasks.exitCallingTask(hold); });
}

int32_t osSetTaskStopNotifier(uint16_t id, OSStopNotifier notifier, void* argument)
{
    if (!TaskRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    return withTables([&](OsLayer& os, Lock&) { return os.tasks.setStopNotifier(id, notifier, argument); });
}

int32_t osWakeTask(uint16_t id, uint32_t bits)
{
    if (!TaskRegistry::isValidId(id))
        return OS_E_BAD_ARGUMENT;
    OsEvent* wakeUp = nullptr;
    const int32_t result = withTables([&](OsLayer& os, Lock&) { return os.tasks.wake(id, bits, &wakeUp); });
    // Signalled after withTables gave back its hold, because the woken task needs the lock to read
    // its bits. The pointer stays null when the layer is not initialised or the task does not
    // exist.
    if (wakeUp != nullptr)
        TaskWakeHold::signal(*wakeUp);
    return result;
}

int32_t osWaitTaskEvent(uint32_t* bits, uint32_t wantedBits, uint32_t timeoutMs)
{
    if (!bits)
        return OS_E_BAD_ARGUMENT;
    *bits = 0;
    // A stop request ends the wait even when it is not among wantedBits. Bits that were not asked
    // for are handed out and cleared too.
    return withTables([&](OsLayer& os, Lock& hold) { return os.tasks.waitEvent(bits, wantedBits, timeoutMs, hold); });
}

int32_t osGetTaskId(uint16_t* id)
{
    if (!id)
        return OS_E_BAD_ARGUMENT;
    *id = 0;
    // Asked on every mutex lock of the program: answered from the calling thread's own records,
    // without the layer's lock.
    OsLayer& os = layer();
    if (!os.initialised.load())
        return OS_E_WRONG_STATE;
    uint16_t found = os.tasks.idOfCallingThread();
    // Reached by threads that run no task here, including one whose record has gone to a new task.
    if (found == 0)
        found = os.foreignThreads.idOfCallingThread();
    *id = found;
    return found != 0 ? OS_OK : OS_NO_FOREIGN_SLOT;
}
