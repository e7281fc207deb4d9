/*
 * Holds the process-wide register of threads, keyed by name and by task id, and answers failed
 * look-ups with a shared null thread instead of a null pointer. The free functions reach the
 * repository through an atomic pointer that createThreadRepository sets before it starts the timer
 * driving onTimer. The register stores plain pointers and deletes no registered thread, so a
 * thread has to be unregistered before it goes away.
 */
#include "TMS/ThreadRepository.h"

#include "TMS/AbstractThread.h"
#include "TMS/NullThread.h"
#include "TMS/OSTimer.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"
#include "klib/HeapBlock.h"
#include "klib/HeapTable.h"
#include "klib/Report.h"
#include "os/os.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

constexpr const char* kSource = "lib/TMS/ThreadRepository";
constexpr int32_t kNullThreadFailedLine = 201;

// Null before creation and after destruction; look-ups then give the null thread, and registering
// fails.
std::atomic<TMS::ThreadRepository*> g_Repository { nullptr };
std::atomic<TMS::NullThread*> g_NullThread { nullptr };
// Serialises making and deleting the null thread; once it exists, getNullThread reads the atomic
// pointer without this mutex.
std::mutex g_NullThreadCreation;
// Stands in when there is no repository, so that begin and end come from the same map and a loop
// over them runs zero times.
const TMS::ThreadMap g_NoThreads;

} // namespace

