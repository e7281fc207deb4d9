/*
 * Runs an OS task as a state machine with its own message queue, timers, log and tables of system
 * information. Initialize builds the parts, registers the thread and starts the task, whose loop
 * passes through OPENING to STOP and then sleeps until event bits wake it. Start, stop, pause and
 * release do not change the running state themselves: they queue a system message, wake the task
 * and poll m_State until the target shows. Release has to come from another thread, because the
 * parts are freed only after the loop has ended.
 */
#include "TMS/AbstractThread.h"

#include "TMS/AbstractMessage.h"
#include "TMS/OSTimer.h"
#include "TMS/SystemMessage.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadRepository.h"
#include "klib/HeapTable.h"
#include "klib/Report.h"
#include "os/os.h"

#include <algorithm>

namespace {

constexpr const char* kThreadSource = "AbstractThread.cpp";
// msUntilTick takes the larger of the tick's wait and the timers' wait, so "never" must be the
// same value in both; otherwise a caller could take one of them for a real delay.
static_assert(TMS::AbstractThread::kNoTickDue == TMS::TimerWatch::kNeverDue, "a thread's tick is never due as its timers");

// Indexed directly by the state's value, so the order must match the states from UNINITIALIZED to
// DESTROY.
const char* const kStatusNames[]
    = { "UNINITIALIZED", "OPENING", "STOP", "RUN", "PAUSE", "CLOSING", "CLOSED", "DESTROY" };

// Only these are handled while the thread is in STOP or PAUSE; the others wait.
constexpr uint32_t kEventsWhileHeld = TMS::AbstractThread::EVENT_MESSAGE | TMS::AbstractThread::EVENT_CHILD_STATUS;

const char* callerName()
{
    const char* name = TMS::getCurrentThread()->getName();
    return name ? name : "";
}

} // namespace

namespace TMS {

AbstractThread::AbstractThread(uint32_t messageRingLength)
    : m_MessageLock("TMSThreadMsg")
    , m_ThreadLock("TMSThread")
    , m_MessageRingLength(messageRingLength)
{
}

AbstractThread::AbstractThread(uint32_t messageRingLength, const char* fixedName)
    : AbstractThread(messageRingLength)
{
    m_Name = fixedName;
    m_HasName.store(true);
}

AbstractThread::~AbstractThread()
{
    // After a release the id is kNoId, because teardown swaps it out, so the work is not done
    // twice. The qualified call picks the base version outright.
    if (m_TaskId.load() != kNoId)
        AbstractThread::release();
}

const char* AbstractThread::statusName(int32_t state)
{
    if (state < UNINITIALIZED || state > DESTROY)
        return "??";
    return kStatusNames[state];
}

int32_t AbstractThread::sleep(uint32_t milliseconds)
{
    return osSleep(milliseconds);
}

const char* AbstractThread::getName() const
{
    return m_HasName.load() ? m_Name.c_str() : nullptr;
}

bool AbstractThread::isNull() const
{
    return false;
}

bool AbstractThread::isCallerSelf() const
{
    // Without a task, or when the OS cannot name the caller, the answer is false and the caller is
    // treated as another thread.
    uint16_t caller = 0;
    const uint16_t task = m_TaskId.load();
    return task != kNoId && osGetTaskId(&caller) == OS_OK && caller == task;
}

int32_t AbstractThread::wakeSelf(uint32_t bits)
{
    return osWakeTask(m_TaskId.load(), bits) == OS_OK ? TMS_OK : TMS_E_NOT_AVAILABLE;
}

// ---- Life cycle -------------------------------------------------------------------------

int32_t AbstractThread::initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize,
    uint32_t heapSize, uint32_t logLines, uint32_t tickIntervalMs, const ParameterMap& parameters)
{
    if (!name || name[0] == '\0')
        return TMS_E_BAD_ARGUMENT;
    // A failed initialize leaves the state unchanged and teardown restores it, so in both cases
    // initialize may be called again.
    if (m_State.load() != UNINITIALIZED)
        return TMS_ALREADY_INITIALIZED;
    if (!m_MessageLock.isValid() || !m_ThreadLock.isValid())
        return TMS_NO_THREAD_LOCK;

    m_Priority = priority;
    m_StartStage = startStage;
    // getName reads m_Name only when m_HasName is set, so the text goes in before the flag.
    m_Name = name;
    m_HasName.store(true);
    m_TickInterval.store(tickIntervalMs);
    m_InitParameters = parameters;
    m_LastTickTime.store(0);

    // The parts come before the task, since the loop uses the queue, the event flag and the timers
    // without checking that they exist.
    int32_t result = createParts(heapSize, logLines);
    if (result != TMS_OK)
        return result;
    result = createTask(stackSize);
    if (result != TMS_OK)
        return result;
    if (m_State.load() == UNINITIALIZED && osStartTask(m_TaskId.load(), this) != OS_OK) {
        log("[E] AbstractThread[%s]::initialize - Cannot start 'Task'!\n", getName());
        // A task that never ran cannot answer a release: it goes at once.
        unregisterThread(this);
        osDeleteTask(m_TaskId.exchange(kNoId));
        return TMS_E_FAILED;
    }
    return TMS_OK;
}

