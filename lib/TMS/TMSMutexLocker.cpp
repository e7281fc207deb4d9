#include "TMS/TMSMutexLocker.h"

#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexReport_p.h"
#include "TMS/TMSResult.h"
#include "klib/Report.h"

TMSMutexLocker::TMSMutexLocker(TMS::TMSMutex* mutex)
{
    if (!mutex) {
        debugBreakReport(TMS::MutexReport::kSource, TMS::MutexReport::kNullGuard);
        return;
    }
    // A lock that failed is not held, so it is not unlocked either.
    if (mutex->lock() == TMS::TMS_OK)
        m_Mutex = mutex;
}

TMSMutexLocker::~TMSMutexLocker()
{
    if (m_Mutex)
        m_Mutex->unlock();
}
