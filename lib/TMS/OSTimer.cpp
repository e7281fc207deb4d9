#include "TMS/OSTimer.h"

#include "TMS/IOSTimerCallback.h"
#include "TMS/TMSResult.h"

#include <algorithm>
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

void OSTimer::wakeForWork()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_WorkSooner = true;
    }
    m_Wake.notify_all();
}

void OSTimer::run(uint32_t periodMs, IOSTimerCallback* callback)
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    const auto origin = Clock::now();
    // The first round of the grid after the time.
    const auto roundAfter = [&](Clock::time_point time) { return origin + ((time - origin) / period + 1) * period; };
    // A round this close before the callback's first work is still called: the callback reads
    // a millisecond clock and a round can wake a little late.
    const Clock::duration margin = period / 2;
    auto due = origin + period;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        if (m_Wake.wait_until(lock, due, [this] { return m_StopRequested || m_WorkSooner; })) {
            if (m_StopRequested)
                return;
            m_WorkSooner = false;
            due = roundAfter(Clock::now());
            continue;
        }
        lock.unlock();
        const Clock::duration quiet = std::chrono::milliseconds(callback->onTimer());
        lock.lock();
        // A late round does not fire again for the periods it missed.
        due = roundAfter(Clock::now() + std::max(Clock::duration::zero(), quiet - margin));
    }
}

} // namespace TMS
