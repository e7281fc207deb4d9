#pragma once

class OsEvent;

// While one lives on a thread, the task wake-ups the thread asks for set the tasks' event bits at
// once but signal the tasks only when the thread's outermost hold ends. A thread that wakes tasks
// while it holds a lock those tasks take first thing lets them run once it let go, instead of
// waking them into the lock and waking them a second time when it releases it.
class TaskWakeHold {
public:
    TaskWakeHold();
    ~TaskWakeHold();
    TaskWakeHold(const TaskWakeHold&) = delete;
    TaskWakeHold& operator=(const TaskWakeHold&) = delete;

    // Signals the event now, or when the calling thread's holds end.
    static void signal(OsEvent& wakeUp);
};
