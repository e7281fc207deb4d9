/*
 * Builds a recursive lock from an OS semaphore by remembering the owner's task id and how often it
 * came back. lock() waits only when the caller is not the owner, and unlock() signals only on the
 * outermost release.
 */
#include "RecPlay/Core/RecPlayMutex.h"

#include "klib/Report.h"
#include "os/os.h"

namespace RecPlay {
namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
constexpr const char* kSourcePath = "lib/RecPlay/Core/RecPlayMutex";

// The caller's OS task id; false (reported) when it has none.
bool callerId(int32_t& id)
{
    uint16_t task = 0;
    if (osGetTaskId(&task) != 0 || task == 0) {
        debugBreakReport(kSourcePath, __LINE__);
        return false;
    }
    id = task;
    return true;
}

} // namespace

RecPlayMutex::RecPlayMutex()
{
    uint16_t id = 0;
    const OSSemaphoreDescriptor descriptor{0, 0, 1, "RecPlayMutex"};
    if (osCreateSemaphore(&id, &descriptor) == 0)
        m_semaphore = id;
}

RecPlayMutex::~RecPlayMutex()
{
    if (isValid())
        osDeleteSemaphore(static_cast<uint16_t>(m_semaphore));
}

int32_t RecPlayMutex::lock()
{
    int32_t caller = kFree;
    if (!isValid() || !callerId(caller))
        return kFailure;
    if (m_owner.load() == caller) {
        ++m_count;
        return 0;
    }
    if (osWaitSemaphore(static_cast<uint16_t>(m_semaphore)) != 0)
        return kFailure;
    m_owner.store(caller);
    // Counts repeats only, so it needs no atomic: just the owner touches it. Three locks leave 2;
    // two unlocks count down and the third signals.
    m_count = 0;
    return 0;
}

int32_t RecPlayMutex::unlock()
{
    int32_t caller = kFree;
    if (!isValid() || !callerId(caller))
        return kFailure;
    if (m_owner.load() != caller) {
        debugBreakReport(kSourcePath, __LINE__);
        return kFailure;
    }
    if (m_count > 0) {
        --m_count;
        return 0;
    }
    m_count = 0;
    // Must precede the signal, or it could wipe out the next owner's id.
    m_owner.store(kFree);
    osSignalSemaphore(static_cast<uint16_t>(m_semaphore));
    return 0;
}

} // namespace RecPlay
