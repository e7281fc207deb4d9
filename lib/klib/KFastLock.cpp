#include "klib/KFastLock.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "klib/Report.h"
#include "os/os.h"

namespace {

constexpr int32_t kMisuse = static_cast<int32_t>(0x80000000);
constexpr uint32_t kPollMilliseconds = 1;

// The location under which an unlock by a thread that is not the writer is reported.
constexpr const char* kReportSource = "lib/klib/klib_KFastLock";
constexpr int32_t kReportLine = 97;

} // namespace

int32_t getCurrentThreadIdValue(uint32_t* threadId)
{
    if (threadId == nullptr)
        return kMisuse;
    // Asked on every lock operation; a thread's id never changes, and reading it is a system call.
    thread_local const uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
    *threadId = id;
    return 0;
}

namespace KLIB {

KFastLock::KFastLock(Hook lockHook, Hook unlockHook) : m_lockHook(lockHook), m_unlockHook(unlockHook) {}

bool KFastLock::tryLockRead(uint32_t threadId)
{
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    if (m_owner != kNoOwner && m_owner == threadId) {
        ++m_readers;  // the writer reads under its own hold: no hook
        return true;
    }
    if (m_writerRecursion != 0)
        return false;
    if (m_lockHook != nullptr)
        m_lockHook(threadId);
    ++m_readers;
    return true;
}

int32_t KFastLock::lockRead(uint32_t threadId)
{
    while (!tryLockRead(threadId))
        osSleep(kPollMilliseconds);
    return 0;
}

int32_t KFastLock::unlockRead(uint32_t threadId)
{
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    if (m_readers == 0)
        return kMisuse;
    --m_readers;
    if (m_unlockHook != nullptr)
        m_unlockHook(threadId);
    return 0;
}

bool KFastLock::tryLockWrite(uint32_t threadId)
{
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    if (m_owner != kNoOwner && m_owner == threadId) {
        ++m_writerRecursion;
        return true;
    }
    if (m_readers != 0 || m_writerRecursion != 0)
        return false;
    if (m_lockHook != nullptr)
        m_lockHook(threadId);
    m_writerRecursion = 1;
    m_owner = threadId;
    return true;
}

int32_t KFastLock::lockWrite(uint32_t threadId)
{
    while (!tryLockWrite(threadId))
        osSleep(kPollMilliseconds);
    return 0;
}

int32_t KFastLock::unlockWrite(uint32_t threadId)
{
    // Only the owner itself can change the owner from its own id, so this check holds below.
    if (threadId == kNoOwner || getOwner() != threadId) {
        debugBreakReport(kReportSource, kReportLine);
        return kMisuse;
    }
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    if (m_writerRecursion == 0)
        return kMisuse;
    --m_writerRecursion;
    if (m_unlockHook != nullptr)
        m_unlockHook(threadId);
    if (m_writerRecursion == 0)
        m_owner = kNoOwner;
    return 0;
}

int32_t KFastLock::getReaderCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    return m_readers;
}

int32_t KFastLock::getWriterRecursion() const
{
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    return m_writerRecursion;
}

uint32_t KFastLock::getOwner() const
{
    std::lock_guard<std::recursive_mutex> guard(m_criticalSection);
    return m_owner;
}

} // namespace KLIB
