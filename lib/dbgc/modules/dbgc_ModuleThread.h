#pragma once

#include "dbgc/dbgc_DebugConsole.h"

namespace DBGC {

// "Thread": the thread list, a thread's log and clearing it.
int32_t threadModule(DebugConsole& console, int32_t argc, StringElement* argv);

} // namespace DBGC
