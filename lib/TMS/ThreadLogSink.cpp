#include "TMS/ThreadLogSink.h"

#include "TMS/AbstractThread.h"
#include "TMS/ThreadLogger.h"
#include "TMS/ThreadRepository.h"
#include "klib/Report.h"

namespace {
thread_local bool t_Suppressed = false;
} // namespace

namespace TMS {

ThreadLogSink::Suppress::Suppress()
    : m_WasSuppressed(t_Suppressed)
{
    t_Suppressed = true;
}

ThreadLogSink::Suppress::~Suppress()
{
    t_Suppressed = m_WasSuppressed;
}

void ThreadLogSink::install()
{
    setThreadLogSink(&ThreadLogSink::store);
}

void ThreadLogSink::remove()
{
    setThreadLogSink(nullptr);
}

void ThreadLogSink::store(const char* line)
{
    if (t_Suppressed || !line)
        return;
    // A thread outside the system gets the null thread, whose log keeps nothing.
    getCurrentThread()->getLogger().keepLine(line);
}

} // namespace TMS
