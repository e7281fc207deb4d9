#pragma once

#include "dbgc/dbgc_DebugConsole.h"

namespace DBGC {

// "Scene": recall, store, remove, copy and list scene memories.
int32_t sceneModule(DebugConsole& console, int32_t argc, StringElement* argv);
// "Library": library items, project files, the diagnostics log, archives and user accounts.
int32_t libraryModule(DebugConsole& console, int32_t argc, StringElement* argv);

} // namespace DBGC
