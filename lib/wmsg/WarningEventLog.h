#pragma once

#include <cstdint>

namespace WMSG {

// Writes a shown warning's text to the debug console's event log (with the
// record's level, no source file, line 0) and to the debug console output.
// The text is data, never a format: it may hold user names with "%".
void writeWarningToEventLog(int32_t eventLogLevel, const char* text);

} // namespace WMSG