int32_t AbstractThread::createParts(uint32_t heapSize, uint32_t logLines)
{
    const char* name = getName();
    if (m_MessageStream.create(&m_MessageLock, KLIB::kProcessHeapId, m_MessageRingLength) != TMS_OK) {
        log("[E] AbstractThread[%s]::initialize - Cannot create 'MessageQueue'!\n", name);
        return TMS_E_FAILED;
    }
    if (m_ThreadHeapManager.prepare(name, heapSize) != TMS_OK) {
        log("[E] AbstractThread[%s]::initialize - Cannot prepare 'm_ThreadHeapManager'!\n", name);
        return TMS_E_FAILED;
    }
    // A logger left prepared by an earlier, failed initialize answers 1 and is kept.
    if (m_ThreadLogger.prepare(&m_ThreadLock, name, logLines) < 0) {
        log("[E] AbstractThread[%s]::initialize - Cannot prepare 'm_ThreadLogger'!\n", name);
        return TMS_E_FAILED;
    }
    // Timers and both information tables share m_ThreadLock with the log; the message queue was
    // given m_MessageLock instead.
    m_ObjectTimers.attach(&m_ThreadLock);
    m_OwnSystemInfo.attach(&m_ThreadLock);
    m_SharedSystemInfo.attach(&m_ThreadLock);
    // A flag left from an earlier failed attempt is kept, so repeating initialize does not create
    // a second one.
    if (m_UserEventFlagId.load() == kNoId) {
        OSEventFlagDescriptor descriptor {};
        // handleUserEvents never clears bits itself; it relies on this attribute to have a
        // successful poll do it.
        descriptor.attributes = OS_FLAG_CLEAR_ON_SUCCESS;
        descriptor.initialPattern = 0;
        descriptor.name = name;
        uint16_t id = 0;
        if (osCreateEventFlag(&id, &descriptor) != OS_OK) {
            log("[E] AbstractThread[%s]::initialize - Cannot create 'UserEventFlag'!\n", name);
            return TMS_E_FAILED;
        }
        m_UserEventFlagId.store(id);
    }
    return TMS_OK;
}

