#pragma once

#include <cstdint>

// Bit maps of the model: bit n lies in byte n / 8 under 0x80 >> (n mod 8).

inline uint8_t mmsBitMask(uint32_t bit) { return static_cast<uint8_t>(0x80u >> (bit % 8)); }
// Sets a bit of a map that is there; inline for the change marks of every write.
inline void mmsBitMark(uint8_t* map, uint32_t bit) { map[bit / 8] |= mmsBitMask(bit); }

bool mmsBitTest(const uint8_t* map, uint32_t bit);
// Setting answers 0x100; clearing answers 0x100 when the bit was set, else 0; null map: 0.
int32_t mmsBitSet(uint8_t* map, uint32_t bit, bool on);
// count bits from first, whole middle bytes at once; 0x100 (0 for a null map).
int32_t mmsBitRangeSet(uint8_t* map, uint32_t first, uint32_t count, bool on);
// Whether any of count bits from first is set.
bool mmsBitRangeAny(const uint8_t* map, uint32_t first, uint32_t count);
// The first set bit in [first, end), or end (also for a null map); whole 64-bit words at once.
uint64_t mmsBitFindNext(const uint8_t* map, uint64_t first, uint64_t end);
