#pragma once

#include "klib/DebugConsole.h"

#include <cstdint>

namespace DBGC {
class IDebugConsoleLowIO;
}

// The debug output's channels: every text printed through the dbgc_printf family (klib) goes to
// each registered console channel, in registration order, then to standard output.

// Sets the print channels up (the "DBGC" semaphore) unless someone has, and makes standard
// output and the console channels receivers of every text; true when printing works. False once
// dbgc_finalize has closed the output for the rest of the process, or when the semaphore cannot
// be made (reported).
bool dbgc_initialize();
// Registers a console channel for all later output: 0; 0 without registering when
// dbgc_initialize fails; 0x80000000 for a null channel or when the registry holds its 2 already.
int32_t dbgc_addLowIO(DBGC::IDebugConsoleLowIO* channel);
// Writes the text to every registered channel, then to standard output, without the lock;
// the text's length.
int32_t dbgc_puts(const char* text);
// Empties the registry and closes the output for the rest of the process (dbgc_printf then
// prints nothing); tears the print channels down when dbgc_initialize set them up.
// 0x80000000 when not initialised or closed already.
int32_t dbgc_finalize();
// Tests only, while nothing prints: opens the output dbgc_finalize closed, so that a later
// console of the same process prints again.
void dbgc_reopenForTests();
