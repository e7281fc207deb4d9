#pragma once

#include "dbgc/dbgc_DebugConsole.h"

namespace DBGC {

// "Sync": network interfaces, discovery, connecting and library synchronisation, as messages to
// the thread "Sync".
int32_t syncModule(DebugConsole& console, int32_t argc, StringElement* argv);

} // namespace DBGC
