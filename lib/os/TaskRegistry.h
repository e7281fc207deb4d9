#pragma once

#include "os/OsEvent.h"
#include "os/RecordName.h"
#include "os/RecordTable.h"
#include "os/os.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <pthread.h>

// The task table and the threads behind it. Every operation is called with
// the layer's lock held (passed in where an operation waits, which it does
// outside the lock). A record whose thread still runs is never handed out
// again, even after the task was deleted.
class TaskRegistry {
public:
    using Lock = std::unique_lock<std::recursive_mutex>;

    explicit TaskRegistry(std::recursive_mutex& layerLock);
    TaskRegistry(const TaskRegistry&) = delete;
    TaskRegistry& operator=(const TaskRegistry&) = delete;

    static bool isValidId(uint16_t id);

    int32_t create(uint16_t* id, const OSTaskDescriptor& descriptor);
    int32_t start(uint16_t id, void* argument);
    int32_t terminate(uint16_t id, Lock& hold);
    int32_t remove(uint16_t id, Lock& hold);
    // Ends the calling thread; returns only when it is not a task thread.
    int32_t exitCallingTask(Lock& hold);
    int32_t setStopNotifier(uint16_t id, OSStopNotifier notifier, void* argument);
    // Sets the bits; the task's wake-up event comes back for the caller to signal once it let go
    // of the layer's lock, which the woken task takes first thing.
    int32_t wake(uint16_t id, uint32_t bits, OsEvent** wakeUp);
    int32_t waitEvent(uint32_t* bits, uint32_t wantedBits, uint32_t timeoutMs, Lock& hold);
    // The calling thread's task id; 0 for a thread not started here, one that left its task with
    // osExitTask, or one whose record went to a new task. Takes no lock: the thread keeps its id
    // in a per-thread record.
    uint16_t idOfCallingThread() const;
    // Terminates and deletes every task; the first failure, if any.
    int32_t removeAll(Lock& hold);
    // Forgets every task record; threads still running keep theirs reserved.
    void clear();

private:
    enum class TaskState : uint16_t { None = 0, Running = 1, Dormant = 16 };
    enum class ThreadHandle { NeverStarted, Open, Closed };

    struct Task {
        TaskRegistry* owner = nullptr;
        uint16_t id = 0;
        // Tells a re-created task from its predecessor; read without the lock by the per-thread
        // record of the task's thread.
        std::atomic<uint32_t> generation { 0 };

        bool created = false;
        bool stopRequested = false;
        OSTaskDescriptor descriptor {};
        void* argument = nullptr;
        uint16_t currentPriority = 0;
        TaskState state = TaskState::None;
        RecordName name;
        uint32_t eventWord = 0;
        OsEvent wakeUp { OsEvent::Reset::Automatic };
        OSStopNotifier stopNotifier = nullptr;
        void* stopNotifierArgument = nullptr;

        ThreadHandle handle = ThreadHandle::NeverStarted;
        pthread_t thread {};
        bool threadAlive = false;
        OsEvent threadEnded { OsEvent::Reset::Manual };

        bool isFree() const { return !created && !threadAlive; }
        void resetRecord();
    };

    static void* threadMain(void* task);
    void markThreadEnded(Task& task);
    // Closes an open handle: an ended thread is handed back for joining
    // outside the lock, a running one is detached.
    int32_t closeThread(Task& task, bool* mustJoin, pthread_t* toJoin);
    static int32_t joinOutsideLock(pthread_t thread, Lock& hold);

    // Ids below this are never handed out.
    static constexpr uint16_t kLowestHandedOut = 10;

    std::recursive_mutex& layerLock_;
    RecordTable<Task, OS_MAX_TASKS, kLowestHandedOut> table_;
};
