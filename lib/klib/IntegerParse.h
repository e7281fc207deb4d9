#pragma once

#include <cstdint>

// Integer readers over at most maximumLength characters (0xFFFFFFFF = unbounded).
// Leading blanks, one sign, then digits of the base (2 to 36; 0 detects "0x" hexadecimal and a
// leading "0" octal, else decimal). The value is always written; end (optional) receives the first
// character not read, or the text itself when no digit was read.
// Results: 0; 0x80000001 null value or text, or a bad base (nothing written);
// signed: 0x80000002 saturated at 0x7FFFFFFF, 0x80000003 saturated at -0x80000000;
// unsigned: 0x80000002 saturated at 0xFFFFFFFF (a "-" negates any other value modulo 2^32).
int32_t parseSignedInteger(int32_t* value, const char* text, const char** end, uint32_t base, uint32_t maximumLength);
int32_t parseUnsignedInteger(uint32_t* value, const char* text, const char** end, uint32_t base, uint32_t maximumLength);
