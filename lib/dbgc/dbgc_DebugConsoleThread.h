#pragma once

#include "TMS/AbstractThread.h"
#include "dbgc/dbgc_DataLogger.h"
#include "dbgc/dbgc_DebugConsole.h"
#include "dbgc/dbgc_LowIOEtherServer.h"
#include "dbgc/dbgc_LowIOQtGUI.h"

#include <cstdint>

namespace DBGC {

// The message thread "DebugConsole": it owns the log store, the window console and the TCP
// console with their channels. Both consoles run on this thread only; typed window input and
// TCP wake-ups just raise user events 16 and 17.
class DebugConsoleThread : public TMS::AbstractThread, public IDebugConsoleCallback {
public:
    static constexpr uint32_t kRingLength = 1;
    static constexpr uint32_t kWindowEvent = 16;
    static constexpr uint32_t kEtherEvent = 17;
    static constexpr uint32_t kLogHeapId = 0;
    static constexpr uint32_t kEventLogCapacity = 300;
    static constexpr uint32_t kDebugLogCapacity = 1000;
    static constexpr const char* kLoopbackAddress = "127.0.0.1";

    // Sets the log store and the print channels up and registers the window channel, then the
    // TCP channel, as receivers of all debug output. The TCP console will listen on the address
    // and port given.
    DebugConsoleThread(const ModuleEntry* modules, uint32_t moduleCount,
        uint16_t port = LowIOEtherServer::kDefaultPort, const char* etherAddress = kLoopbackAddress);
    // Closes the print channels and the log store for the rest of the process.
    ~DebugConsoleThread() override;

    // The base's initialisation, then the window console starts (banner and prompt);
    // 0x80000000 when the window console cannot start.
    int32_t initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize,
        uint32_t heapSize, uint32_t logLines, uint32_t tickIntervalMs, const TMS::ParameterMap& parameters) override;

    int32_t requestService(DebugConsole* console) override;

    // Starts / stops the TCP console; 0x80000000 (logged) when it cannot.
    virtual int32_t startEtherConsole();
    virtual int32_t stopEtherConsole();

    LowIOQtGUI& windowChannel() { return m_windowChannel; }
    const LowIOEtherServer& etherChannel() const { return m_etherChannel; }

protected:
    int32_t onUserEvent(uint32_t bit) override;

private:
    const ModuleEntry* m_modules;
    uint32_t m_moduleCount;
    DataLoggerStore m_logStore;
    LowIOQtGUI m_windowChannel;
    LowIOEtherServer m_etherChannel;
    DebugConsole m_windowConsole;
    DebugConsole m_etherConsole;
};

} // namespace DBGC
