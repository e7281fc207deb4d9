#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace MMSFUNC {
class RecursiveMutex;
}

namespace FrontEndTest {

// A thread that takes the mutex (waiting as long as needed) and holds it until released.
class MutexHolder {
public:
    explicit MutexHolder(MMSFUNC::RecursiveMutex& mutex);
    // Releases and waits for the thread.
    ~MutexHolder();
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

    // True once the thread holds the mutex; waits at most that long for it.
    bool holdsWithin(std::chrono::milliseconds wait);
    void release();

private:
    std::mutex m_stateMutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_released = false;
    std::thread m_thread;
};

} // namespace FrontEndTest
