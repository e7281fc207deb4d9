#pragma once

#include <cstdint>
#include <mutex>

namespace KLIB {

// Prints the process heap's trace lines: one line at a time through one 256-byte buffer,
// formatted with formatText and written to the standard output.
class GlobalHeapManagerBase
{
public:
    static constexpr uint32_t kLineSize = 256;

    // Lines longer than 255 characters are cut.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

protected:
    GlobalHeapManagerBase() = default;
    ~GlobalHeapManagerBase() = default;

private:
    std::mutex m_printLock;
    char m_line[kLineSize] = {};
};

} // namespace KLIB
