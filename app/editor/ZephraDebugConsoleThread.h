#pragma once

#include "dbgc/dbgc_DebugConsoleThread.h"

#include <cstdint>

namespace ZEPHRA {

// The editor's "DebugConsole": the console thread with the console's module table, its window
// console wired to the GUI system's debug console window (when "UseDebugConsole" made one), and
// its TCP console running while element 0 of "DebugState" is non-zero.
class ZephraDebugConsoleThread : public DBGC::DebugConsoleThread {
public:
    // Listens, once started, on the product settings' debug console address, port 50002.
    ZephraDebugConsoleThread();
    // Tests choose the port and address.
    ZephraDebugConsoleThread(uint16_t port, const char* address);
    ~ZephraDebugConsoleThread() override;

protected:
    int32_t onChangeSystemInfo() override;

private:
    void connectWindow();

    bool m_EtherConsoleRunning = false;
};

} // namespace ZEPHRA
