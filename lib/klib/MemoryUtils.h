#pragma once

#include <cstdint>

// Byte-wise memory operations with argument checks.
// compareMemory: 0 equal, 1 first greater, 2 first smaller (unsigned bytes); 0x80000003 for a null pointer.
int32_t compareMemory(const void* first, const void* second, uint32_t count);
// 0x80000003 for a null pointer; overlapping ranges are allowed.
int32_t copyMemory(void* destination, const void* source, uint32_t count);
// 0x80000003 for a null buffer or a count of 0.
int32_t fillMemory(void* buffer, uint8_t byte, uint32_t count);

// Equality of secrets (password digests): the time taken depends on the count only, never on
// where the bytes differ. False for a null pointer.
bool equalInConstantTime(const void* first, const void* second, uint32_t count);
// The same for two texts: the time depends on the longer length only. False for a null text.
bool textEqualInConstantTime(const char* first, const char* second);
