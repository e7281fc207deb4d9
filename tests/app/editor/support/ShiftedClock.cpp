/*
 * Gives the steady clock in milliseconds plus a shared offset, so raising g_clockOffset lets time
 * pass at once.
 */
#include "ShiftedClock.h"

#include <chrono>

namespace SyncTest {

std::atomic<uint32_t> g_clockOffset { 0 };

// Cut to 32 bits, so it wraps.
int32_t shiftedClock(uint32_t* milliseconds)
{
    *milliseconds = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count())
        + g_clockOffset.load();
    return 0;
}

} // namespace SyncTest
