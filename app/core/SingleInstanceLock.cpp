/*
 * Wraps one QLockFile and sorts its result into three outcomes, so that a caller can tell a
 * running editor from a lock that cannot be made.
 */
#include "core/SingleInstanceLock.h"

#include <QLockFile>

namespace ZEPHRA {

SingleInstanceLock::SingleInstanceLock(const QString& lockFilePath)
    : m_Lock(std::make_unique<QLockFile>(lockFilePath))
{
}

SingleInstanceLock::~SingleInstanceLock() = default;

SingleInstanceLock::Outcome SingleInstanceLock::tryAcquire()
{
    // QLockFile refuses to lock twice through the same object, so a repeated call must answer
    // here.
    if (m_Lock->isLocked())
        return kAcquired;
    if (m_Lock->tryLock(0))
        return kAcquired;
    return m_Lock->error() == QLockFile::LockFailedError ? kHeldElsewhere : kUnavailable;
}

bool SingleInstanceLock::isHeld() const
{
    return m_Lock->isLocked();
}

} // namespace ZEPHRA
