#pragma once

#include "RecPlay/Core/RecPlayWire.h"

#include <cstdint>
#include <string>

namespace RecPlay {

// The parameter at index when it is present with a non-null pointer; else null.
const SendParameter* parameterAt(const SendParameterList& parameters, size_t index);
// A host-order number of exactly 1, 2 or 4 bytes; 0x80000000 for a missing one or another size.
int32_t numberOf(const SendParameter* parameter, uint32_t size, uint32_t& out);
std::string textOf(const SendParameter& parameter);
// Leaves the code and fails.
int32_t failWithCode(int32_t& code, int32_t value);
// Bytes 0x20 to 0x7E only.
bool isPrintableText(const std::string& text);
// The bytes up to the first NUL.
std::string textBeforeNul(const uint8_t* bytes, uint32_t count);

} // namespace RecPlay
