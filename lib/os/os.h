#pragma once
// The operating-system layer: tasks, event flags and counting semaphores named
// by small ids from fixed tables, the millisecond clock, sleep and a polled
// one-shot timer. Everything above reaches the operating system only here.
//
// Every function returns 0 on success, a small positive status where stated,
// or one of the OS_E_... codes. Functions that give a value take a pointer to
// it as their first argument. Nothing is logged here; callers log.

#include <cstdint>

// ---- Result codes ---------------------------------------------------------

constexpr int32_t OS_OK = 0;
constexpr int32_t OS_E_BAD_ARGUMENT = static_cast<int32_t>(0x80000005u); // null pointer, id 0 or above the table
constexpr int32_t OS_E_NOT_CREATED = static_cast<int32_t>(0x80000007u); // event flag or task not created
constexpr int32_t OS_E_WRONG_STATE = static_cast<int32_t>(0x80000008u); // see the functions
constexpr int32_t OS_E_NOT_MET = static_cast<int32_t>(0x8000000Cu); // wait condition not met or time-out
constexpr int32_t OS_E_NO_FREE_ID = static_cast<int32_t>(0x80000010u); // no free id in the creation range
constexpr int32_t OS_E_STOP_REQUESTED = static_cast<int32_t>(0x80000011u); // the waiting task was asked to stop
constexpr int32_t OS_E_SYSTEM = static_cast<int32_t>(0x80000013u); // the underlying system call failed
constexpr int32_t OS_NO_FOREIGN_SLOT = 9; // osGetTaskId: every foreign-thread slot is taken (id 0)
constexpr int32_t OS_TIMER_EXPIRED = 12; // osTimerCheck: the one-shot timer has expired

// ---- Ids and tables -------------------------------------------------------

// Event flags and semaphores: ids 1..100, handed out from 100 down to 20.
constexpr uint16_t OS_MAX_EVENT_FLAGS = 100;
constexpr uint16_t OS_MAX_SEMAPHORES = 100;
// Tasks: ids 1..50, handed out from 50 down to 10.
constexpr uint16_t OS_MAX_TASKS = 50;
// Threads not started by the layer get 0x8000 + slot (slot 0..99).
constexpr uint16_t OS_FOREIGN_TASK_ID_BASE = 0x8000;
constexpr uint16_t OS_MAX_FOREIGN_THREADS = 100;

// ---- Event flags ----------------------------------------------------------

// Attribute bit: a successful poll clears the whole pattern.
constexpr uint32_t OS_FLAG_CLEAR_ON_SUCCESS = 4;
// Poll modes: any wanted bit set, or all wanted bits set.
constexpr uint32_t OS_WAIT_ALL = 0;
constexpr uint32_t OS_WAIT_ANY = 1;

struct OSEventFlagDescriptor {
    uint32_t extraInfo; // ignored by the layer
    uint32_t attributes; // OS_FLAG_CLEAR_ON_SUCCESS or 0
    uint32_t initialPattern;
    const char* name; // up to 16 characters are kept; may be null
};

// ---- Semaphores -----------------------------------------------------------

constexpr int32_t OS_SEMAPHORE_MAX_COUNT = 0x7FFFFFFF;

struct OSSemaphoreDescriptor {
    uint32_t extraInfo; // ignored by the layer
    uint32_t attributes; // ignored by the layer
    int32_t initialCount; // 0..OS_SEMAPHORE_MAX_COUNT; 1 makes a (non-recursive) mutex
    const char* name; // up to 16 characters are kept; may be null
};

// ---- Tasks ----------------------------------------------------------------

typedef void (*OSTaskEntry)(void* argument);

// Bit of a task's event word that carries a stop request; callers use bits
// 0x20000 and above for their own events.
constexpr uint32_t OS_TASK_STOP_REQUEST = 0x10000;
// Time-out of osWaitTaskEvent that never expires.
constexpr uint32_t OS_WAIT_FOREVER = 0xFFFFFFFFu;

struct OSTaskDescriptor {
    uint32_t attributes; // ignored by the layer
    uint32_t extraInfo; // ignored by the layer
    OSTaskEntry entry; // must not be null
    uint16_t priority; // recorded only
    uint8_t reserved;
    uint32_t stackSize; // bytes; the thread gets at least 1 MiB
    uint32_t reservedWord;
    const char* name; // up to 16 characters are kept; may be null
};

// ---- One-shot timer (caller-owned, polled) --------------------------------

constexpr uint8_t OS_TIMER_STATE_IDLE = 0;
constexpr uint8_t OS_TIMER_STATE_BUSY = 1;
constexpr uint8_t OS_TIMER_STATE_RUNNING = 2;
constexpr uint8_t OS_TIMER_STATE_EXPIRED = 3;

struct OSOneShotTimer {
    uint8_t state; // OS_TIMER_STATE_...; zero-initialise before first use
    uint32_t startTime; // milliseconds of the layer's clock
    uint32_t remaining; // milliseconds
};

// ---- Layer ----------------------------------------------------------------

// OS_E_WRONG_STATE when already initialised (tables left as they are).
int32_t osInitialize();
// Terminates and deletes every task, then closes every event flag and
// semaphore. OS_E_WRONG_STATE when not initialised.
int32_t osFinalize();

