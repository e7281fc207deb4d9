#include "klib/Report.h"

#include <atomic>
#include <cstring>

#include "klib/DataLogger.h"
#include "klib/DebugConsole.h"
#include "klib/Format.h"
#include "klib/TextUtils.h"

namespace {

constexpr uint32_t kBreakLevel = 5;
constexpr uint32_t kLineSize = DBGC::ConsoleChannels::kTextSize;
constexpr uint32_t kFileNameSize = 128;

std::atomic<ThreadLogSink> g_threadLogSink{nullptr};
thread_local bool t_inThreadLogSink = false;

// The location remembered by setReportLocation, per thread: the pair runs on one thread.
thread_local char t_reportFile[kFileNameSize] = "";
thread_local int32_t t_reportLine = 0;

uint32_t levelOf(const char* text)
{
    if (compareString(text, "[E]", 3) == 0)
        return 3;
    if (compareString(text, "[W]", 3) == 0)
        return 2;
    return 1;
}

// The part after the last folder separator; both kinds, since paths may come from either system.
const char* withoutFolders(const char* path)
{
    return KLIB::sourceBaseName(path != nullptr ? path : "");
}

void writeThreadLog(const char* line)
{
    const ThreadLogSink sink = g_threadLogSink.load();
    if (sink == nullptr || t_inThreadLogSink)
        return;
    t_inThreadLogSink = true;
    sink(line);
    t_inThreadLogSink = false;
}

// Holds the console lock only when it was taken, so a console set up meanwhile is not unlocked
// without having been locked.
class ConsoleLockGuard
{
public:
    ConsoleLockGuard() : m_held(dbgc_lock() == 0) {}
    ~ConsoleLockGuard()
    {
        if (m_held)
            dbgc_unlock();
    }
    ConsoleLockGuard(const ConsoleLockGuard&) = delete;
    ConsoleLockGuard& operator=(const ConsoleLockGuard&) = delete;

private:
    bool m_held;
};

} // namespace

int32_t debugBreakReport(const char* sourceFile, int32_t line)
{
    DBGC::DataLogger::getInstance().log(DBGC::DataLogger::kDebugLog, kBreakLevel, sourceFile, line,
                                        "K_DBGBRK %s:[%d]", sourceFile, line);
    dbgc_printf("****** K_DBGBRK %s:[%d]\n", sourceFile, line);
    char text[kLineSize];
    if (formatText(text, sizeof(text), nullptr, "K_DBGBRK %s:[%d]\n", sourceFile, line) == 0)
        writeThreadLog(text);
    return 0;
}

int32_t reportErrorAtV(const char* sourceFile, int32_t line, const char* format, va_list args)
{
    char text[kLineSize];
    const int32_t result = formatTextV(text, sizeof(text), nullptr, format, args);
    if (result != 0)
        return result;
    const char* file = withoutFolders(sourceFile);
    // A report has nowhere to report its own failures: a console or store that is not set up
    // simply does not get the line.
    {
        ConsoleLockGuard consoleLock;
        dbgc_printfNoLock("%-23s\t[%5d]:\t", file, line);
        DBGC::DataLogger::getInstance().log(DBGC::DataLogger::kDebugLog, levelOf(text), file, line, "%s", text);
        // Every console line ends with its line end, so the next report starts a line of its own.
        const size_t length = std::strlen(text);
        dbgc_printfNoLock("%s%s", text, length > 0 && text[length - 1] == '\n' ? "" : "\n");
    }
    // Outside the console lock: the thread log takes the thread's own lock.
    writeThreadLog(text);
    return 0;
}

int32_t reportErrorAt(const char* sourceFile, int32_t line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = reportErrorAtV(sourceFile, line, format, args);
    va_end(args);
    return result;
}

int32_t setReportLocation(const char* sourceFile, int32_t line)
{
    stringCopy(t_reportFile, sizeof(t_reportFile), withoutFolders(sourceFile));  // a cut name still serves
    t_reportLine = line;
    return 0;
}

int32_t reportError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = reportErrorAtV(t_reportFile, t_reportLine, format, args);
    va_end(args);
    return result;
}

void setThreadLogSink(ThreadLogSink sink)
{
    g_threadLogSink.store(sink);
}
