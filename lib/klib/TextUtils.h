#pragma once

#include <cstdint>

// Bounded operations on byte texts (UTF-8 or ASCII), terminated by NUL.
// A maximum of 0xFFFFFFFF means "unbounded".

constexpr int32_t kTextCut = 5;  // success: a copy stopped at its count

// Copies at most size - 1 characters and always terminates;
// 0x80000005 when the source was longer, 0x80000003 for a null pointer or a size of 0.
int32_t stringCopy(char* destination, uint32_t destinationSize, const char* source);
// Copies up to count characters, then a terminator (up to count + 1 bytes written);
// 5 when the count was reached, 0x80000003 for a null pointer or a count of 0.
int32_t stringCopyN(char* destination, const char* source, uint32_t count);
inline int32_t copyStringN(char* destination, const char* source, uint32_t count)
{
    return stringCopyN(destination, source, count);
}
inline int32_t copyText(char* destination, const char* source, uint32_t count)
{
    return stringCopyN(destination, source, count);
}

// Characters before the terminator, at most maximum; 0 for a null text.
uint32_t stringLength(const char* text, uint32_t maximum);
// Terminator sought within maximum + 1 bytes: 0, else length = maximum and 0x80000004;
// 0x80000003 for a null text (length 0) or a null length pointer.
int32_t getStringLength(const char* text, uint32_t maximum, uint32_t* length);
// The same with the terminator sought within bufferSize bytes.
int32_t getStringLengthInBuffer(const char* text, uint32_t bufferSize, uint32_t* length);

// First occurrence within count bytes, ending early at a terminator (the terminator itself can be found);
// 0x80000004 with a null position when absent, 0x80000003 for a null text, null position pointer or count 0.
int32_t findChar(const char* text, char character, uint32_t count, const char** position);

// At most count characters: 0 equal, 1 first greater, 2 first smaller (signed 8-bit characters);
// 0x80000003 for a null text or a count of 0.
int32_t compareString(const char* first, const char* second, uint32_t count);
