#pragma once

#include <cstdint>

namespace VCOM {

// The trace hook of the socket objects: each callback they make, each accept
// outcome and each lock they could not make is described by one line. Nothing
// is written unless a hook is installed.
using VComTraceHook = void (*)(const char* line);

// Installs the hook (null removes it); answers the previous one.
VComTraceHook setTraceHook(VComTraceHook hook);

// Formats one line with formatText and hands it to the hook.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace VCOM
