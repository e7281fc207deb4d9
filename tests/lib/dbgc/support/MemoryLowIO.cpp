/*
 * Replaces the console's transport with two strings: typed bytes wait in the input until the
 * console reads them, and what it writes collects in the output. type() and process() call the
 * user's onReceive directly, on the caller's thread. The mutex guards the strings and is never
 * held during that call.
 */
#include "support/MemoryLowIO.h"

#include <algorithm>
#include <cstring>

namespace DbgcTest {

int32_t MemoryLowIO::open(DBGC::IDebugConsoleLowIOCallback* user)
{
    // A failed open leaves the user as it was.
    if (openResult != 0)
        return openResult;
    m_user = user;
    return 0;
}

int32_t MemoryLowIO::close()
{
    m_user = nullptr;
    return 0;
}

int32_t MemoryLowIO::read(char* buffer, uint32_t length, uint32_t* count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // With no input waiting this is 0, and the call still succeeds.
    const uint32_t taken = std::min<uint32_t>(length, static_cast<uint32_t>(m_input.size()));
    std::memcpy(buffer, m_input.data(), taken);
    m_input.erase(0, taken);
    *count = taken;
    return 0;
}

int32_t MemoryLowIO::write(const char* data, uint32_t length, uint32_t* count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++writeCalls;
    *count = 0;
    if (writeResult < 0)
        return writeResult;
    // With bytesPerWrite at 4, ten bytes need three calls: 4, 4 and 2.
    const uint32_t taken = std::min(length, bytesPerWrite);
    m_output.append(data, taken);
    *count = taken;
    return 0;
}

int32_t MemoryLowIO::process()
{
    if (m_user != nullptr)
        m_user->onReceive(this);
    return 0;
}

void MemoryLowIO::type(const std::string& bytes)
{
    {
        // Released before onReceive runs, which may call read and write here; one thread cannot
        // lock a std::mutex twice.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_input += bytes;
    }
    // An empty line or "!!" leaves the rest for the next service: one service per line end.
    const auto services
        = 1 + std::count(bytes.begin(), bytes.end(), '\r') + std::count(bytes.begin(), bytes.end(), '\n');
    // The user is checked on every turn, since a service may close the channel.
    for (long i = 0; i < services && m_user != nullptr; ++i)
        m_user->onReceive(this);
}

std::string MemoryLowIO::output() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_output;
}

void MemoryLowIO::clearOutput()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_output.clear();
}

std::string MemoryLowIO::answer(const std::string& line)
{
    clearOutput();
    type(line + "\r");
    std::string text = output();
    const std::string echo = line + "\r\n";
    if (text.compare(0, echo.size(), echo) == 0)
        text.erase(0, echo.size());
    const size_t lastEnd = text.rfind('\n');
    // The prompt has no line end, so cutting after the last one removes it; without any line end
    // nothing is left.
    text.erase(lastEnd == std::string::npos ? 0 : lastEnd + 1);
    return text;
}

} // namespace DbgcTest
