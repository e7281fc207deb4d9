/*
 * Occupies a mutex from a second thread, using two flags under a separate state mutex to report
 * that it is held and to ask for its release.
 */
#include "MutexHolder.h"

#include "MMSFunc/mmsf_RecursiveMutex.h"

namespace FrontEndTest {

MutexHolder::MutexHolder(MMSFUNC::RecursiveMutex& mutex)
{
    m_thread = std::thread([this, &mutex] {
        if (mutex.lock() != 0)
            return;
        std::unique_lock<std::mutex> state(m_stateMutex);
        m_holding = true;
        m_changed.notify_all();
        // Waiting gives up the state mutex, so holdsWithin and release can proceed; the predicate
        // also catches a release made earlier.
        m_changed.wait(state, [this] { return m_released; });
        m_holding = false;
        state.unlock();
        mutex.unlock();
    });
}

MutexHolder::~MutexHolder()
{
    release();
    m_thread.join();
}

bool MutexHolder::holdsWithin(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> state(m_stateMutex);
    return m_changed.wait_for(state, wait, [this] { return m_holding; });
}

void MutexHolder::release()
{
    std::lock_guard<std::mutex> state(m_stateMutex);
    m_released = true;
    m_changed.notify_all();
}

} // namespace FrontEndTest
