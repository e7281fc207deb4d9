#pragma once

#include <cstdint>

#include "mms/ParameterType.h"

class KVariant;

// Conversions between KVariant values and a parameter's own form (signed, unsigned or float
// 32-bit words).
namespace MMS {
namespace ParameterForm {

// Integers as they are; a float cut toward zero and held to +-2^40; false for anything else
// (and NaN).
bool toInteger(const KVariant& value, int64_t* out);
// A float of any number; false for anything else.
bool toFloat(const KVariant& value, float* out);
// The raw 32 bits an unsigned parameter takes: integers' bits, a float cut toward zero and held
// to 0 .. 2^32 - 1.
bool toUnsignedWord(const KVariant& value, uint32_t* out);
// The type's range for integer types (bit: 0 to 1).
void integerRange(uint32_t type, int64_t* lowest, int64_t* highest);
// A 32-bit attribute word as a KVariant: signed types signed, float as float, others unsigned.
void wordToVariant(uint32_t type, uint32_t word, KVariant* out);
// The word of a number in the form: signed and unsigned as their low 32 bits, float as its bits.
uint32_t floatWord(float value);
float wordFloat(uint32_t word);
// -1, 0 or 1 comparing two words in the form (floats by value).
int compareWords(ValueForm form, uint32_t first, uint32_t second);

} // namespace ParameterForm
} // namespace MMS
