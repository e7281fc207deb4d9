/*
 * Builds the model lock from two operating-system semaphores, hands their ids to a PrmSemaphore
 * and passes each lock and unlock call on to it. An id of 0 stands for a semaphore that could not
 * be created, a convention shared by creation, misuse reporting and deletion.
 */
#include "devctrl/devctrl_MMSMutex.h"

#include "devctrl/devctrl_LockReport_p.h"
#include "devctrl/devctrl_PrmSemaphore.h"
#include "klib/Report.h"
#include "os/os.h"

#include <new>

namespace DeviceControl {

namespace {

constexpr int32_t kNoLock = static_cast<int32_t>(0x80000000u);

uint16_t createSemaphore(const char* name, bool* failed)
{
    OSSemaphoreDescriptor descriptor {};
    // A count of 1 lets the first waiter through and holds the next one until a signal, which is
    // what lets a semaphore serve as a mutex.
    descriptor.initialCount = 1;
    descriptor.name = name;
    uint16_t id = 0;
    if (osCreateSemaphore(&id, &descriptor) != OS_OK) {
        *failed = true;
        return 0;
    }
    return id;
}

} // namespace

MMSMutex::MMSMutex(const char* firstName, const char* secondName)
{
    // One flag collects both creations: the second is tried even after the first failed, and two
    // failures give a single report.
    bool failed = false;
    m_firstSemaphore = createSemaphore(firstName ? firstName : kDefaultFirstName, &failed);
    m_secondSemaphore = createSemaphore(secondName ? secondName : kDefaultSecondName, &failed);
    if (failed)
        debugBreakReport(LockReport::kMutexSource, LockReport::kSemaphoreCreateFailed);
    m_semaphore.reset(new (std::nothrow) PrmSemaphore(m_firstSemaphore, m_secondSemaphore));
    if (!m_semaphore) {
        debugBreakReport(LockReport::kMutexSource, LockReport::kLockCreateFailed);
        // The object lives on without a PrmSemaphore, so the ids are given back now. They are
        // zeroed as well, and the destructor's later call finds nothing to delete.
        deleteSemaphores();
    }
}

MMSMutex::~MMSMutex()
{
    deleteSemaphores();
}

void MMSMutex::deleteSemaphores()
{
    if (m_firstSemaphore != 0)
        osDeleteSemaphore(m_firstSemaphore);
    if (m_secondSemaphore != 0)
        osDeleteSemaphore(m_secondSemaphore);
    m_firstSemaphore = 0;
    m_secondSemaphore = 0;
}

int32_t MMSMutex::lockShared()
{
    return m_semaphore ? m_semaphore->lockShared() : kNoLock;
}

int32_t MMSMutex::unlockShared()
{
    return m_semaphore ? m_semaphore->unlockShared() : kNoLock;
}

int32_t MMSMutex::lockExclusive()
{
    return m_semaphore ? m_semaphore->lockExclusive() : kNoLock;
}

int32_t MMSMutex::unlockExclusive()
{
    return m_semaphore ? m_semaphore->unlockExclusive() : kNoLock;
}

int32_t MMSMutex::lockParameter()
{
    return m_semaphore ? m_semaphore->lockParameter() : kNoLock;
}

int32_t MMSMutex::unlockParameter()
{
    return m_semaphore ? m_semaphore->unlockParameter() : kNoLock;
}

} // namespace DeviceControl