int32_t AbstractThread::createTask(uint32_t stackSize)
{
    const char* name = getName();
    if (m_TaskId.load() == kNoId) {
        OSTaskDescriptor descriptor {};
        descriptor.entry = &AbstractThread::taskEntry;
        descriptor.priority = m_Priority;
        descriptor.stackSize = stackSize;
        descriptor.name = name;
        uint16_t id = 0;
        if (osCreateTask(&id, &descriptor) != OS_OK) {
            log("[E] AbstractThread[%s]::initialize - Cannot create 'Task'!\n", name);
            return TMS_E_FAILED;
        }
        // The id stays stored even if registering fails below, so the next initialize finds this
        // task and skips creating another.
        m_TaskId.store(id);
    }
    // Registering again after an earlier failed attempt only replaces this thread by itself.
    if (registerThread(this) != TMS_OK) {
        log("[E] AbstractThread[%s]::initialize - Cannot register 'Task'!\n", name);
        return TMS_E_FAILED;
    }
    return TMS_OK;
}

// The OS calls a plain function, so the object travels as the argument that initialize gives
// osStartTask.
void AbstractThread::taskEntry(void* thread)
{
    static_cast<AbstractThread*>(thread)->loop();
}

int32_t AbstractThread::release()
{
    // Only the thread's own loop can bring the state to DESTROY, so a thread that released itself
    // would wait for ever.
    if (isCallerSelf()) {
        K_DBGBRK();
        return TMS_E_FAILED;
    }
    const SystemMessage request(SystemMessage::REQUEST_RELEASE, AbstractMessage::emptyParameters());
    const int32_t sent = sendMessageWithWaiting(request);
    if (sent != TMS_OK) {
        log("[E] AbstractThread[%s]::release - Cannot send 'release request'!\n", getName());
        return sent;
    }
    // DESTROY is the last thing the loop stores. Freeing the queue, heap or timers any earlier
    // would pull them from under a task still running its hooks.
    waitStatus(DESTROY);
    teardown();
    return TMS_OK;
}

// Runs on the releasing thread, once the loop is over. The thread leaves the repository first, so
// lookups by name stop leading to it; then the state returns to UNINITIALIZED, which makes
// sendMessage refuse user messages and checkTick fail before the parts are cleared.
void AbstractThread::teardown()
{
    unregisterThread(this);
    m_HasName.store(false);
    m_TickInterval.store(0);
    m_LastTickTime.store(0);
    m_State.store(UNINITIALIZED);
    if (AbstractThread* parent = m_Parent.load())
        parent->removeChildThread(this);

    m_MessageStream.clear();
    m_ThreadHeapManager.release();
    m_ThreadLogger.release();
    m_ObjectTimers.clearAll();
    m_OwnSystemInfo.clear();
    m_SharedSystemInfo.clear();
    m_PendingChanges.clear();
    // exchange puts kNoId in place in the same step that takes the old id out, so setUserEvent and
    // isCallerSelf find no id rather than one being deleted.
    osDeleteEventFlag(m_UserEventFlagId.exchange(kNoId));
    osDeleteTask(m_TaskId.exchange(kNoId));
}

// ---- Requests ---------------------------------------------------------------------------

int32_t AbstractThread::requestStatus(
    uint32_t request, int32_t target, const ParameterMap& parameters, const char* operation)
{
    // The state changes only when this thread's loop handles the request, so a caller on that same
    // loop would wait for itself.
    if (isCallerSelf()) {
        K_DBGBRK();
        return TMS_E_FAILED;
    }
    const SystemMessage message(request, parameters);
    const int32_t sent = sendMessageWithWaiting(message);
    if (sent != TMS_OK) {
        log("[E] AbstractThread[%s]::%s - Cannot send '%s request'!\n", getName(), operation, operation);
        return sent;
    }
    waitStatus(target);
    return TMS_OK;
}

int32_t AbstractThread::start(const ParameterMap& parameters)
{
    return requestStatus(SystemMessage::REQUEST_START, RUN, parameters, "start");
}

int32_t AbstractThread::stop(const ParameterMap& parameters)
{
    return requestStatus(SystemMessage::REQUEST_STOP, STOP, parameters, "stop");
}