namespace TMS {

ThreadRepository::ThreadRepository()
    : m_Lock("ThreadRepository")
{
}

ThreadRepository::~ThreadRepository() = default;

// An unknown or null name, an invalid lock and an absent repository all end in the null thread, so
// callers need no null check.
AbstractThread* ThreadRepository::findThread(const char* name)
{
    ThreadRepository* repository = g_Repository.load();
    AbstractThread* thread = repository ? repository->byName(name) : nullptr;
    return thread ? thread : getNullThread();
}

AbstractThread* ThreadRepository::lookupTaskId(uint16_t taskId)
{
    ThreadRepository* repository = g_Repository.load();
    AbstractThread* thread = repository ? repository->byTaskId(taskId) : nullptr;
    return thread ? thread : getNullThread();
}

AbstractThread* ThreadRepository::byName(const char* name)
{
    if (!name || !m_Lock.isValid())
        return nullptr;
    TMSMutexLocker locker(&m_Lock);
    const auto it = m_Names.find(name);
    return it == m_Names.end() ? nullptr : it->second;
}

AbstractThread* ThreadRepository::byTaskId(uint16_t taskId)
{
    if (!m_Lock.isValid())
        return nullptr;
    TMSMutexLocker locker(&m_Lock);
    const auto it = m_TaskIds.find(taskId);
    return it == m_TaskIds.end() ? nullptr : it->second;
}

// Copies the pointers under the lock so that the caller can walk them without holding it. The copy
// does not follow later changes, nor does it keep the threads alive.
std::vector<AbstractThread*> ThreadRepository::snapshot()
{
    std::vector<AbstractThread*> threads;
    if (!m_Lock.isValid())
        return threads;
    TMSMutexLocker locker(&m_Lock);
    threads.reserve(m_Names.size());
    for (const auto& entry : m_Names)
        threads.push_back(entry.second);
    return threads;
}

int32_t ThreadRepository::add(AbstractThread* thread)
{
    // The name and the task id become the keys below, so a thread must have both before it is
    // added.
    if (!thread || thread->isNull() || !thread->getName())
        return TMS_E_REFUSED;
    if (!m_Lock.isValid())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(&m_Lock);
    // An entry with the same key is replaced: of two threads named "A" with ids 5 and 6, the name
    // finds the later one, while id 5 still finds the earlier.
    m_Names[thread->getName()] = thread;
    m_TaskIds[thread->getTaskId()] = thread;
    // The last quiet time that onTimer returned did not take this thread into account.
    OSTimer::getInstance().wakeForWork();
    return TMS_OK;
}

int32_t ThreadRepository::remove(AbstractThread* thread)
{
    if (!thread || thread->isNull())
        return TMS_E_REFUSED;
    if (!m_Lock.isValid())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(&m_Lock);
    // Only this thread's own entries go: a thread that replaced it under its name stays.
    const auto byTask = m_TaskIds.find(thread->getTaskId());
    // Done before the name is checked, so a replaced thread still loses its id. If "A" now belongs
    // to the thread with id 6, removing the one with id 5 erases 5, keeps "A" and answers
    // TMS_E_REFUSED.
    if (byTask != m_TaskIds.end() && byTask->second == thread)
        m_TaskIds.erase(byTask);
    const char* name = thread->getName();
    const auto named = name ? m_Names.find(name) : m_Names.end();
    if (named == m_Names.end() || named->second != thread)
        return TMS_E_REFUSED;
    m_Names.erase(named);
    return TMS_OK;
}

// Checks each named thread's tick and returns the shortest wait, capped at kLongestQuietMs: waits
// of 40 and 15 ms below that cap give 15. One reading of the clock serves the whole pass.
uint32_t ThreadRepository::onTimer()
{
    if (!m_Lock.isValid())
        return kLongestQuietMs;
    TMSMutexLocker locker(&m_Lock);
    const uint32_t now = osGetMilliseconds();
    uint32_t quietMs = kLongestQuietMs;
    for (const auto& entry : m_Names) {
        // Comes before msUntilTick so that the wait reflects a tick handled just now. m_Lock is
        // held meanwhile: a look-up from this same thread may lock it again, but those of other
        // threads wait for the pass to end.
        entry.second->checkTick(now);
        quietMs = std::min(quietMs, entry.second->msUntilTick(now));
    }
    return quietMs;
}

int32_t createThreadRepository()
{
    if (g_Repository.load())
        return TMS_OK;
    ThreadRepository* repository = KLIB::newObject<ThreadRepository>(KLIB::kProcessHeapId, "ThreadRepository");
    if (!repository)
        return TMS_E_FAILED;
    // Published before the timer starts, so look-ups made during the first pass already find it.
    // If the start fails, its result goes to the caller and the repository stays in place.
    g_Repository.store(repository);
    return OSTimer::getInstance().start(ThreadRepository::kTickPeriodMs, repository);
}

int32_t destroyThreadRepository()
{
    // The timer was given the repository to call, so it is stopped before that object is deleted.
    OSTimer::getInstance().stop();
    // The exchange clears the pointer before the deletion begins, so look-ups starting after it
    // get the null thread.
    KLIB::deleteObject(g_Repository.exchange(nullptr));
    std::lock_guard<std::mutex> creation(g_NullThreadCreation);
    // Null thread pointers handed out earlier end here; a later getNullThread makes a new object.
    KLIB::deleteObject(g_NullThread.exchange(nullptr));
    return TMS_OK;
}

int32_t registerThread(AbstractThread* thread)
{
    ThreadRepository* repository = g_Repository.load();
    return repository ? repository->add(thread) : TMS_E_FAILED;
}

int32_t unregisterThread(AbstractThread* thread)
{
    ThreadRepository* repository = g_Repository.load();
    return repository ? repository->remove(thread) : TMS_E_FAILED;
}

std::vector<AbstractThread*> copyThreadList()
{
    ThreadRepository* repository = g_Repository.load();
    return repository ? repository->snapshot() : std::vector<AbstractThread*>();
}

AbstractThread* findThreadByTaskId(uint16_t taskId)
{
    return ThreadRepository::lookupTaskId(taskId);
}

AbstractThread* getCurrentThread()
{
    uint16_t taskId = 0;
    if (osGetTaskId(&taskId) != OS_OK)
        return getNullThread();
    return ThreadRepository::lookupTaskId(taskId);
}

// Creates the null thread on first use. Its construction runs under a mutex that is not recursive,
// so the NullThread constructor must not call back into this function.
AbstractThread* getNullThread()
{
    if (NullThread* existing = g_NullThread.load())
        return existing;
    std::lock_guard<std::mutex> creation(g_NullThreadCreation);
    // Tested again because another thread may have created it while this one waited for the mutex;
    // otherwise a second object would replace the first.
    if (NullThread* existing = g_NullThread.load())
        return existing;
    NullThread* created = KLIB::newObject<NullThread>(KLIB::kProcessHeapId, "NullThread");
    if (!created) {
        // Every look-up answers with this thread; there is no sound way on without it.
        debugBreakReport(kSource, kNullThreadFailedLine);
        std::abort();
    }
    g_NullThread.store(created);
    return created;
}

// Does not take m_Lock itself, so threads must not unregister during a walk, as erasing an entry
// invalidates iterators to it. copyThreadList suits callers that cannot ensure this.
ThreadMap::const_iterator getThreadMapBegin()
{
    ThreadRepository* repository = g_Repository.load();
    return repository ? repository->names().begin() : g_NoThreads.begin();
}

ThreadMap::const_iterator getThreadMapEnd()
{
    ThreadRepository* repository = g_Repository.load();
    return repository ? repository->names().end() : g_NoThreads.end();
}

} // namespace TMS
