/*
 * Runs two text consoles, one on a window channel and one on a TCP channel, on a single message
 * thread and supplies the log store behind DataLogger. A console's service request arrives in
 * requestService(), which turns it into a user event; onUserEvent() then processes the matching
 * console. The constructor registers the store and channels and the destructor takes them down.
 * The window console starts in initialize(), the TCP console only with startEtherConsole().
 */
#include "dbgc/dbgc_DebugConsoleThread.h"

#include "dbgc/dbgc_stdapi.h"

#include <cstring>

namespace DBGC {

namespace {
    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
}

DebugConsoleThread::DebugConsoleThread(
    const ModuleEntry* modules, uint32_t moduleCount, uint16_t port, const char* etherAddress)
    : TMS::AbstractThread(kRingLength)
    , m_modules(modules)
    , m_moduleCount(moduleCount)
    , m_etherChannel(port, etherAddress)
{
    // A store that cannot be made refuses every record; the consoles work all the same.
    m_logStore.initialize(kLogHeapId, kEventLogCapacity, kDebugLogCapacity);
    DataLogger::getInstance().attachStore(&m_logStore);
    dbgc_addLowIO(&m_windowChannel);
    dbgc_addLowIO(&m_etherChannel);
}

DebugConsoleThread::~DebugConsoleThread()
{
    if (getTaskId() != kNoId)
        release();
    dbgc_finalize();
    // Detached before its rings are freed, so that DataLogger no longer passes records to a store
    // that is going away.
    DataLogger::getInstance().detachStore();
    m_logStore.finalize();
}

int32_t DebugConsoleThread::initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize,
    uint32_t heapSize, uint32_t logLines, uint32_t tickIntervalMs, const TMS::ParameterMap& parameters)
{
    const int32_t result = TMS::AbstractThread::initialize(
        name, priority, startStage, stackSize, heapSize, logLines, tickIntervalMs, parameters);
    if (result != 0)
        return result;
    if (m_windowConsole.initialize(this, &m_windowChannel, m_modules, m_moduleCount) != 0) {
        log("[E] DebugConsoleThread::initialize - Cannot initialize 'DebugConsole for Qt GUI'!\n");
        return kFailure;
    }
    return 0;
}

int32_t DebugConsoleThread::requestService(DebugConsole* console)
{
    if (console == &m_windowConsole)
        setUserEvent(kWindowEvent);
    else if (console == &m_etherConsole)
        setUserEvent(kEtherEvent);
    return 0;
}

int32_t DebugConsoleThread::onUserEvent(uint32_t bit)
{
    if (bit == kWindowEvent)
        m_windowConsole.process();
    else if (bit == kEtherEvent)
        m_etherConsole.process();
    return 0;
}

int32_t DebugConsoleThread::startEtherConsole()
{
    // This compares text, so another spelling such as "localhost" logs the warning too. The
    // console is started either way.
    if (std::strcmp(m_etherChannel.address().c_str(), kLoopbackAddress) != 0)
        log("[W] DebugConsoleThread::startEtherConsole - the TCP console has no login and listens on %s:%u\n",
            m_etherChannel.address().c_str(), static_cast<unsigned>(m_etherChannel.port()));
    if (m_etherConsole.initialize(this, &m_etherChannel, m_modules, m_moduleCount) != 0) {
        log("[E] DebugConsoleThread::startEtherConsole - Cannot initialize 'DebugConsole for TCP Server'!\n");
        return kFailure;
    }
    return 0;
}

int32_t DebugConsoleThread::stopEtherConsole()
{
    // finalize() fails only when no channel is attached, so stopping a TCP console that is not
    // running is logged and returns 0x80000000.
    if (m_etherConsole.finalize() != 0) {
        log("[E] DebugConsoleThread::stopEtherConsole - Cannot finalize 'DebugConsole for TCP Server'!\n");
        return kFailure;
    }
    return 0;
}

} // namespace DBGC
