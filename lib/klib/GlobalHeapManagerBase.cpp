/*
 * Formats each trace line into the shared member buffer and writes it out, holding the lock until
 * the flush is done.
 */
#include "klib/GlobalHeapManagerBase.h"

#include "klib/Format.h"

#include <cstdarg>
#include <cstdio>

namespace KLIB {

void GlobalHeapManagerBase::print(const char* format, ...)
{
    std::lock_guard<std::mutex> lock(m_printLock);
    va_list args;
    va_start(args, format);
    const int32_t result = formatTextV(m_line, kLineSize, nullptr, format, args);
    va_end(args);
    // On failure nothing was stored, so the buffer may still hold the previous line.
    if (result != 0)
        return;
    std::fputs(m_line, stdout);
    std::fflush(stdout);
}

} // namespace KLIB
