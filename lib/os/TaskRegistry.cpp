#include "os/TaskRegistry.h"

#include "os/PatternTest.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

constexpr uint32_t kDeleteWaitMs = 5000;
// The platform's stack requests are an initial commit; here they are the
// whole stack, so every task gets at least this much.
constexpr size_t kStackFloor = 1024 * 1024;
// The system keeps 15 bytes of a thread's name.
constexpr size_t kThreadNameLength = 15;

// The task a thread of the layer runs, kept by the thread itself so that finding its id takes
// neither the layer's lock nor a system call. Set when the thread starts, cleared when it ends or
// leaves its task; the generation tells whether the record was since handed to another task.
struct CallingTask {
    const TaskRegistry* registry = nullptr;
    uint16_t id = 0;
    uint32_t generation = 0;
};

thread_local CallingTask t_callingTask;

size_t stackSizeFor(uint32_t requested)
{
    size_t size = std::max({ static_cast<size_t>(requested), kStackFloor, static_cast<size_t>(PTHREAD_STACK_MIN) });
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
        size = (size + page - 1) / page * page;
    return size;
}

} // namespace

void TaskRegistry::Task::resetRecord()
{
    created = false;
    stopRequested = false;
    descriptor = OSTaskDescriptor {};
    argument = nullptr;
    currentPriority = 0;
    state = TaskState::None;
    name.clear();
    eventWord = 0;
    stopNotifier = nullptr;
    stopNotifierArgument = nullptr;
}

TaskRegistry::TaskRegistry(std::recursive_mutex& layerLock)
    : layerLock_(layerLock)
{
    for (uint16_t id = 1; id <= OS_MAX_TASKS; ++id) {
        table_.at(id).owner = this;
        table_.at(id).id = id;
    }
}

bool TaskRegistry::isValidId(uint16_t id)
{
    return decltype(table_)::isValidId(id);
}

int32_t TaskRegistry::create(uint16_t* id, const OSTaskDescriptor& descriptor)
{
    *id = table_.findFree();
    if (*id == 0)
        return OS_E_NO_FREE_ID;
    Task& task = table_.at(*id);
    task.resetRecord();
    ++task.generation;
    task.created = true;
    task.descriptor = descriptor;
    task.descriptor.name = nullptr; // the caller's text need not outlive the call
    task.name.assign(descriptor.name);
    task.state = TaskState::Dormant;
    task.wakeUp.reset();
    task.handle = ThreadHandle::NeverStarted;
    return OS_OK;
}

int32_t TaskRegistry::start(uint16_t id, void* argument)
{
    Task& task = table_.at(id);
    if (!task.created || task.handle != ThreadHandle::NeverStarted)
        return OS_E_WRONG_STATE;

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return OS_E_SYSTEM;
    task.argument = argument;
    task.threadAlive = true;
    task.threadEnded.reset();
    // The new thread waits for the layer's lock, held by our caller, before
    // it takes on its id: its first osGetTaskId finds its own record.
    int error = pthread_attr_setstacksize(&attributes, stackSizeFor(task.descriptor.stackSize));
    if (error == 0)
        error = pthread_create(&task.thread, &attributes, &TaskRegistry::threadMain, &task);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        task.threadAlive = false;
        task.argument = nullptr;
        return OS_E_SYSTEM;
    }
    task.handle = ThreadHandle::Open;
    task.currentPriority = task.descriptor.priority; // recorded only
    task.state = TaskState::Running;
    return OS_OK;
}