int32_t AbstractThread::pause(const ParameterMap& parameters)
{
    return requestStatus(SystemMessage::REQUEST_PAUSE, PAUSE, parameters, "pause");
}

// Polls without a time limit and returns only when the state equals the target. While
// m_ChangingStatus is set a hook is at work, so the silence is not reported and its clock
// restarts; otherwise a line is logged each time kNoResponseReportMs passes. The unsigned
// difference survives a counter wrap: now 5 and lastReport 0xFFFFFFFB give 10.
int32_t AbstractThread::waitStatus(int32_t target)
{
    uint32_t lastReport = osGetMilliseconds();
    while (m_State.load() != target) {
        osSleep(kStatusPollMs);
        const uint32_t now = osGetMilliseconds();
        if (m_ChangingStatus.load()) {
            lastReport = now;
        } else if (now - lastReport >= kNoResponseReportMs) {
            log("[E] AbstractThread[%s]::waitStatus(%s->%s) - no response for status change!\n", getName(),
                statusName(m_State.load()), statusName(target));
            lastReport = now;
        }
    }
    return TMS_OK;
}

int32_t AbstractThread::setStatus(int32_t state, const ParameterMap& parameters)
{
    if (state < UNINITIALIZED || state > DESTROY)
        return TMS_E_BAD_ARGUMENT;
    // Asking for the current state is a success without hook or notice, so a repeated request does
    // not run onChangeStatus twice.
    if (state == m_State.load())
        return TMS_OK;
    // Counting restarts here, so time spent before the start does not make the first tick in RUN
    // come early.
    if (state == RUN)
        m_LastTickTime.store(osGetMilliseconds());
    // The flag keeps waitStatus quiet during a slow hook. m_State is stored after the hook, so the
    // hook still sees the old state, and a thread waiting for the new one returns only when the
    // hook is done.
    m_ChangingStatus.store(true);
    onChangeStatus(state, parameters);
    m_State.store(state);
    m_ChangingStatus.store(false);
    // The new state may make a tick due before the tick timer's next planned round.
    OSTimer::getInstance().wakeForWork();
    notifyStatusChanged(false);
    return TMS_OK;
}

// Handles the queued requests on the thread's own task. A pause request leaves a stopped thread in
// STOP, a release request only sets CLOSING, which the loop checks right after handling a message,
// and an unknown id is ignored with TMS_OK.
int32_t AbstractThread::onReceiveSystemMessage(const AbstractMessage& message)
{
    const ParameterMap& parameters = message.getParameters();
    switch (message.getId()) {
    case SystemMessage::REQUEST_START:
        return setStatus(RUN, parameters);
    case SystemMessage::REQUEST_STOP:
        return setStatus(STOP, parameters);
    case SystemMessage::REQUEST_PAUSE:
        return m_State.load() == STOP ? TMS_OK : setStatus(PAUSE, parameters);
    case SystemMessage::REQUEST_RELEASE:
        return setStatus(CLOSING, parameters);
    default:
        return TMS_OK;
    }
}

// ---- Sending and events -----------------------------------------------------------------

int32_t AbstractThread::sendMessage(const AbstractMessage& message)
{
    switch (message.getKind()) {
    case AbstractMessage::KIND_SYSTEM:
        break;
    // System messages pass in any state, but user messages are refused until OPENING is over, so
    // onReceiveMessage is not given one from the queue before onInitialize has returned.
    case AbstractMessage::KIND_USER: {
        const int32_t state = m_State.load();
        if (state == UNINITIALIZED || state == OPENING)
            return TMS_E_FAILED;
        break;
    }
    default:
        return TMS_E_BAD_KIND;
    }
    // A thread sending to itself handles the message at once, ahead of those already queued. Going
    // through the queue could block it: with the queue full, sendMessageWithWaiting would wait for
    // room that only this thread can make.
    if (isCallerSelf()) {
        onReceiveMessage(message);
        return TMS_OK;
    }
    const int32_t put = m_MessageStream.put(message);
    // A full queue is logged as information rather than as an error, because
    // sendMessageWithWaiting retries on exactly this answer.
    if (put == TMS_E_FULL) {
        log("[i] AbstractThread[%s]::sendMessage (call from [%s]) - Busy!\n", getName(), callerName());
        return put;
    }
    if (put != TMS_OK) {
        log("[E] AbstractThread[%s]::sendMessage (call from [%s]) - Ignored!\n", getName(), callerName());
        return put;
    }
    // The wake follows the put, or the loop could wake to an empty queue and sleep again. An error
    // from here concerns the wake; the message itself is already queued.
    return wakeSelf(EVENT_MESSAGE);
}

