#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace ZEPHRA {

// The mark of the running editor: a lock file held for the life of the process. A lock left by
// a process that ended is taken over.
class SingleInstanceLock {
public:
    enum Outcome { kAcquired, kHeldElsewhere, kUnavailable };

    explicit SingleInstanceLock(const QString& lockFilePath);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // kUnavailable when the lock file cannot be made at all (no runtime folder, no rights).
    Outcome tryAcquire();
    bool isHeld() const;

private:
    std::unique_ptr<QLockFile> m_Lock;
};

} // namespace ZEPHRA
