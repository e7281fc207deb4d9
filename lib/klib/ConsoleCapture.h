#pragma once

#include <mutex>
#include <string>

#include "klib/DebugConsole.h"

namespace DBGC {

// Test hook: collects everything printed to the debug console while it lives. Sets the console
// channels up when nobody has (and tears them down again); the operating-system layer must be
// initialised for that.
class ConsoleCapture : public IConsoleOutput
{
public:
    ConsoleCapture();
    ~ConsoleCapture() override;
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    bool isActive() const { return m_registered; }
    std::string text() const;
    void clear();

    int32_t write(const char* text, uint32_t length) override;

private:
    bool m_ownsChannels = false;
    bool m_registered = false;
    mutable std::mutex m_mutex;
    std::string m_text;
};

} // namespace DBGC
