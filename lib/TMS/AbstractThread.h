#pragma once

#include "TMS/IObjectTimerObserver.h"
#include "TMS/ObjectTimerList.h"
#include "TMS/ParameterMap.h"
#include "TMS/SystemInfo.h"
#include "TMS/SystemInfoLocalData.h"
#include "TMS/TMSMutex.h"
#include "TMS/ThreadHeapManager.h"
#include "TMS/ThreadLogger.h"
#include "TMS/ThreadMessageStream.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

class KVariant;

namespace TMS {

class AbstractMessage;

// The base of every long-lived activity: a named task of the operating-system layer running an
// event loop, reached from other threads only by messages, user event bits and system
// information. Derived threads override the hooks (onInitialize, onChangeStatus,
// onReceiveMessage, onUserEvent, ...), which all run on the thread's own task.
//
// start, stop, pause and release are asked of a thread by another thread and wait, without a
// time-out, until the thread's loop has reached the state asked for.
class AbstractThread : public IObjectTimerObserver {
public:
    enum Status : int32_t {
        UNINITIALIZED = 0,
        OPENING = 1,
        STOP = 2,
        RUN = 3,
        PAUSE = 4,
        CLOSING = 5,
        CLOSED = 6,
        DESTROY = 7,
    };

    // Bits of the task's event word.
    static constexpr uint32_t EVENT_USER = 0x40000;
    static constexpr uint32_t EVENT_MESSAGE = 0x80000;
    static constexpr uint32_t EVENT_SYSTEM_INFO = 0x100000;
    static constexpr uint32_t EVENT_TICK = 0x200000;
    static constexpr uint32_t EVENT_CHILD_STATUS = 0x400000;
    static constexpr uint32_t EVENT_ALL = 0x7E0000;

    static constexpr uint16_t kNoId = 0xFFFF;
    static constexpr uint32_t kUserEventCount = 32;
    static constexpr uint32_t kSendAttempts = 100;
    static constexpr uint32_t kBusyRetryMs = 100;
    static constexpr uint32_t kStatusPollMs = 10;
    static constexpr uint32_t kNoResponseReportMs = 2000;

    // State UNINITIALIZED, no ids; the two thread locks are created at once.
    explicit AbstractThread(uint32_t messageRingLength);

    // The object-timer hook; the base does nothing.
    int32_t onTimer(int32_t timerId, uint32_t count) override;
    // Releases a thread that still has a task (derived threads release themselves first).
    ~AbstractThread() override;

    // Creates the ring, heap, log, user event flag and task, registers the thread by name and
    // task id and starts its loop; 0. 0x80000002 for an empty name; 1 (nothing done) when not
    // UNINITIALIZED; 4 when a thread lock does not exist; 0x80000000 when a part cannot be made.
    virtual int32_t initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize,
        uint32_t heapSize, uint32_t logLines, uint32_t tickIntervalMs, const ParameterMap& parameters);
    // Asks the loop to end, waits for DESTROY, then tears everything down: the thread is
    // UNINITIALIZED again, with no name and both ids 0xFFFF, and can be initialised anew.
    virtual int32_t release();
    virtual bool isNull() const;
    // Request, then wait for RUN, STOP or PAUSE; the send result. Never asked of oneself (that
    // would wait forever): the request is then refused with 0x80000000 and a K_DBGBRK report.
    virtual int32_t start(const ParameterMap& parameters);
    virtual int32_t stop(const ParameterMap& parameters);
    // A pause is ignored by a thread in STOP, and the caller goes on waiting.
    virtual int32_t pause(const ParameterMap& parameters);
    // Raises user event bit 0..31; 0x80000002 for a bit of 32 or more, 0x80000000 without a user
    // event flag, 0x80000004 when the OS layer fails.
    virtual int32_t setUserEvent(uint32_t bit);
    // Delivers (to oneself at once) or queues a copy; 0. User messages before STOP 0x80000000,
    // a kind other than system or user 0x80000006, a full ring 0x80000008 ("Busy!" in this
    // thread's log), a failed wake-up 0x80000004.
    virtual int32_t sendMessage(const AbstractMessage& message);
    // Up to 100 attempts, 100 ms apart, while the ring is full; then 0x80000003.
    virtual int32_t sendMessageWithWaiting(const AbstractMessage& message);

    // Called on the tick timer's 10 ms rounds: raises the tick when the interval has passed and
    // the tick has work: an object timer may be due, or events held while stopped wait for it.
    // 0x80000000 before STOP; 0x80000004 when the wake-up fails.
    virtual int32_t checkTick(uint32_t nowMs);
    // Milliseconds from now until checkTick would raise a tick that wakes the thread (0: at
    // once); kNoTickDue while no tick can come (no tick interval, before STOP, no object timer
    // running and no event held) until the state changes or a timer starts.
    uint32_t msUntilTick(uint32_t nowMs) const;
    static constexpr uint32_t kNoTickDue = UINT32_MAX;

    // The parent is told (child status) and this thread takes over its system information.
    virtual int32_t setParent(AbstractThread* parent);
    virtual int32_t clearParent();
    virtual int32_t applySystemInfo(const SystemInfoLocalData& changes);
    virtual int32_t mergeSystemInfo(const SystemInfo& other);
    virtual int32_t applySharedSystemInfo(const SystemInfoLocalData& changes);
    virtual int32_t mergeSharedSystemInfo(const SystemInfo& other);
    virtual int32_t notifySystemInfoChanged();
    // Polls every 10 ms until the state is reached, logging every 2000 ms; never times out.
    virtual int32_t waitStatus(int32_t target);
    // One printf-style line into this thread's log ring (and the debug console).
    virtual int32_t log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Wakes this thread (self) or its parent with the child-status event.
    virtual int32_t notifyStatusChanged(bool self);
    // Takes over the parent's system information, then onChangeSystemInfo.
    virtual int32_t updateSystemInfo();
    // The base keeps no children; 0.
    virtual int32_t removeChildThread(AbstractThread* child);

