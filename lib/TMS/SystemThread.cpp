/*
 * Runs a thread that starts its children stage by stage, releases them in falling stages and
 * passes system information between them. m_Phase and m_CurrentStage drive this: entering RUN
 * starts the first stage, and onChangeChildStatus then goes on with starting or releasing
 * according to the phase. release, called from another thread, sets the releasing phase and polls
 * until those rounds report the end. The child list has its own lock, and starting or releasing
 * children works on a copy taken under it.
 */
#include "TMS/SystemThread.h"

#include "TMS/AbstractMessage.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"
#include "klib/Report.h"
#include "os/os.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t kLastStage = 0xFF;

bool isRunning(int32_t state)
{
    return state == TMS::AbstractThread::RUN;
}

bool isClosed(int32_t state)
{
    return state >= TMS::AbstractThread::CLOSED;
}

} // namespace

namespace TMS {

SystemThread::SystemThread(uint32_t messageRingLength)
    : AbstractThread(messageRingLength)
    , m_ChildLock(nullptr)
{
}

// Waits only when the thread has a task and is not yet released, and not when it destroys itself,
// since it would then be waiting for its own rounds.
SystemThread::~SystemThread()
{
    if (m_Phase.load() != PHASE_RELEASED && getTaskId() != kNoId && !isCallerSelf()) {
        releaseChildrenAndWait();
        AbstractThread::release();
    }
}

int32_t SystemThread::initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize,
    uint32_t heapSize, uint32_t logLines, uint32_t tickIntervalMs, const ParameterMap& parameters)
{
    if (!m_ChildLock.isValid())
        return TMS_NO_THREAD_LOCK;
    // A root released before starts its children again when it is initialised anew.
    if (getStatus() == UNINITIALIZED && getTaskId() == kNoId) {
        m_Phase.store(PHASE_STARTING);
        m_CurrentStage.store(0);
    }
    return AbstractThread::initialize(
        name, priority, startStage, stackSize, heapSize, logLines, tickIntervalMs, parameters);
}

// Gives a snapshot, so callers can start, release or notify children without holding the child
// lock.
std::vector<AbstractThread*> SystemThread::copyChildren()
{
    if (!m_ChildLock.isValid())
        return {};
    TMSMutexLocker locker(&m_ChildLock);
    return m_Children;
}

// True for an empty list, so without children the first starting or releasing round ends its
// phase.
bool SystemThread::areAllChildren(bool (*test)(int32_t state))
{
    const std::vector<AbstractThread*> children = copyChildren();
    return std::all_of(
        children.begin(), children.end(), [test](AbstractThread* child) { return test(child->getStatus()); });
}

int32_t SystemThread::addChildThread(AbstractThread* child)
{
    // The child must be the very thread the repository finds under its name; another one of the
    // same name is refused.
    if (!child || child->isNull() || ThreadRepository::findThread(child->getName()) != child)
        return TMS_E_FAILED;
    if (!m_ChildLock.isValid())
        return TMS_E_NOT_AVAILABLE;
    {
        TMSMutexLocker locker(&m_ChildLock);
        if (std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end())
            return TMS_E_REFUSED;
        m_Children.push_back(child);
    }
    // Done after the child lock is left. Both copies of the child are filled from this thread's
    // own copy before the child is told of the change.
    child->setParent(this);
    child->mergeSystemInfo(getOwnSystemInfo());
    child->mergeSharedSystemInfo(getOwnSystemInfo());
    child->notifySystemInfoChanged();
    return TMS_OK;
}

int32_t SystemThread::removeChildThread(AbstractThread* child)
{
    if (!m_ChildLock.isValid())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(&m_ChildLock);
    const auto it = std::find(m_Children.begin(), m_Children.end(), child);
    if (it == m_Children.end())
        return TMS_E_REFUSED;
    child->clearParent();
    m_Children.erase(it);
    return TMS_OK;
}

// A stage without children counts as running, which lets startNextStage pass over gaps.
bool SystemThread::isStageRunning(uint8_t stage)
{
    if (!m_ChildLock.isValid())
        return false;
    for (AbstractThread* child : copyChildren()) {
        if (child->getStartStage() == stage && child->getStatus() != RUN)
            return false;
    }
    return true;
}

int32_t SystemThread::startChildThreads(uint8_t stage)
{
    log("[i] SystemThread[%s]::startChildThreads - (stage = %d)\n", getName(), stage);
    int32_t result = TMS_OK;
    for (AbstractThread* child : copyChildren()) {
        const int32_t state = child->getStatus();
        // Children past STOP are left alone, so a repeated call for a stage does not start them
        // twice.
        if (child->getStartStage() != stage || state > STOP)
            continue;
        const std::string childName = child->getName() ? child->getName() : "";
        log("[i] SystemThread[%s]::startChildThreads - %s\n", getName(), childName.c_str());
        if (child->start(AbstractMessage::emptyParameters()) != TMS_OK) {
            log("[E] SystemThread[%s]::startChildThreads - Cannot start thread[%s]!\n", getName(), childName.c_str());
            result = TMS_E_FAILED;
        }
    }
    return result;
}

int32_t SystemThread::onInitialize(const ParameterMap& parameters)
{
    const int32_t result = AbstractThread::onInitialize(parameters);
    m_CurrentStage.store(getStartStage());
    return result;
}

int32_t SystemThread::onChangeStatus(int32_t newState, const ParameterMap& parameters)
{
    const int32_t result = AbstractThread::onChangeStatus(newState, parameters);
    if (newState == RUN)
        startChildThreads(m_CurrentStage.load());
    return result;
}

