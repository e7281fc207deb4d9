#pragma once

#include <cstdint>

// Brings the thread system up at program start (before any thread is initialised) and down at
// program end (after every thread was released): the operating-system layer, the thread
// repository with its 10 ms tick timer, and the route of the base library's reports into the
// calling thread's log.

// The operating-system layer's result when it fails, else that of creating the repository.
int32_t tmsInitialize();
// 0, or the operating-system layer's result.
int32_t tmsFinalize();
