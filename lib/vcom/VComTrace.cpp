/*
 * Formats trace lines and passes them to one hook that can be swapped from any thread.
 */
#include "vcom/VComTrace.h"

#include "klib/Format.h"

#include <atomic>
#include <cstdarg>

namespace VCOM {
namespace {

    std::atomic<VComTraceHook> installedHook { nullptr };

} // namespace

VComTraceHook setTraceHook(VComTraceHook hook)
{
    return installedHook.exchange(hook);
}

void trace(const char* format, ...)
{
    // Loaded once, so removing the hook meanwhile cannot turn the tested pointer null.
    const VComTraceHook hook = installedHook.load();
    if (hook == nullptr)
        return;
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    const int32_t result = formatTextV(line, sizeof(line), nullptr, format, arguments);
    va_end(arguments);
    if (result == 0)
        hook(line);
}

} // namespace VCOM
