#pragma once

namespace VCOM {

// Holds the interface lock ("VSWSINT") for one scope.
class InterfaceLock {
public:
    InterfaceLock();
    ~InterfaceLock();
    InterfaceLock(const InterfaceLock&) = delete;
    InterfaceLock& operator=(const InterfaceLock&) = delete;

    // False when the lock could not be taken (the semaphore is missing).
    bool isHeld() const { return m_held; }

private:
    bool m_held;
};

} // namespace VCOM
