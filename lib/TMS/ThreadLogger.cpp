/*
 * Keeps a thread's recent lines in a ring, guarded by a lock that the owner lends through prepare.
 * vlog formats a line, pushes it and then sends it to the console, while keepLine only stores and
 * is the way reports come in from ThreadLogSink. Until prepare has accepted a lock, the logging
 * calls have nothing to guard them and are refused.
 */
#include "TMS/ThreadLogger.h"

#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadLogSink.h"
#include "klib/Format.h"
#include "klib/HeapTable.h"
#include "klib/Report.h"
#include "klib/TextUtils.h"

namespace {
// The console copy names this place, not the caller's.
constexpr const char* kConsoleSource = "ThreadLogger.cpp";
constexpr int32_t kConsoleLine = 107;
} // namespace

namespace TMS {

bool ThreadLogger::hasValidLock() const
{
    // release does not reset m_Lock, so the lock object must outlive every later call on this
    // logger.
    return m_Lock && m_Lock->isValid();
}

int32_t ThreadLogger::prepare(TMSMutex* lock, const char* name, uint32_t lineCount)
{
    if (!lock || !lock->isValid())
        return TMS_E_NOT_AVAILABLE;
    // Taken before m_Prepared is tested, so two callers using the same lock cannot both allocate
    // the ring.
    TMSMutexLocker locker(lock);
    if (m_Prepared)
        return TMS_ALREADY_INITIALIZED;
    // Stays set even if the allocation below fails; later log calls then answer TMS_E_FAILED
    // instead of TMS_E_NOT_AVAILABLE.
    m_Lock = lock;
    m_Lines.clear();
    if (!name || lineCount == 0 || m_Lines.allocate(KLIB::kProcessHeapId, lineCount) != 0)
        return TMS_E_FAILED;
    m_Name = name;
    m_Prepared = true;
    return TMS_OK;
}

int32_t ThreadLogger::log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = vlog(format, args);
    va_end(args);
    return result;
}

int32_t ThreadLogger::vlog(const char* format, va_list args)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    // A local copy, so the console output after the locked block does not read a ring slot that
    // another writer may be overwriting.
    LogItem item;
    {
        TMSMutexLocker locker(m_Lock);
        if (!m_Prepared)
            return TMS_E_FAILED;
        // A line that could not be formatted becomes empty but is still pushed, so it takes up a
        // slot.
        if (formatTextV(item.text, kLineSize, nullptr, format, args) != 0)
            item.text[0] = '\0';
        m_Lines.push(item);
    }
    // Copied to the console after the lock is left: no writer waits for the console's lock
    // while it holds a thread lock.
    ThreadLogSink::Suppress suppress;
    // The text goes through "%s" because a percent sign in the finished line would otherwise be
    // read as a format.
    reportErrorAt(kConsoleSource, kConsoleLine, "%s", item.text);
    return TMS_OK;
}

int32_t ThreadLogger::keepLine(const char* line)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    LogItem item;
    stringCopy(item.text, kLineSize, line);
    TMSMutexLocker locker(m_Lock);
    if (!m_Prepared)
        return TMS_E_FAILED;
    m_Lines.push(item);
    return TMS_OK;
}

int32_t ThreadLogger::clear()
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    if (!m_Prepared)
        return TMS_E_FAILED;
    m_Lines.makeEmpty();
    return TMS_OK;
}

int32_t ThreadLogger::getLine(uint32_t index, char* outText, uint32_t outSize)
{
    if (!outText || outSize == 0)
        return TMS_E_BAD_ARGUMENT;
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    // The pointer leads into the ring, so the text is copied out while the lock still keeps
    // writers from replacing it.
    const LogItem* item = m_Lines.at(index);
    if (!item) {
        outText[0] = '\0';
        return TMS_E_EMPTY;
    }
    stringCopy(outText, outSize, item->text);
    return TMS_OK;
}

uint32_t ThreadLogger::getCount()
{
    if (!hasValidLock())
        return 0;
    TMSMutexLocker locker(m_Lock);
    return m_Lines.count();
}

int32_t ThreadLogger::release()
{
    // Without a usable lock the state is dropped unguarded, so the storage is freed in either
    // case.
    if (!hasValidLock()) {
        forget();
        return TMS_OK;
    }
    TMSMutexLocker locker(m_Lock);
    forget();
    return TMS_OK;
}

void ThreadLogger::forget()
{
    m_Lines.clear();
    m_Prepared = false;
    m_Name.clear();
}

} // namespace TMS