int32_t SystemThread::onChangeChildStatus()
{
    const int32_t result = AbstractThread::onChangeChildStatus();
    switch (m_Phase.load()) {
    case PHASE_STARTING:
        startNextStage();
        break;
    case PHASE_RELEASING:
        releaseChildThreads();
        break;
    default:
        break;
    }
    return result;
}

// With children in stages 1 and 5, stage 5 is started once every child of stage 1 runs: stages 2
// to 4 are empty and skipped. When all children run, the phase changes and later status changes
// start nothing.
void SystemThread::startNextStage()
{
    if (!isStageRunning(m_CurrentStage.load()))
        return;
    if (areAllChildren(isRunning)) {
        m_Phase.store(PHASE_RUNNING);
        return;
    }
    // The counter is wider than a stage: in 8 bits it would wrap from 255 to 0 and the loop
    // condition would always hold.
    for (uint32_t stage = m_CurrentStage.load() + 1u; stage <= kLastStage; ++stage) {
        if (!isStageRunning(static_cast<uint8_t>(stage))) {
            m_CurrentStage.store(static_cast<uint8_t>(stage));
            startChildThreads(static_cast<uint8_t>(stage));
            return;
        }
    }
}

void SystemThread::releaseChildThreads()
{
    const uint8_t stage = m_CurrentStage.load();
    log("[i] SystemThread[%s]::releaseChildThreads - (stage = %d)\n", getName(), stage);
    for (AbstractThread* child : copyChildren()) {
        if (child->getStartStage() != stage || child->getStatus() >= CLOSING)
            continue;
        const std::string childName = child->getName() ? child->getName() : "";
        log("[i] SystemThread[%s]::releaseChildThreads - %s\n", getName(), childName.c_str());
        if (child->release() != TMS_OK)
            log("[E] SystemThread[%s]::releaseChildThreads - Cannot release thread[%s]!\n", getName(),
                childName.c_str());
    }
    if (areAllChildren(isClosed)) {
        m_Phase.store(PHASE_RELEASED);
        return;
    }
    const std::vector<AbstractThread*> children = copyChildren();
    const auto liveFrom = [&children](uint32_t lowest) {
        return std::any_of(children.begin(), children.end(), [lowest](AbstractThread* child) {
            return child->getStartStage() >= lowest && !isClosed(child->getStatus());
        });
    };
    // Goes down until some child at or above the tried stage is not closed. From stage 5 with only
    // a stage 1 child left, 4, 3 and 2 are passed and next is 1; with a stage 5 child still
    // closing, next is 4. At stage 0 next stays 0 and no round is asked for here.
    uint32_t next = stage;
    while (next > 0) {
        --next;
        if (liveFrom(next))
            break;
    }
    if (next != stage) {
        m_CurrentStage.store(static_cast<uint8_t>(next));
        // Released children have raised the next round already; a stage whose round released
        // nobody has not, so the root asks for it itself.
        notifyStatusChanged(true);
    }
}

void SystemThread::releaseChildrenAndWait()
{
    {
        TMSMutexLocker locker(&m_ChildLock);
        if (!m_Children.empty()) {
            const auto highest = std::max_element(m_Children.begin(), m_Children.end(),
                [](AbstractThread* a, AbstractThread* b) { return a->getStartStage() < b->getStartStage(); });
            // Begins at the highest stage, so release runs in the opposite direction to starting.
            // The stage is stored before the phase because a releasing round reads it.
            m_CurrentStage.store((*highest)->getStartStage());
        }
        m_Phase.store(PHASE_RELEASING);
    }
    notifyStatusChanged(true);
    uint32_t lastReport = osGetMilliseconds();
    while (m_Phase.load() != PHASE_RELEASED) {
        osSleep(kStatusPollMs);
        const uint32_t now = osGetMilliseconds();
        // Unsigned subtraction holds across the clock's wrap: from 0xFFFFFF00 to 0x00000100 gives
        // 0x200, 512 ms. The report repeats at each interval while the wait goes on.
        if (now - lastReport >= kNoResponseReportMs) {
            log("[E] SystemThread[%s]::release() - no response for status change!\n", getName());
            lastReport = now;
        }
    }
}

int32_t SystemThread::release()
{
    if (m_Phase.load() == PHASE_RELEASED)
        return TMS_OK;
    if (isCallerSelf()) {
        K_DBGBRK();
        return TMS_E_FAILED;
    }
    // Without a task no round would run to end the wait, so only the base release is done.
    if (getTaskId() != kNoId)
        releaseChildrenAndWait();
    return AbstractThread::release();
}

int32_t SystemThread::addSystemInfo(const SystemInfoDeclaration* declarations, uint32_t count)
{
    const int32_t own = getOwnSystemInfo().addItems(declarations, count);
    const int32_t shared = getSharedSystemInfo().addItems(declarations, count);
    updateSystemInfo();
    // Since TMS_OK is 0, a single failure passes through the OR unchanged. The update has run in
    // either case.
    return (own == TMS_OK && shared == TMS_OK) ? TMS_OK : (own | shared);
}

// A thread with a parent merges its shared copy upwards and wakes the parent. A thread without one
// merges the shared copy into its own and notifies its children, so the change travels down.
int32_t SystemThread::updateSystemInfo()
{
    if (AbstractThread* parent = getParent()) {
        const int32_t merged = parent->mergeSharedSystemInfo(getSharedSystemInfo());
        const int32_t woken = parent->notifySystemInfoChanged();
        return merged != TMS_OK ? merged : woken;
    }
    const int32_t merged = mergeSystemInfo(getSharedSystemInfo());
    getOwnSystemInfo().dump(true);
    onChangeSystemInfo();
    for (AbstractThread* child : copyChildren())
        child->notifySystemInfoChanged();
    return merged;
}

} // namespace TMS
