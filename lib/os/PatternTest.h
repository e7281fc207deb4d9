#pragma once

#include <cstdint>

// The bit test shared by event-flag polls and task waits: mode bit 0 set
// asks for any wanted bit, clear for all of them.
inline bool patternMatches(uint32_t pattern, uint32_t wantedBits, uint32_t mode)
{
    const uint32_t present = pattern & wantedBits;
    return (mode & 1u) ? present != 0 : present == wantedBits;
}