    // This thread's own copy of the system information (see SystemInfo).
    int32_t getSystemInfo(KVariant& out, const char* name, uint32_t index);
    bool isSystemInfoChanged(const char* name, uint32_t index, bool clearFlag);
    // Records a pending change; 0x80000002 for a null name.
    int32_t setSystemInfo(const char* name, uint32_t index, const KVariant& value);
    // Hands the pending changes to the parent (the root: to itself) and wakes it; 0, or
    // 0x80000000 when applying or waking failed. The pending list is emptied either way.
    int32_t commitSystemInfo();

    // "UNINITIALIZED" ... "DESTROY", "??" for anything else.
    static const char* statusName(int32_t state);
    static int32_t sleep(uint32_t milliseconds);

    // Null before initialize and after release.
    const char* getName() const;
    int32_t getStatus() const { return m_State.load(); }
    uint16_t getTaskId() const { return m_TaskId.load(); }
    uint16_t getUserEventFlagId() const { return m_UserEventFlagId.load(); }
    uint16_t getPriority() const { return m_Priority; }
    uint8_t getStartStage() const { return m_StartStage; }
    uint32_t getTickInterval() const { return m_TickInterval.load(); }
    AbstractThread* getParent() const { return m_Parent.load(); }
    ObjectTimerList& getObjectTimerList() { return m_ObjectTimers; }
    ThreadHeapManager& getHeapManager() { return m_ThreadHeapManager; }
    ThreadLogger& getLogger() { return m_ThreadLogger; }
    SystemInfo& getOwnSystemInfo() { return m_OwnSystemInfo; }
    SystemInfo& getSharedSystemInfo() { return m_SharedSystemInfo; }
    // Loop rounds so far, and the count the debug console's thread list saw last time.
    uint32_t getLoopRoundCount() const { return m_LoopRoundCount.load(); }
    uint32_t getListedRoundCount() const { return m_ListedRoundCount.load(); }
    void setListedRoundCount(uint32_t count) { m_ListedRoundCount.store(count); }

protected:
    // A thread that carries a name of its own from construction (the null thread).
    AbstractThread(uint32_t messageRingLength, const char* fixedName);

    virtual int32_t onInitialize(const ParameterMap& parameters);
    // Called before the stored state changes.
    virtual int32_t onChangeStatus(int32_t newState, const ParameterMap& parameters);
    virtual int32_t onChangeChildStatus();
    virtual int32_t onChangeSystemInfo();
    // Once per set user event bit, lowest bit first.
    virtual int32_t onUserEvent(uint32_t bit);
    virtual int32_t onReceiveMessage(const AbstractMessage& message);
    // After every round in which something was handled.
    virtual int32_t onEventsHandled();
    virtual int32_t onFinalize();
    // The task body.
    virtual void loop();
    // 0x80000002 for a state above 7; the current state gives 0 and nothing happens.
    virtual int32_t setStatus(int32_t state, const ParameterMap& parameters);
    // Applies a start, stop, pause or release request.
    virtual int32_t onReceiveSystemMessage(const AbstractMessage& message);

    // True when the calling OS thread is this thread's own task.
    bool isCallerSelf() const;

private:
    static void taskEntry(void* thread);

    int32_t requestStatus(uint32_t request, int32_t target, const ParameterMap& parameters, const char* operation);
    int32_t createParts(uint32_t heapSize, uint32_t logLines);
    int32_t createTask(uint32_t stackSize);
    void teardown();
    int32_t wakeSelf(uint32_t bits);
    void handleUserEvents();
    // Handles one message; false when the rest of the round is to be skipped.
    bool handleMessage();

    // The locks come first so that they outlive every part that refers to them.
    TMSMutex m_MessageLock;
    TMSMutex m_ThreadLock;

    std::string m_Name;
    std::atomic<bool> m_HasName { false };
    std::atomic<uint32_t> m_TickInterval { 0 };
    ParameterMap m_InitParameters;
    std::atomic<uint32_t> m_LastTickTime { 0 };
    std::atomic<int32_t> m_State { UNINITIALIZED };
    // While the thread carries a status change out (its onChangeStatus may take long, such as a
    // start that reads and writes files): it has responded.
    std::atomic<bool> m_ChangingStatus { false };
    std::atomic<AbstractThread*> m_Parent { nullptr };
    uint32_t m_MessageRingLength;
    ThreadMessageStream m_MessageStream;
    ThreadHeapManager m_ThreadHeapManager;
    ThreadLogger m_ThreadLogger;
    ObjectTimerList m_ObjectTimers;
    SystemInfo m_OwnSystemInfo;
    SystemInfo m_SharedSystemInfo;
    SystemInfoLocalData m_PendingChanges;
    std::atomic<uint16_t> m_UserEventFlagId { kNoId };
    std::atomic<uint16_t> m_TaskId { kNoId };
    uint16_t m_Priority = 0;
    uint8_t m_StartStage = 0;
    std::atomic<uint32_t> m_LoopRoundCount { 0 };
    std::atomic<uint32_t> m_ListedRoundCount { 0 };
    uint32_t m_HeldEvents = 0; // bits held back while STOP or PAUSE; loop only
    // Whether m_HeldEvents is not empty: the next tick brings them back, so it must wake the thread.
    std::atomic<bool> m_HoldsEvents { false };
};

} // namespace TMS