void* TaskRegistry::threadMain(void* raw)
{
    Task& task = *static_cast<Task*>(raw);
    TaskRegistry& registry = *task.owner;
    OSTaskEntry entry = nullptr;
    void* argument = nullptr;
    char threadName[kThreadNameLength + 1] = {};
    {
        std::lock_guard<std::recursive_mutex> hold(registry.layerLock_);
        t_callingTask = CallingTask { &registry, task.id, task.generation.load() };
        entry = task.descriptor.entry;
        argument = task.argument;
        // The thread-name limit cuts longer names; the buffer keeps its terminator.
        std::memcpy(threadName, task.name.c_str(), ::strnlen(task.name.c_str(), kThreadNameLength));
    }
    // Debuggers and the process's thread list show the task's name. A thread that cannot be
    // named runs all the same.
    if (threadName[0] != '\0')
        (void)pthread_setname_np(pthread_self(), threadName);
    // Runs when the entry returns and when osExitTask unwinds the thread.
    struct EndNotice {
        TaskRegistry& registry;
        Task& task;
        ~EndNotice() { registry.markThreadEnded(task); }
    } endNotice { registry, task };
    entry(argument);
    return nullptr;
}

void TaskRegistry::markThreadEnded(Task& task)
{
    std::lock_guard<std::recursive_mutex> hold(layerLock_);
    t_callingTask = CallingTask {}; // runs on the ending thread itself
    task.threadAlive = false;
    task.threadEnded.signal();
}

int32_t TaskRegistry::closeThread(Task& task, bool* mustJoin, pthread_t* toJoin)
{
    *mustJoin = false;
    if (task.handle != ThreadHandle::Open)
        return OS_OK;
    task.handle = ThreadHandle::Closed;
    if (task.threadAlive)
        return pthread_detach(task.thread) == 0 ? OS_OK : OS_E_SYSTEM;
    *mustJoin = true;
    *toJoin = task.thread;
    return OS_OK;
}

int32_t TaskRegistry::joinOutsideLock(pthread_t thread, Lock& hold)
{
    hold.unlock();
    const int error = pthread_join(thread, nullptr);
    hold.lock();
    return error == 0 ? OS_OK : OS_E_SYSTEM;
}

int32_t TaskRegistry::terminate(uint16_t id, Lock& hold)
{
    Task& task = table_.at(id);
    if (!task.created || task.state == TaskState::Dormant || task.handle != ThreadHandle::Open)
        return OS_E_WRONG_STATE;
    if (idOfCallingThread() == id)
        return OS_E_WRONG_STATE; // it would wait for its own end

    task.stopRequested = true;
    task.eventWord |= OS_TASK_STOP_REQUEST;
    task.wakeUp.signal();
    if (task.stopNotifier != nullptr)
        task.stopNotifier(task.stopNotifierArgument);
    const uint32_t generation = task.generation;

    hold.unlock();
    task.threadEnded.wait(OS_WAIT_FOREVER);
    hold.lock();

    if (!task.created || task.generation != generation)
        return OS_OK; // deleted meanwhile: the thread is gone and closed
    bool mustJoin = false;
    pthread_t toJoin {};
    const int32_t result = closeThread(task, &mustJoin, &toJoin);
    if (result != OS_OK || !mustJoin)
        return result;
    return joinOutsideLock(toJoin, hold);
}

int32_t TaskRegistry::remove(uint16_t id, Lock& hold)
{
    Task& task = table_.at(id);
    if (!task.created)
        return OS_E_NOT_CREATED;
    if (task.state != TaskState::Dormant && task.handle == ThreadHandle::Open) {
        // Waits outside the lock, so no other caller of the layer stalls.
        const uint32_t generation = task.generation;
        hold.unlock();
        task.threadEnded.wait(kDeleteWaitMs);
        hold.lock();
        if (!task.created || task.generation != generation)
            return OS_E_NOT_CREATED; // someone else deleted it meanwhile
    }
    bool mustJoin = false;
    pthread_t toJoin {};
    const int32_t result = closeThread(task, &mustJoin, &toJoin);
    task.resetRecord();
    task.wakeUp.signal(); // a wait still in progress fails instead of hanging
    if (result != OS_OK || !mustJoin)
        return result;
    return joinOutsideLock(toJoin, hold);
}

