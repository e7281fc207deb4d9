#pragma once

#include <cstdint>

// Byte order, digests and type codes of the model.

// Stores 1, 2, 3, 4 into a 32-bit word and tells whether it reads 0x01020304.
bool mmsIsHostBigEndian();
// Reverses 2, 4 or 8 bytes in place; other sizes are left alone.
void mmsSwapBytes(uint8_t* bytes, uint32_t size);
// The MD5 of the bytes as 32 lowercase hexadecimal characters (no NUL written).
int32_t mmsDigestText(char text[32], const void* bytes, uint32_t count);
// Value class and size of a type code: 0x100 gives class 1, size 1; otherwise size = the low
// byte and class = the high byte (0 signed, 1 unsigned, 2 text with the given text length as
// size, 3 float, anything else 5).
int32_t mmsTypeClass(uint32_t* valueClass, uint32_t* size, uint32_t type, uint32_t textLength);
// a - (integer part of a / b) * b, also for quotients beyond the 32-bit range.
double mmsFloatRemainder(double a, double b);
