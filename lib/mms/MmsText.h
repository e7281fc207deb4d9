#pragma once

#include <cstdint>

// Text and memory functions of the model, over the base library.

// 0 when the count bytes are equal.
int32_t mmsMemCompare(const void* first, const void* second, uint32_t count);
int32_t mmsMemCopy(void* destination, const void* source, uint32_t count);
int32_t mmsMemFill(void* buffer, uint8_t byte, uint32_t count);
// Characters before the NUL, the maximum when none lies within it, 0 for null.
uint32_t mmsTextLength(const char* text, uint32_t maximum);
// 0 when the first count characters are equal.
int32_t mmsTextCompare(const char* first, const char* second, uint32_t count);
// At most count characters, then a NUL (count + 1 bytes at most).
int32_t mmsTextCopy(char* destination, const char* source, uint32_t count);
// Position of character within text[0 .. range) from start: 0x80000003 for a start outside the
// range, 0x80000004 when absent.
int32_t mmsFindChar(uint32_t* position, const char* text, char character, uint32_t start, uint32_t range);
