#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

// The debug console's print path. Until the debug console sets its channels up, every print
// answers 0 and does nothing. Texts are formatted with formatText into 400 bytes.

// Under the "DBGC" lock, writes to every output when the console is set up and its output is on;
// answers the number of characters printed (0 when nothing was printed).
int32_t dbgc_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The "DBGC" lock (an operating-system semaphore, not recursive). dbgc_lock answers 0 when it
// took the lock, 0x80000000 when the console is not set up (nothing taken).
int32_t dbgc_lock();
int32_t dbgc_unlock();
// For a caller that holds the lock; the number of characters, 0 when not set up.
int32_t dbgc_printfNoLock(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t dbgc_vprintfNoLock(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

namespace DBGC {

// One place the console text goes to (a socket, a window, a test capture).
class IConsoleOutput
{
public:
    virtual ~IConsoleOutput() = default;
    virtual int32_t write(const char* text, uint32_t length) = 0;
};

// The console's print channels: the "DBGC" lock and the registered outputs.
// setUp needs the operating-system layer initialised; tearDown only while nothing prints, and
// before the operating-system layer is finalised (which closes the semaphore).
class ConsoleChannels
{
public:
    static constexpr uint32_t kMaxOutputs = 8;
    static constexpr uint32_t kTextSize = 400;

    static ConsoleChannels& getInstance();

    // Creates the "DBGC" semaphore and turns the output on; 0x80000000 when already set up,
    // or the operating-system layer's error.
    int32_t setUp();
    // Drops the outputs and deletes the semaphore; 0x80000000 when not set up.
    int32_t tearDown();
    bool isSetUp() const { return m_setUp.load(); }

    void setOutputOn(bool on) { m_outputOn.store(on); }
    bool isOutputOn() const { return m_outputOn.load(); }

    // Registration takes the "DBGC" lock. 0x80000000 when not set up, for a null output, a full
    // registry or (removal) an output that is not registered.
    int32_t addOutput(IConsoleOutput* output);
    int32_t removeOutput(IConsoleOutput* output);

    int32_t lock();
    int32_t unlock();
    // Writes to every output; the caller holds the lock.
    int32_t write(const char* text, uint32_t length);

private:
    ConsoleChannels() = default;

    std::atomic<bool> m_setUp{false};
    std::atomic<bool> m_outputOn{false};
    uint16_t m_semaphoreId = 0;
    IConsoleOutput* m_outputs[kMaxOutputs] = {};
    uint32_t m_outputCount = 0;
};

} // namespace DBGC
