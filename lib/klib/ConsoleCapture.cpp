/*
 * Collects console text in a string by registering itself as an output for its lifetime. The
 * console may write while another thread reads, so text, clear and write share one mutex.
 */
#include "klib/ConsoleCapture.h"

namespace DBGC {

ConsoleCapture::ConsoleCapture()
{
    auto& channels = ConsoleChannels::getInstance();
    if (!channels.isSetUp())
        m_ownsChannels = channels.setUp() == 0;
    m_registered = channels.addOutput(this) == 0;
}

ConsoleCapture::~ConsoleCapture()
{
    auto& channels = ConsoleChannels::getInstance();
    // Removal comes before the teardown because it needs the console lock, which the teardown
    // deletes.
    if (m_registered)
        channels.removeOutput(this);
    if (m_ownsChannels)
        channels.tearDown();
}

std::string ConsoleCapture::text() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_text;
}

void ConsoleCapture::clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_text.clear();
}

int32_t ConsoleCapture::write(const char* text, uint32_t length)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_text.append(text, length);
    return 0;
}

} // namespace DBGC
