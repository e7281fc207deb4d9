/*
 * Prints formatted text to a small registry of outputs guarded by one semaphore. dbgc_printf
 * checks the flags, takes the lock, formats into a stack buffer and hands the text to
 * ConsoleChannels::write, which passes it to the outputs in registration order. The NoLock
 * variants leave the locking to the caller, who can so keep several prints together between
 * dbgc_lock and dbgc_unlock. An output must not call dbgc_printf from its write, since it would
 * wait for the lock its own thread holds.
 */
#include "klib/DebugConsole.h"

#include "klib/Format.h"
#include "os/os.h"

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

int32_t formatAndWrite(DBGC::ConsoleChannels& channels, const char* format, va_list args)
{
    char text[DBGC::ConsoleChannels::kTextSize];
    uint32_t length = 0;
    const int32_t result = formatTextV(text, sizeof(text), &length, format, args);
    if (result != 0)
        return result;
    // Nothing can report an output's failure: the report would come back here.
    channels.write(text, length);
    return static_cast<int32_t>(length);
}

} // namespace

namespace DBGC {

ConsoleChannels& ConsoleChannels::getInstance()
{
    static ConsoleChannels instance;
    return instance;
}

int32_t ConsoleChannels::setUp()
{
    if (m_setUp.load())
        return kFailure;
    const OSSemaphoreDescriptor descriptor = {0, 0, 1, "DBGC"};
    uint16_t id = 0;
    const int32_t result = osCreateSemaphore(&id, &descriptor);
    if (result != OS_OK)
        return result;
    m_semaphoreId = id;
    m_outputCount = 0;
    m_outputOn.store(true);
    // The flag goes up last, because lock and write go by it and must then find the semaphore id
    // and the empty registry in place.
    m_setUp.store(true);
    return 0;
}

int32_t ConsoleChannels::tearDown()
{
    if (!m_setUp.load())
        return kFailure;
    // The flag drops first, so that new lock and write calls are turned away before the semaphore
    // is deleted.
    m_setUp.store(false);
    m_outputOn.store(false);
    m_outputCount = 0;
    const uint16_t id = m_semaphoreId;
    m_semaphoreId = 0;
    return osDeleteSemaphore(id);
}

int32_t ConsoleChannels::addOutput(IConsoleOutput* output)
{
    if (output == nullptr || lock() != 0)
        return kFailure;
    int32_t result = kFailure;
    if (m_outputCount < kMaxOutputs) {
        // Duplicates are not looked for: an output added twice gets each text twice, and
        // removeOutput takes out one entry per call.
        m_outputs[m_outputCount++] = output;
        result = 0;
    }
    unlock();
    return result;
}

int32_t ConsoleChannels::removeOutput(IConsoleOutput* output)
{
    if (output == nullptr || lock() != 0)
        return kFailure;
    int32_t result = kFailure;
    for (uint32_t i = 0; i < m_outputCount; ++i) {
        if (m_outputs[i] == output) {
            // Closing the gap keeps the others in order: removing the second of three moves the
            // third into its place, and the count becomes 2.
            for (uint32_t j = i + 1; j < m_outputCount; ++j)
                m_outputs[j - 1] = m_outputs[j];
            --m_outputCount;
            result = 0;
            break;
        }
    }
    unlock();
    return result;
}

int32_t ConsoleChannels::lock()
{
    if (!m_setUp.load())
        return kFailure;
    return osWaitSemaphore(m_semaphoreId);
}

int32_t ConsoleChannels::unlock()
{
    if (!m_setUp.load())
        return kFailure;
    return osSignalSemaphore(m_semaphoreId);
}

int32_t ConsoleChannels::write(const char* text, uint32_t length)
{
    if (!m_setUp.load())
        return 0;
    int32_t result = 0;
    // A failing output does not stop the rest; the first negative result is the one returned.
    for (uint32_t i = 0; i < m_outputCount; ++i) {
        const int32_t written = m_outputs[i]->write(text, length);
        if (written < 0 && result == 0)
            result = written;
    }
    return result;
}

} // namespace DBGC

int32_t dbgc_printf(const char* format, ...)
{
    auto& channels = DBGC::ConsoleChannels::getInstance();
    // Both flags are atomic and read without the lock, so a silent console costs no semaphore
    // call.
    if (!channels.isSetUp() || !channels.isOutputOn())
        return 0;
    if (channels.lock() != 0)
        return 0;  // torn down meanwhile
    va_list args;
    va_start(args, format);
    const int32_t result = formatAndWrite(channels, format, args);
    va_end(args);
    channels.unlock();
    return result;
}

int32_t dbgc_lock()
{
    return DBGC::ConsoleChannels::getInstance().lock();
}

int32_t dbgc_unlock()
{
    return DBGC::ConsoleChannels::getInstance().unlock();
}

int32_t dbgc_printfNoLock(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = dbgc_vprintfNoLock(format, args);
    va_end(args);
    return result;
}

int32_t dbgc_vprintfNoLock(const char* format, va_list args)
{
    auto& channels = DBGC::ConsoleChannels::getInstance();
    // Only the set-up flag is tested, so these prints go out even while the output is switched
    // off.
    if (!channels.isSetUp())
        return 0;
    return formatAndWrite(channels, format, args);
}