// Retries only while the queue is full; any other answer goes back at once. The caller can be
// blocked for about kSendAttempts times kBusyRetryMs, after which it gets TMS_E_REFUSED instead of
// TMS_E_FULL.
int32_t AbstractThread::sendMessageWithWaiting(const AbstractMessage& message)
{
    for (uint32_t attempt = 0; attempt < kSendAttempts; ++attempt) {
        const int32_t sent = sendMessage(message);
        if (sent != TMS_E_FULL)
            return sent;
        osSleep(kBusyRetryMs);
    }
    log("[E] AbstractThread[%s]::sendMessageWithWaiting (call from [%s]) - Busy Timeout!\n", getName(), callerName());
    return TMS_E_REFUSED;
}

int32_t AbstractThread::setUserEvent(uint32_t bit)
{
    if (bit >= kUserEventCount)
        return TMS_E_BAD_ARGUMENT;
    const uint16_t flag = m_UserEventFlagId.load();
    if (flag == kNoId)
        return TMS_E_FAILED;
    // The bit is set before the wake because handleUserEvents reads the pattern after waking. Bit
    // 3 sets 0x8 and comes out as onUserEvent(3).
    if (osSetEventFlag(flag, 1u << bit) != OS_OK)
        return TMS_E_NOT_AVAILABLE;
    return wakeSelf(EVENT_USER);
}

int32_t AbstractThread::checkTick(uint32_t nowMs)
{
    const int32_t state = m_State.load();
    if (state == UNINITIALIZED || state == OPENING)
        return TMS_E_FAILED;
    const uint32_t interval = m_TickInterval.load();
    // The unsigned difference stays right when the millisecond counter wraps: nowMs 20 and a last
    // tick at 0xFFFFFFB0 give 100, so an interval of 100 is due.
    if (interval == 0 || nowMs - m_LastTickTime.load() < interval)
        return TMS_OK;
    // Stored before deciding whether a wake is worthwhile, so a skipped tick uses up its interval
    // too. Taking nowMs rather than adding the interval means a late check is not followed by a
    // burst of ticks.
    m_LastTickTime.store(nowMs);
    // The tick's work is checking the object timers and bringing back events held while the
    // thread was stopped: without either the thread sleeps on.
    if (!m_HoldsEvents.load() && !m_ObjectTimers.watch().mayBeDue(nowMs))
        return TMS_OK;
    return wakeSelf(EVENT_TICK);
}

uint32_t AbstractThread::msUntilTick(uint32_t nowMs) const
{
    const int32_t state = m_State.load();
    const uint32_t interval = m_TickInterval.load();
    if (state == UNINITIALIZED || state == OPENING || interval == 0)
        return kNoTickDue;
    // With an interval of 100 and 30 elapsed the tick is 70 away. A timer due in 250 moves the
    // answer to 250, one due in 20 leaves it at 70, and held events give 70 whatever the timers
    // say.
    const uint32_t elapsed = nowMs - m_LastTickTime.load();
    const uint32_t untilTick = elapsed >= interval ? 0 : interval - elapsed;
    if (m_HoldsEvents.load())
        return untilTick;
    // A tick before a timer can be due would not wake the thread.
    return std::max(untilTick, m_ObjectTimers.watch().msUntilDue(nowMs));
}

