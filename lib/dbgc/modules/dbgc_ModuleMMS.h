#pragma once

#include "dbgc/dbgc_DebugConsole.h"

namespace DBGC {

// "Mms": the parameter model through a facade of the broker: select a field, list addresses,
// read and write one parameter, reset a field, copy model data out and back. Prints through
// dbgc_printf, so every console and standard output see it.
int32_t mmsModule(DebugConsole& console, int32_t argc, StringElement* argv);
// Gives the current facade back to the broker (before the model's fields are removed).
void mmsReleaseFacade();

} // namespace DBGC
