#pragma once

#include <cstdint>

// Text of values for the expressions. The writers take (buffer, capacity, value, ...), never
// write beyond the capacity, keep at most capacity - 2 characters (the last byte is always 0)
// and answer the full text's characters + 1, or 0 when they wrote nothing. Numbers are
// written and read independently of the process locale.

extern "C" {

// Fixed decimals: value x 10^-decimals. Minimum capacities 8, 13, 7 and 12; at most 4, 9, 4
// and 9 decimals. The largest value of the type (and the smallest of a signed type, with a
// minus sign) is written as the infinity sign U+221E.
uint32_t formatFixedS16(char* buffer, uint32_t capacity, int16_t value, uint32_t decimals);
uint32_t formatFixedS32(char* buffer, uint32_t capacity, int32_t value, uint32_t decimals);
uint32_t formatFixedU16(char* buffer, uint32_t capacity, uint16_t value, uint32_t decimals);
uint32_t formatFixedU32(char* buffer, uint32_t capacity, uint32_t value, uint32_t decimals);

// Three significant digits and an SI prefix letter (1.00k, 12.5k, 250, -500m); beyond the
// last prefix the infinity sign. Minimum capacity 7.
uint32_t formatSI(char* buffer, uint32_t capacity, double value);

// A typed number with an optional SI prefix letter (case-sensitive: m milli, M mega); spaces
// and tabs anywhere are ignored. Unreadable text sets the status (when given) to 0x80000000
// and answers 0.0; success leaves the status alone, so callers set it to 0 first. A missing
// text answers 0.0 and leaves the status alone.
double parseSI(const char* text, uint32_t length, int32_t* status);

// Decimal digits of a scaling minus one: 1 gives 0, 10 gives 1, 100 gives 2; 0 below 10.
uint32_t decimalsOfScaling(uint32_t scaling);

} // extern "C"
