#pragma once

#include <cstdint>

// Index tuples: one element index per level, advanced like an odometer between a tuple of first
// and a tuple of last indexes, the last level fastest.

// Advances current. 0x80000008 when it wrapped past the last tuple (it is then the first again),
// 0x80000006 when a current index lies outside its first..last range, 0x80000002 when a last
// index is below its first or an argument is missing. Nothing changes on a failure.
int32_t mmsNextIndexTuple(uint32_t* current, const uint32_t* first, const uint32_t* last, uint32_t count);
