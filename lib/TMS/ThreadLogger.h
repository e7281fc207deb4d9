#pragma once

#include "klib/KRingBuffer.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>

namespace TMS {

class TMSMutex;

// The ring of a thread's last log lines. Each line is also copied to the debug console. Any
// thread may write into any thread's log: the owner's "TMSThread" lock serialises the writers.
// Every operation answers 0x80000004 while the lock is not valid.
class ThreadLogger {
public:
    static constexpr uint32_t kLineSize = 256;
    struct LogItem {
        char text[kLineSize];
    };

    ThreadLogger() = default;
    ThreadLogger(const ThreadLogger&) = delete;
    ThreadLogger& operator=(const ThreadLogger&) = delete;

    // 1 when prepared already (nothing done); 0x80000000 for 0 lines or no memory (the logger
    // stays without storage); otherwise 0.
    int32_t prepare(TMSMutex* lock, const char* name, uint32_t lineCount);
    // Formats one line (cut to 255 characters), keeps it (a full ring drops its oldest line)
    // and copies it to the debug console; 0x80000000 when not prepared.
    int32_t log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t vlog(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    // Keeps a finished line without copying it to the console (the report that made it has
    // printed it already); 0x80000000 when not prepared.
    int32_t keepLine(const char* line);
    // Forgets every line; 0x80000000 when not prepared.
    int32_t clear();
    // Line index counted from the oldest, cut to outSize; 0x80000002 for a null text or size 0;
    // 0x80000007 (and an empty text) for an index not below the capacity.
    int32_t getLine(uint32_t index, char* outText, uint32_t outSize);
    uint32_t getCount();
    // Forgets the name and frees the storage; 0.
    int32_t release();

    bool isPrepared() const { return m_Prepared.load(); }
    const char* getName() const { return m_Prepared.load() ? m_Name.c_str() : nullptr; }

private:
    bool hasValidLock() const;
    void forget();

    TMSMutex* m_Lock = nullptr;
    std::string m_Name;
    std::atomic<bool> m_Prepared { false };
    KLIB::KRingBuffer<LogItem> m_Lines;
};

} // namespace TMS
