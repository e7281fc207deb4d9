#pragma once

#include <cstdarg>
#include <cstdint>

// The system's own printf subset: flags "0", "-", "+", a decimal width, a precision (".N", or ".*"
// taking an int argument before the value) and one of d u x X c s (each taking one 32-bit
// argument) or "%%". A precision cuts a text to at most N bytes and gives a number at least N
// digits, as in printf. No length modifiers, no floating point, so the output never depends on
// the locale; an unknown conversion prints nothing and its character is read again as text.
// Answers 0x80000000 for a null buffer or format or a size of 0; otherwise 0. The output is
// always terminated and silently cut at size - 1 characters; written (optional) receives the
// characters stored without the terminator.
int32_t formatText(char* buffer, uint32_t size, uint32_t* written, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
int32_t formatTextV(char* buffer, uint32_t size, uint32_t* written, const char* format, va_list args)
    __attribute__((format(printf, 4, 0)));

// Room that writeDigits and writeDecimal need for any 64-bit value.
constexpr uint32_t kDecimalTextRoom = 21;
// The decimal digits of value, at least minimumDigits of them (up to 20; zeros in front),
// unterminated; the count written. For hot paths that would otherwise read a format.
uint32_t writeDigits(char* buffer, uint64_t value, uint32_t minimumDigits = 1);
// What "%d" writes for value (also past 32 bits), unterminated; the count written.
uint32_t writeDecimal(char* buffer, int64_t value);
