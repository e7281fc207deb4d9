#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace VCOM {

// A named OS-layer semaphore used as a lock by the socket objects. When it
// cannot be made the objects run without it and the trace hook is told.
class VComSemaphore {
public:
    struct TraceTexts {
        const char* createFailed;
        const char* enterFailed;
        const char* leaveFailed;
    };

    VComSemaphore(const char* name, TraceTexts texts)
        : m_name(name)
        , m_texts(texts)
    {
    }
    VComSemaphore(const VComSemaphore&) = delete;
    VComSemaphore& operator=(const VComSemaphore&) = delete;

    // Makes the semaphore when it does not exist yet.
    void ensureCreated();
    // True when the lock is held (leave must follow).
    bool enter();
    void leave();

private:
    const char* m_name;
    TraceTexts m_texts;
    std::mutex m_creation;
    std::atomic<uint16_t> m_id { 0 };
};

// Holds a VComSemaphore for one scope.
class VComSemaphoreGuard {
public:
    explicit VComSemaphoreGuard(VComSemaphore& semaphore)
        : m_semaphore(semaphore)
        , m_held(semaphore.enter())
    {
    }
    ~VComSemaphoreGuard()
    {
        if (m_held)
            m_semaphore.leave();
    }
    VComSemaphoreGuard(const VComSemaphoreGuard&) = delete;
    VComSemaphoreGuard& operator=(const VComSemaphoreGuard&) = delete;

private:
    VComSemaphore& m_semaphore;
    bool m_held;
};

} // namespace VCOM
