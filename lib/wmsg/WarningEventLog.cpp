#include "wmsg/WarningEventLog.h"

#include "klib/DataLogger.h"
#include "klib/DebugConsole.h"

namespace WMSG {

void writeWarningToEventLog(int32_t eventLogLevel, const char* text)
{
    // Both answer an error while the debug console is not set up; a warning
    // is shown all the same, so there is nothing to pass on.
    (void)DBGC::DataLogger::getInstance().log(
        DBGC::DataLogger::kEventLog, static_cast<uint32_t>(eventLogLevel), nullptr, 0, "%s", text);
    (void)dbgc_printf("%-23s\t[%5d]:\t%s\n", "", 0, text);
}

} // namespace WMSG
