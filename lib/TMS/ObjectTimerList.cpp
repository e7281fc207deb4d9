/*
 * Keeps one thread's timers in a list and runs their due checks under the shared lock. Operations
 * on timers test the lock first, take it and then use the private find, which takes no lock
 * itself. checkTimers is the periodic entry: it opens a round on the watch, checks the created
 * timers and closes the round with the earliest expiry left. setTimer hands the same watch to the
 * timers.
 */
#include "TMS/ObjectTimerList.h"

#include "TMS/NullObjectTimer.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"

#include <vector>

namespace TMS {

bool ObjectTimerList::hasValidLock() const
{
    return m_Lock && m_Lock->isValid();
}

void ObjectTimerList::attach(TMSMutex* lock)
{
    m_Lock = lock;
    // Without a valid lock there is nothing to take, so the list is emptied directly.
    if (!hasValidLock()) {
        m_Timers.clear();
        return;
    }
    TMSMutexLocker locker(m_Lock);
    m_Timers.clear();
}

ObjectTimerList::Timers::iterator ObjectTimerList::find(int32_t id)
{
    for (auto it = m_Timers.begin(); it != m_Timers.end(); ++it) {
        if (it->getId() == id)
            return it;
    }
    return m_Timers.end();
}

int32_t ObjectTimerList::setTimer(int32_t id, uint32_t intervalMs, bool oneShot, IObjectTimerObserver* observer)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    auto it = find(id);
    if (it == m_Timers.end())
        it = m_Timers.emplace(m_Timers.end());
    // An interval of 0 makes setup refuse and change nothing, so an existing timer of that id
    // keeps its earlier values.
    it->setup(id, intervalMs, oneShot, observer, &m_Watch);
    return TMS_OK;
}

int32_t ObjectTimerList::removeTimer(int32_t id, bool clearOnly)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    auto it = find(id);
    if (it == m_Timers.end())
        return TMS_E_UNKNOWN;
    if (clearOnly)
        it->clear();
    else
        m_Timers.erase(it);
    return TMS_OK;
}

ObjectTimerList::Timers::iterator ObjectTimerList::findTimer(int32_t id)
{
    if (!hasValidLock())
        return m_Timers.end();
    TMSMutexLocker locker(m_Lock);
    return find(id);
}

IObjectTimer& ObjectTimerList::getTimer(int32_t id)
{
    if (!hasValidLock())
        return NullObjectTimer::getInstance();
    TMSMutexLocker locker(m_Lock);
    auto it = find(id);
    if (it == m_Timers.end())
        return NullObjectTimer::getInstance();
    return *it;
}

int32_t ObjectTimerList::checkTimers()
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    m_Watch.beginCheck();
    // An observer may change the list, so each timer is looked up again by its id.
    std::vector<int32_t> ids;
    ids.reserve(m_Timers.size());
    // Entries that are not created are left out, cleared ones included. A timer that an observer
    // adds during the round is first checked in the next one.
    for (const ObjectTimer& timer : m_Timers) {
        if (timer.isCreated())
            ids.push_back(timer.getId());
    }
    for (int32_t id : ids) {
        auto it = find(id);
        if (it != m_Timers.end())
            it->check();
    }
    publishNextDue();
    return TMS_OK;
}

// The first running timer is taken as it is, since the initial 0 is no real time. With 0xFFFFFFF0
// held and another timer due at 0x00000010, the difference is 0x20, positive, so the held value
// stays although it is the larger number.
void ObjectTimerList::publishNextDue()
{
    bool anyRunning = false;
    uint32_t nextDue = 0;
    for (const ObjectTimer& timer : m_Timers) {
        if (!timer.isRunning())
            continue;
        // The millisecond clock wraps: the earlier expiry is the one behind the other.
        if (!anyRunning || static_cast<int32_t>(timer.nextDue() - nextDue) < 0)
            nextDue = timer.nextDue();
        anyRunning = true;
    }
    m_Watch.endCheck(anyRunning, nextDue);
}

int32_t ObjectTimerList::clearAll()
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    m_Timers.clear();
    return TMS_OK;
}

} // namespace TMS
