#include "TMS/OSTimer.h"

#include "TMS/IOSTimerCallback.h"
#include "TMS/TMSResult.h"

#include <chrono>
#include <system_error>

namespace TMS {

OSTimer& OSTimer::getInstance()
{
    static OSTimer instance;
    return instance;
}

OSTimer::~OSTimer()
{
    stop();
}

bool OSTimer::isRunning() const
{
    std::lock_guard<std::mutex> control(m_Control);
    return m_Thread.joinable();
}

int32_t OSTimer::start(uint32_t periodMs, IOSTimerCallback* callback)
{
    std::lock_guard<std::mutex> control(m_Control);
    if (m_Thread.joinable() || periodMs == 0 || !callback)
        return TMS_E_FAILED;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopRequested = false;
    }
    try {
        m_Thread = std::thread(&OSTimer::run, this, periodMs, callback);
    } catch (const std::system_error&) {
        return TMS_E_FAILED;
    }
    return TMS_OK;
}

int32_t OSTimer::stop()
{
    std::lock_guard<std::mutex> control(m_Control);
    if (!m_Thread.joinable() || m_Thread.get_id() == std::this_thread::get_id())
        return TMS_E_FAILED;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_StopRequested = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    return TMS_OK;
}

void OSTimer::run(uint32_t periodMs, IOSTimerCallback* callback)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    auto due = Clock::now() + period;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        if (m_Wake.wait_until(lock, due, [this] { return m_StopRequested; }))
            return;
        lock.unlock();
        callback->onTimer();
        lock.lock();
        // A late round does not fire again for the periods it missed.
        const auto now = Clock::now();
        do {
            due += period;
        } while (due <= now);
    }
}

} // namespace TMS
