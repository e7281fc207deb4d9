#pragma once

#include "TMS/IOSTimerCallback.h"
#include "TMS/TMSMutex.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TMS {

class AbstractThread;

// Registered threads by name, in name order (names compared byte by byte).
using ThreadMap = std::map<std::string, AbstractThread*>;

// The process-wide registry of the threads, by name and by task id. Unknown names and ids
// resolve to the null thread, which accepts and ignores everything. As the tick timer's
// callback it asks every thread on the 10 ms rounds whether its tick is due, and lets the timer
// sleep through the rounds before the next tick any thread can have.
class ThreadRepository : public IOSTimerCallback {
public:
    static constexpr uint32_t kTickPeriodMs = 10;

    ThreadRepository();
    ~ThreadRepository() override;
    ThreadRepository(const ThreadRepository&) = delete;
    ThreadRepository& operator=(const ThreadRepository&) = delete;

    // The thread of that name; the null thread for an unknown or null name, without a
    // repository or with an invalid lock.
    static AbstractThread* findThread(const char* name);
    // The same by task id.
    static AbstractThread* lookupTaskId(uint16_t taskId);

    // checkTick on every registered thread, in name order, with one clock reading; returns the
    // milliseconds until the next tick due (at most kLongestQuietMs).
    uint32_t onTimer() override;
    // Bounds the timer's sleep, so a test clock moved ahead is seen soon.
    static constexpr uint32_t kLongestQuietMs = 100;

    // See registerThread and unregisterThread.
    int32_t add(AbstractThread* thread);
    int32_t remove(AbstractThread* thread);
    AbstractThread* byName(const char* name);
    AbstractThread* byTaskId(uint16_t taskId);
    const ThreadMap& names() const { return m_Names; }
    // The threads in name order, copied under the lock.
    std::vector<AbstractThread*> snapshot();

private:
    ThreadMap m_Names;
    std::map<uint16_t, AbstractThread*> m_TaskIds;
    TMSMutex m_Lock;
};

// Creates the repository and starts the 10 ms tick timer with it; 0 when it exists already;
// 0x80000000 when it cannot be allocated.
int32_t createThreadRepository();
// Stops the tick timer, frees the repository and the null thread; 0.
int32_t destroyThreadRepository();
// Enters the thread under its name and task id, replacing any thread there; 0; 0x80000003 for
// the null thread (or none), 0x80000004 for an invalid lock, 0x80000000 without repository.
int32_t registerThread(AbstractThread* thread);
// Removes the thread's entries; 0; 0x80000003 when its name is not registered to it or for the
// null thread, 0x80000004, 0x80000000 as above.
int32_t unregisterThread(AbstractThread* thread);
AbstractThread* findThreadByTaskId(uint16_t taskId);
// The thread the caller runs on; the null thread for threads outside the system.
AbstractThread* getCurrentThread();
// Made on first use, freed with the repository.
AbstractThread* getNullThread();
// Iteration over the name map; callers outside the repository hold no lock, so they iterate
// only while no thread is initialised or released.
ThreadMap::const_iterator getThreadMapBegin();
// The registered threads in the repository's order, copied under its lock: safe while threads
// register. Empty without a repository.
std::vector<AbstractThread*> copyThreadList();
ThreadMap::const_iterator getThreadMapEnd();

} // namespace TMS