// With self set, this thread's own loop gets the child-status event; otherwise the parent's loop
// does, and having no parent counts as success.
int32_t AbstractThread::notifyStatusChanged(bool self)
{
    if (self)
        return wakeSelf(EVENT_CHILD_STATUS);
    AbstractThread* parent = m_Parent.load();
    if (!parent)
        return TMS_OK;
    return osWakeTask(parent->getTaskId(), EVENT_CHILD_STATUS) == OS_OK ? TMS_OK : TMS_E_NOT_AVAILABLE;
}

int32_t AbstractThread::notifySystemInfoChanged()
{
    return wakeSelf(EVENT_SYSTEM_INFO);
}

// ---- The loop ---------------------------------------------------------------------------

void AbstractThread::loop()
{
    // These steps run on the new task, and initialize does not wait for them: it may return while
    // the thread is still opening.
    setStatus(OPENING, m_InitParameters);
    onInitialize(m_InitParameters);
    setStatus(STOP, m_InitParameters);
    m_HeldEvents = 0;

    for (;;) {
        uint32_t events = 0;
        const int32_t waited = osWaitTaskEvent(&events, EVENT_ALL, OS_WAIT_FOREVER);
        // This exit comes without a release request, which is why CLOSING is set again after the
        // loop. After a request that call finds the state already there and does nothing.
        if (waited == OS_E_STOP_REQUESTED)
            break;
        events |= m_HeldEvents;
        m_HeldEvents = 0;
        const int32_t state = m_State.load();
        if (state == STOP || state == PAUSE) {
            // In STOP, a round with EVENT_USER and EVENT_MESSAGE handles only the message and
            // keeps the user event. If the message was a start request, the user event joins the
            // events of the next round.
            m_HeldEvents = events & EVENT_ALL & ~kEventsWhileHeld;
            events &= kEventsWhileHeld;
        }
        // checkTick reads this from outside the loop: held events make it wake the thread even
        // when no timer is due. With a tick interval of 0 they wait for some other event.
        m_HoldsEvents.store(m_HeldEvents != 0);

        if (events & EVENT_USER)
            handleUserEvents();
        if (events & EVENT_MESSAGE) {
            const bool goOn = handleMessage();
            // A release request has just been handled: the loop ends at once and the round's
            // remaining events are dropped.
            if (m_State.load() == CLOSING)
                break;
            if (!goOn) {
                m_LoopRoundCount.fetch_add(1);
                continue;
            }
        }
        if (events & EVENT_SYSTEM_INFO)
            updateSystemInfo();
        if (events & EVENT_TICK)
            m_ObjectTimers.checkTimers();
        if (events & EVENT_CHILD_STATUS)
            onChangeChildStatus();
        if (events)
            onEventsHandled();
        m_LoopRoundCount.fetch_add(1);
    }

    setStatus(CLOSING, AbstractMessage::emptyParameters());
    onFinalize();
    setStatus(CLOSED, AbstractMessage::emptyParameters());
    // Stored directly, not through setStatus: as soon as release sees DESTROY it tears the thread
    // down, so no hook, log line or notice to the parent may follow.
    m_State.store(DESTROY);
}

void AbstractThread::handleUserEvents()
{
    uint32_t pattern = 0;
    const int32_t polled = osPollEventFlag(&pattern, m_UserEventFlagId.load(), 0xFFFFFFFF, OS_WAIT_ANY);
    // An empty pattern is normal. Two setUserEvent calls can have both bits taken in one round,
    // and the second wake then finds nothing; pattern stays 0 and no hook runs.
    if (polled != OS_OK && polled != OS_E_NOT_MET)
        log("[E] AbstractThread[%s]::loop - flag polling failed!\n", getName());
    for (uint32_t bit = 0; bit < kUserEventCount; ++bit) {
        if (pattern & (1u << bit))
            onUserEvent(bit);
    }
}