int32_t TaskRegistry::exitCallingTask(Lock& hold)
{
    const uint16_t id = idOfCallingThread();
    if (id == 0)
        return OS_E_BAD_ARGUMENT;
    Task& task = table_.at(id);
    t_callingTask = CallingTask {};
    if (task.created) {
        task.eventWord = 0;
        task.state = TaskState::Dormant;
        task.stopRequested = false;
    }
    // The handle stays open: the task cannot be started again, only deleted.
    hold.unlock();
    pthread_exit(nullptr);
}

int32_t TaskRegistry::setStopNotifier(uint16_t id, OSStopNotifier notifier, void* argument)
{
    Task& task = table_.at(id);
    if (!task.created)
        return OS_E_NOT_CREATED;
    task.stopNotifier = notifier;
    task.stopNotifierArgument = argument;
    return OS_OK;
}

int32_t TaskRegistry::wake(uint16_t id, uint32_t bits, OsEvent** wakeUp)
{
    Task& task = table_.at(id);
    if (!task.created)
        return OS_E_NOT_CREATED;
    task.eventWord |= bits;
    // The record outlives its task: a signal that reaches a later task of the id only makes it
    // look at its bits once more.
    *wakeUp = &task.wakeUp;
    return OS_OK;
}

int32_t TaskRegistry::waitEvent(uint32_t* bits, uint32_t wantedBits, uint32_t timeoutMs, Lock& hold)
{
    *bits = 0;
    const uint16_t id = idOfCallingThread();
    if (id == 0)
        return OS_E_BAD_ARGUMENT; // not a thread of the layer
    Task& task = table_.at(id);
    if (!task.created)
        return OS_E_NOT_CREATED;
    const uint32_t generation = task.generation;
    const uint32_t wantedOrStop = wantedBits | OS_TASK_STOP_REQUEST;

    while (!patternMatches(task.eventWord, wantedOrStop, OS_WAIT_ANY)) {
        if (timeoutMs == 0)
            return OS_E_NOT_MET;
        hold.unlock();
        const OsEvent::WaitResult result = task.wakeUp.wait(timeoutMs);
        hold.lock();
        if (!task.created || task.generation != generation)
            return OS_E_SYSTEM; // the task was deleted under the wait
        if (result == OsEvent::WaitResult::TimedOut)
            return OS_E_NOT_MET;
    }

    const uint32_t word = task.eventWord;
    task.eventWord = 0; // every set bit is handed out and cleared
    if (word & OS_TASK_STOP_REQUEST) {
        *bits = word & ~OS_TASK_STOP_REQUEST;
        return OS_E_STOP_REQUESTED;
    }
    *bits = word;
    return OS_OK;
}

uint16_t TaskRegistry::idOfCallingThread() const
{
    const CallingTask& self = t_callingTask;
    if (self.registry != this)
        return 0;
    // A record given to a new task no longer speaks for this thread.
    if (table_.at(self.id).generation.load() != self.generation)
        return 0;
    return self.id;
}

int32_t TaskRegistry::removeAll(Lock& hold)
{
    int32_t firstFailure = OS_OK;
    const auto shutDown = [&](uint16_t id) {
        if (!table_.at(id).created)
            return;
        const int32_t terminated = terminate(id, hold);
        // A dormant task, or one without a running thread, is only deleted.
        if (terminated != OS_OK && terminated != OS_E_WRONG_STATE)
            return;
        const int32_t removed = remove(id, hold);
        if (removed != OS_OK && removed != OS_E_NOT_CREATED && firstFailure == OS_OK)
            firstFailure = removed;
    };
    for (uint16_t id = kLowestHandedOut; id <= OS_MAX_TASKS; ++id)
        shutDown(id);
    for (uint16_t id = kLowestHandedOut - 1; id >= 1; --id)
        shutDown(id);
    return firstFailure;
}

void TaskRegistry::clear()
{
    table_.forEach([](Task& task) { task.resetRecord(); });
}
