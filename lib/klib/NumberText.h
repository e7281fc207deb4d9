#pragma once

#include <cstdint>

class KVariant;

// The reader of number texts as definition files write them: 0x1F, 017, -12, 1.25, 2.5e2,
// with C suffixes (12u, 7L, 1.5f). It never depends on the C library's locale.
//
// Kinds: 0 unsigned, 1 signed, 2 float. Results: 0 when a NUL ended the text within the
// length, 1 when the text filled the whole length; 0x80000001 for a missing argument or a
// length of 0, 0x80000002 for a malformed text (nothing is written then).
//
// Texts whose value does not fit 32 bits (an integer beyond 0xFFFFFFFF or below -2147483648,
// more than 19 significant digits, a float beyond the float range) are refused as malformed.

enum NumberTextKind : uint32_t {
    NumberKindUnsigned = 0,
    NumberKindSigned = 1,
    NumberKindFloat = 2,
};

constexpr int32_t kNumberTextEndedByNul = 0;
constexpr int32_t kNumberTextFilledLength = 1;
constexpr int32_t kNumberTextMissingArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kNumberTextMalformed = static_cast<int32_t>(0x80000002);

// Stores kind 0 as unsigned, 1 as signed, 2 as float into out; on an error out is unchanged.
int32_t parseNumberText(KVariant* out, uint32_t* kind, const char* text, uint32_t length);

// Base detection: "x"/"0x" hexadecimal, a "0" followed by a digit octal, else decimal (through
// parseFloatText). value receives the 32 bits (a float's bit pattern for kind 2).
int32_t parseIntegerText(uint32_t* value, uint32_t* kind, const char* text, uint32_t length);

// An optional sign, digits, an optional "." with fraction digits, an optional exponent.
// Fraction digits or a non-zero exponent make a float; else "-" makes a signed value.
// Here the result is 0 also when an exponent ended the text.
int32_t parseFloatText(uint32_t* value, uint32_t* kind, const char* text, uint32_t length);