// Takes one message per round, so other events get their turn between messages. True lets the
// round go on, also when the queue was empty; false ends it.
bool AbstractThread::handleMessage()
{
    AbstractMessage message;
    const int32_t taken = m_MessageStream.take(message);
    if (taken != TMS_OK && taken != TMS_MORE_WAITING)
        return true;
    // The others are asked for before this one is handled, so that none is left behind
    // whatever the handling does.
    if (taken == TMS_MORE_WAITING && wakeSelf(EVENT_MESSAGE) != TMS_OK)
        log("[E] AbstractThread[%s]::loop - cannot retry to receive remaining messages!\n", getName());

    if (m_State.load() == PAUSE) {
        // In PAUSE a user message is dropped, and the rest of the round is skipped.
        if (message.getKind() == AbstractMessage::KIND_SYSTEM)
            onReceiveSystemMessage(message);
        return false;
    }
    switch (message.getKind()) {
    case AbstractMessage::KIND_SYSTEM:
        onReceiveSystemMessage(message);
        break;
    case AbstractMessage::KIND_USER:
        onReceiveMessage(message);
        break;
    default:
        log("[E] AbstractThread[%s]::loop - invalid received message!\n", getName());
        break;
    }
    return true;
}

// ---- System information -----------------------------------------------------------------

int32_t AbstractThread::setParent(AbstractThread* parent)
{
    // The parent is stored first because both notices depend on it: the first wakes that parent,
    // and the second makes this thread's loop merge the parent's information.
    m_Parent.store(parent);
    notifyStatusChanged(false);
    return notifySystemInfoChanged();
}

int32_t AbstractThread::clearParent()
{
    m_Parent.store(nullptr);
    return TMS_OK;
}

int32_t AbstractThread::applySystemInfo(const SystemInfoLocalData& changes)
{
    return m_OwnSystemInfo.apply(changes);
}

int32_t AbstractThread::mergeSystemInfo(const SystemInfo& other)
{
    return m_OwnSystemInfo.merge(other);
}

int32_t AbstractThread::applySharedSystemInfo(const SystemInfoLocalData& changes)
{
    return m_SharedSystemInfo.apply(changes);
}

int32_t AbstractThread::mergeSharedSystemInfo(const SystemInfo& other)
{
    return m_SharedSystemInfo.merge(other);
}

// Values flow from the parent's own table into this thread's own table and from there into its
// shared one, so the order of the merges matters. The first error is kept as the result, but the
// second merge and the hook run regardless. Without a parent only the hook runs.
int32_t AbstractThread::updateSystemInfo()
{
    int32_t result = TMS_OK;
    if (AbstractThread* parent = m_Parent.load()) {
        result = mergeSystemInfo(parent->getOwnSystemInfo());
        const int32_t shared = mergeSharedSystemInfo(m_OwnSystemInfo);
        if (result == TMS_OK)
            result = shared;
    }
    onChangeSystemInfo();
    return result;
}

// Called on the parent from a child's teardown, hence on the thread that releases the child. The
// base class has nothing to undo; a parent that keeps track of its children overrides it.
int32_t AbstractThread::removeChildThread(AbstractThread* child)
{
    return TMS_OK;
}

int32_t AbstractThread::getSystemInfo(KVariant& out, const char* name, uint32_t index)
{
    return m_OwnSystemInfo.getValue(out, name, index);
}

bool AbstractThread::isSystemInfoChanged(const char* name, uint32_t index, bool clearFlag)
{
    return m_OwnSystemInfo.isDirty(name, index, clearFlag);
}

// Only collects the change; other threads see nothing of it before commitSystemInfo.
int32_t AbstractThread::setSystemInfo(const char* name, uint32_t index, const KVariant& value)
{
    return m_PendingChanges.set(name, index, value);
}

