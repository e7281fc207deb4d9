#pragma once

#include <atomic>
#include <cstdint>

// The clock the thread layer and the link read (install with osSetTimeHook), moved on by the
// cases that wait for a time-out instead of waiting.
namespace SyncTest {

extern std::atomic<uint32_t> g_clockOffset;
int32_t shiftedClock(uint32_t* milliseconds);

} // namespace SyncTest