// Every operation on ids below gives OS_E_WRONG_STATE while the layer is not
// initialised (after the argument checks).

// ---- Event flags ----------------------------------------------------------

int32_t osCreateEventFlag(uint16_t* id, const OSEventFlagDescriptor* descriptor);
int32_t osDeleteEventFlag(uint16_t id);
int32_t osSetEventFlag(uint16_t id, uint32_t bits);
// Tests the pattern against the wanted bits in OS_WAIT_ANY / OS_WAIT_ALL mode
// without waiting. *pattern receives the pattern before any clearing, 0 when
// the test fails (OS_E_NOT_MET).
int32_t osPollEventFlag(uint32_t* pattern, uint16_t id, uint32_t wantedBits, uint32_t mode);

// ---- Semaphores (every operation: OS_E_WRONG_STATE when not created) ------

int32_t osCreateSemaphore(uint16_t* id, const OSSemaphoreDescriptor* descriptor);
int32_t osDeleteSemaphore(uint16_t id);
int32_t osSignalSemaphore(uint16_t id);
int32_t osWaitSemaphore(uint16_t id); // without time-out

// ---- Tasks ----------------------------------------------------------------

// A new dormant task; its thread is not started.
int32_t osCreateTask(uint16_t* id, const OSTaskDescriptor* descriptor);
// Starts the thread; entry receives argument. OS_E_WRONG_STATE unless the
// task is created and was never started.
int32_t osStartTask(uint16_t id, void* argument);
// Requests a stop (OS_TASK_STOP_REQUEST) and waits without time-out for the
// thread to end. OS_E_WRONG_STATE for a task not created, a dormant task, a
// task without a thread, or a task terminating itself.
int32_t osTerminateTask(uint16_t id);
// Waits up to 5000 ms for a started task's thread to end, then frees the
// record. The id is not handed out again while the old thread still runs.
int32_t osDeleteTask(uint16_t id);
// Ends the calling task's thread (does not return on success): the thread's
// stack unwinds, so destructors run; never swallow it with catch (...).
// Only for threads started by the layer: OS_E_BAD_ARGUMENT for any other.
int32_t osExitTask();
// For a task that waits outside the layer (on descriptors): the notifier is
// called with the argument whenever a stop is requested for the task, on the
// requesting thread and under the layer's lock, so it must only signal.
// Cleared when the task is deleted.
typedef void (*OSStopNotifier)(void* argument);
int32_t osSetTaskStopNotifier(uint16_t id, OSStopNotifier notifier, void* argument);
// ORs the bits into the task's event word and wakes it.
int32_t osWakeTask(uint16_t id, uint32_t bits);
// The calling task waits up to timeoutMs (OS_WAIT_FOREVER, or 0 to test only)
// for any of the wanted bits or a stop request. On success *bits receives
// every bit that was set, all of which are cleared; a stop request gives
// OS_E_STOP_REQUESTED with *bits holding the other set bits. Time-out:
// OS_E_NOT_MET and *bits 0. Only for threads started by the layer.
int32_t osWaitTaskEvent(uint32_t* bits, uint32_t wantedBits, uint32_t timeoutMs);
// The calling thread's task id, else its foreign-thread id (0x8000 + slot,
// the same for the thread's whole life; the slot is freed when the thread
// ends, so a later thread may get an ended thread's id). OS_NO_FOREIGN_SLOT
// and id 0 when every foreign slot belongs to another living thread.
int32_t osGetTaskId(uint16_t* id);

// ---- Clock and sleep ------------------------------------------------------

// A replacement for the millisecond clock (tests, simulations). It returns 0
// and the time, or an error code when the time cannot be read.
typedef int32_t (*OSTimeHook)(uint32_t* milliseconds);
// Installs the hook (null restores the system clock); returns the previous one.
OSTimeHook osSetTimeHook(OSTimeHook hook);

// The millisecond clock: the installed hook if there is one, else the
// monotonic system clock; wraps at 2^32. Use unsigned differences.
// OS_E_SYSTEM and 0 when the clock cannot be read.
int32_t osGetTime(uint32_t* milliseconds);
// The same clock value returned directly (0 when it cannot be read).
uint32_t osGetMilliseconds();
// Reads the clock (as osGetMilliseconds).
uint32_t elapsedMilliseconds();
// Milliseconds from earlier to now as an unsigned 32-bit difference.
uint32_t elapsedTime(uint32_t now, uint32_t earlier);

// Suspends the calling thread; 0 ms yields the processor. Always 0.
int32_t osSleep(uint32_t milliseconds);

// ---- One-shot timer -------------------------------------------------------

// Starts or restarts the timer. OS_E_WRONG_STATE for a busy record (left as
// it is); OS_E_SYSTEM when the clock cannot be read.
int32_t osTimerStart(OSOneShotTimer* timer, uint32_t milliseconds);
// 0 while running, OS_TIMER_EXPIRED once due (and from then on),
// OS_E_WRONG_STATE when idle or busy, OS_E_SYSTEM when the clock fails.
int32_t osTimerCheck(OSOneShotTimer* timer);
// Back to idle.
int32_t osTimerClear(OSOneShotTimer* timer);
// 0 when not idle, OS_E_WRONG_STATE when idle.
int32_t osTimerIsActive(OSOneShotTimer* timer);
