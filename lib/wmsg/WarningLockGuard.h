#pragma once

namespace TMS {
class TMSMutex;
}

namespace WMSG {

// Holds the "Warning" lock for a scope when it could be taken.
class WarningLockGuard {
public:
    explicit WarningLockGuard(TMS::TMSMutex* lock);
    ~WarningLockGuard();
    WarningLockGuard(const WarningLockGuard&) = delete;
    WarningLockGuard& operator=(const WarningLockGuard&) = delete;

    bool isLocked() const { return m_lock != nullptr; }

private:
    TMS::TMSMutex* m_lock;
};

} // namespace WMSG
