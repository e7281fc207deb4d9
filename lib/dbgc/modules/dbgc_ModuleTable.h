#pragma once

#include "dbgc/dbgc_DebugConsole.h"

#include <cstdint>

namespace DBGC {

// The console's eleven modules, "Top" first; shared by both consoles.
constexpr uint32_t kConsoleModuleCount = 11;
const ModuleEntry* consoleModules();

} // namespace DBGC
