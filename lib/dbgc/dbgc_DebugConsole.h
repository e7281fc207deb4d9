#pragma once

#include "dbgc/dbgc_LowIO.h"
#include "dbgc/dbgc_StringElement.h"

#include <cstdint>

namespace DBGC {

class DebugConsole;

// A command module: (console, argument count, arguments) -> result; argument 0 is the command
// word and the element after the last is null. A negative result is reported as an error.
using ModuleHandler = int32_t (*)(DebugConsole& console, int32_t argc, StringElement* argv);

struct ModuleEntry {
    const char* name;  // matched ignoring case
    ModuleHandler handler;
    const char* description;  // UTF-8; shown in the console's Shift-JIS
};

// Who is told when a console needs service on its own thread.
class IDebugConsoleCallback {
public:
    virtual ~IDebugConsoleCallback() = default;
    virtual int32_t requestService(DebugConsole* console) = 0;
};

// The standard module "Top": its help and the module list.
int32_t topModule(DebugConsole& console, int32_t argc, StringElement* argv);

// One interactive text console over one channel: echoes what the user types, edits one line at
// a time, splits the finished line into arguments and hands them to a module. All of it runs on
// the owner's thread.
class DebugConsole : public IDebugConsoleLowIOCallback {
public:
    static constexpr uint32_t kLineSize = 80;
    static constexpr uint32_t kOutputSize = 256;
    // Collection stops at the 20th argument and the line is refused: at most 19 run.
    static constexpr int32_t kArgumentLimit = 20;
    static constexpr uint32_t kReadBlockSize = 256;

    DebugConsole() = default;
    ~DebugConsole() override = default;
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // 0x80000000 when a channel is attached already, the table is null or empty; opens the
    // channel with this console as its user. An open that fails is logged and detached again.
    int32_t initialize(IDebugConsoleCallback* owner, IDebugConsoleLowIO* channel, const ModuleEntry* modules,
        uint32_t moduleCount);
    // Closes and detaches the channel and resets module, line and last line; 0x80000000 without
    // a channel.
    int32_t finalize();
    // Lets the channel deliver its pending events; 0x80000000 without a channel or on failure.
    int32_t process();
    bool isRunning() const { return m_channel != nullptr; }

    int32_t requestService(IDebugConsoleLowIO* channel) override;
    // Banner and prompt.
    int32_t onConnect(IDebugConsoleLowIO* channel) override;
    // The line editor.
    int32_t onReceive(IDebugConsoleLowIO* channel) override;

    // Formats (cut at 255 characters) and writes to this console's channel only; 0x80000000
    // without a channel or format, else the OR of the last write and status results.
    int32_t printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The "DBGC" lock around multi-line output; under it print only through this printf.
    int32_t lock();
    int32_t unlock();

    const ModuleEntry* modules() const { return m_modules; }
    uint32_t moduleCount() const { return m_moduleCount; }
    const char* currentModuleName() const;

private:
    // False when the rest of the received bytes waits for the next service.
    bool editByte(char byte);
    void echo(char byte);
    void printPrompt();
    void printBanner();
    void executeLine();
    void dispatch(const char* moduleName, int32_t argc, StringElement* argv);
    void printLog(int32_t argc);
    int32_t findModule(const char* name) const;
    void resetLines();

    IDebugConsoleCallback* m_owner = nullptr;
    IDebugConsoleLowIO* m_channel = nullptr;
    const ModuleEntry* m_modules = nullptr;
    uint32_t m_moduleCount = 0;
    uint32_t m_currentModule = 0;
    char m_output[kOutputSize] = {};
    char m_line[kLineSize + 1] = {};
    uint32_t m_lineLength = 0;
    char m_lastLine[kLineSize + 1] = {};
    uint32_t m_lastLineLength = 0;
    // Received bytes not edited yet (an empty line or "!!" stops the editing).
    char m_received[kReadBlockSize] = {};
    uint32_t m_receivedCount = 0;
    uint32_t m_receivedNext = 0;
    bool m_cutReported = false;
};

} // namespace DBGC