int32_t AbstractThread::commitSystemInfo()
{
    // Changes go to the parent's shared table, or to this thread's own shared table when it has no
    // parent. The receiver is notified after they are applied, so its loop finds them in place.
    AbstractThread* receiver = m_Parent.load();
    if (!receiver)
        receiver = this;
    int32_t result = TMS_OK;
    if (receiver->applySharedSystemInfo(m_PendingChanges) != TMS_OK)
        result = TMS_E_FAILED;
    if (receiver->notifySystemInfoChanged() != TMS_OK)
        result = TMS_E_FAILED;
    // Cleared after a failure too, so the next commit does not send these changes again; the
    // caller has to set them anew.
    m_PendingChanges.clear();
    return result;
}

// ---- Logging and the base hooks ---------------------------------------------------------

int32_t AbstractThread::log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list forConsole;
    // vlog uses up args, and a va_list cannot be read a second time, so the console line needs its
    // own copy with its own va_end.
    va_copy(forConsole, args);
    const int32_t result = m_ThreadLogger.vlog(format, args);
    if (!m_ThreadLogger.isPrepared()) {
        // Before its log exists (a failing initialize) a thread's lines still reach the console.
        ThreadLogSink::Suppress suppress;
        reportErrorAtV(kThreadSource, __LINE__, format, forConsole);
    }
    va_end(forConsole);
    va_end(args);
    return result;
}

int32_t AbstractThread::onTimer(int32_t timerId, uint32_t count)
{
    return TMS_OK;
}

// Runs on the thread's own task between OPENING and STOP. The loop does not look at the result, so
// an override cannot keep the thread from reaching STOP by returning an error.
int32_t AbstractThread::onInitialize(const ParameterMap& parameters)
{
    log("[i] AbstractThread[%s] - onInitialize\n", getName());
    return TMS_OK;
}

int32_t AbstractThread::onChangeStatus(int32_t newState, const ParameterMap& parameters)
{
    log("[i] AbstractThread[%s] - onChangeStatus(%s)\n", getName(), statusName(newState));
    return TMS_OK;
}

// The event bit says only that something changed, and several changes can merge into one call, so
// an override has to look at its children itself. It is also called in STOP and PAUSE.
int32_t AbstractThread::onChangeChildStatus()
{
    log("[i] AbstractThread[%s] - onChangeChildStatus()\n", getName());
    return TMS_OK;
}

int32_t AbstractThread::onChangeSystemInfo()
{
    log("[i] AbstractThread[%s] - onChangeSystemInfo\n", getName());
    return TMS_OK;
}

int32_t AbstractThread::onUserEvent(uint32_t bit)
{
    return TMS_OK;
}

// The loop passes only user messages here; the system case is reached when a thread sends a system
// message to itself.
int32_t AbstractThread::onReceiveMessage(const AbstractMessage& message)
{
    switch (message.getKind()) {
    case AbstractMessage::KIND_SYSTEM:
        log("[i] AbstractThread[%s] - onReceiveMessage(SYS:%d)\n", getName(), message.getId());
        break;
    case AbstractMessage::KIND_USER:
        log("[i] AbstractThread[%s] - onReceiveMessage(USER:%d)\n", getName(), message.getId());
        break;
    default:
        log("[i] AbstractThread[%s] - onReceiveMessage(Unknown:%d)\n", getName(), message.getId());
        break;
    }
    return TMS_OK;
}

// Called once at the end of a round that handled at least one event, but not after a round cut
// short by PAUSE or CLOSING.
int32_t AbstractThread::onEventsHandled()
{
    return TMS_OK;
}

// Runs between CLOSING and CLOSED on the thread's own task, while the queue, heap, log and timers
// still exist.
int32_t AbstractThread::onFinalize()
{
    log("[i] AbstractThread[%s] - onFinalize\n", getName());
    return TMS_OK;
}

} // namespace TMS
