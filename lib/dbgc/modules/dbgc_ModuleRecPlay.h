#pragma once

#include "dbgc/dbgc_DebugConsole.h"

namespace DBGC {

// "RecPlay": the recorder host command by command (storage, files, transport, recording,
// versions, modes, failure flags and debug statistics).
int32_t recPlayModule(DebugConsole& console, int32_t argc, StringElement* argv);

} // namespace DBGC
