#pragma once

#include <cstdarg>
#include <cstdint>

// The base library's two report paths. Both go to the debug console and its log store
// (DBGC::DataLogger) and to the calling thread's log through the installed thread-log sink.

// The failed-consistency-check report: "K_DBGBRK %s:[%d]" as a debug record of level 5 and to
// the thread log, "****** K_DBGBRK %s:[%d]\n" to the debug console. Answers 0; the caller then
// answers its own error code.
int32_t debugBreakReport(const char* sourceFile, int32_t line);

namespace KLIB {
constexpr const char* sourceBaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\')
            base = p + 1;
    }
    return base;
}
} // namespace KLIB

#define K_DBGBRK() debugBreakReport(KLIB::sourceBaseName(__FILE__), __LINE__)

// One tagged report line ("[E] ...", "[W] ...", anything else is information, level 3, 2 or 1).
// Under the debug console's lock it prints "%-23s\t[%5d]:\t" with the file name (without its
// folders) and line, logs the text as a debug record and prints the text; then the text goes to
// the thread log. The lock is taken and released inside this one call.
int32_t reportErrorAt(const char* sourceFile, int32_t line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int32_t reportErrorAtV(const char* sourceFile, int32_t line, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

// The pair form: setReportLocation remembers the location for the calling thread, reportError
// reports with it (as reportErrorAt). A missing reportError leaves nothing held. Both answer 0.
int32_t setReportLocation(const char* sourceFile, int32_t line);
int32_t reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The calling thread's log. The thread system installs a sink that stores one line in the
// calling thread's log ring only (the console copy is already made by the report). Reports made
// from inside the sink do not reach it again. With no sink installed nothing is written there.
using ThreadLogSink = void (*)(const char* line);
void setThreadLogSink(ThreadLogSink sink);
