/*
 * Carries console text between a Qt window and the debug console. onKeyInput appends typed bytes
 * to a pending buffer and asks the user for service; process then tells the user onReceive, and
 * read drains the buffer. Output goes the other way as the sendString signal. One mutex guards the
 * user pointer and the buffer, and it is released before the user is called or the signal is
 * emitted, so that either may call back into the channel.
 */
#include "dbgc/dbgc_LowIOQtGUI.h"

#include <algorithm>
#include <cstring>

namespace DBGC {

namespace {
    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
}

LowIOQtGUI::LowIOQtGUI(QObject* parent)
    : QObject(parent)
{
}

LowIOQtGUI::~LowIOQtGUI() = default;

// Copies the pointer under the mutex. The mutex is not recursive, so code that already holds it
// must read m_user directly, as read does.
IDebugConsoleLowIOCallback* LowIOQtGUI::user() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_user;
}

int32_t LowIOQtGUI::open(IDebugConsoleLowIOCallback* user)
{
    close();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_user = user;
    }
    if (user != nullptr)
        user->onConnect(this);
    return 0;
}

int32_t LowIOQtGUI::close()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_user = nullptr;
    m_pending.clear();
    return 0;
}

int32_t LowIOQtGUI::read(char* buffer, uint32_t length, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (buffer == nullptr || length == 0)
        return kFailure;
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_user == nullptr)
        return kFailure;
    // Asking for 10 bytes with 4 pending takes 4. With nothing pending the read succeeds with a
    // count of 0.
    const uint32_t taken = std::min<uint32_t>(length, static_cast<uint32_t>(m_pending.size()));
    std::memcpy(buffer, m_pending.constData(), taken);
    m_pending.remove(0, static_cast<int>(taken));
    if (count != nullptr)
        *count = taken;
    return 0;
}

int32_t LowIOQtGUI::write(const char* data, uint32_t length, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    if (user() == nullptr || data == nullptr)
        return kFailure;
    if (count != nullptr)
        *count = length;
    // The QByteArray holds its own copy, so the caller's buffer need not outlive a queued
    // delivery.
    emit sendString(QByteArray(data, static_cast<int>(length)));
    return 0;
}

int32_t LowIOQtGUI::process()
{
    IDebugConsoleLowIOCallback* attached = user();
    if (attached != nullptr)
        attached->onReceive(this);
    return 0;
}

void LowIOQtGUI::onKeyInput(QByteArray data)
{
    IDebugConsoleLowIOCallback* attached = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (m_user == nullptr)
            return;
        // Copied, not shared: a buffer shared with the caller's array would be freed by whichever
        // thread lets go of it last, through a count inside Qt that the sanitizer cannot see.
        m_pending.append(data.constData(), data.size());
        attached = m_user;
    }
    attached->requestService(this);
}

} // namespace DBGC
