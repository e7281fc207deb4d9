#pragma once

#include "dbgc/dbgc_DebugConsole.h"

namespace DBGC {

// "Dsp", "Hui" and "SlotCtrl": the command word and up to three parameters as a user message to
// the threads "DSP", "HUI" and "SlotControl".
int32_t dspModule(DebugConsole& console, int32_t argc, StringElement* argv);
int32_t huiModule(DebugConsole& console, int32_t argc, StringElement* argv);
int32_t slotCtrlModule(DebugConsole& console, int32_t argc, StringElement* argv);

// "Initialize": initialise or back up the console's memories through the device-control thread.
int32_t initializeModule(DebugConsole& console, int32_t argc, StringElement* argv);

} // namespace DBGC
