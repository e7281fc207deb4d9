#pragma once

#include <cstdint>

namespace ModelFramework {

// The type flags model data answers in getParameterInfo.
constexpr uint32_t kTypeFlagInt8 = 0x1;
constexpr uint32_t kTypeFlagInt16 = 0x2;
constexpr uint32_t kTypeFlagInt32 = 0x4;
constexpr uint32_t kTypeFlagUInt8 = 0x8;
constexpr uint32_t kTypeFlagUInt16 = 0x10;
constexpr uint32_t kTypeFlagUInt32 = 0x20;
constexpr uint32_t kTypeFlagString = 0x40;
constexpr uint32_t kTypeFlagReal = 0x80;
constexpr uint32_t kTypeFlagNone = 0x100;

// The flag of a field's parameter type code; type code 0 (no answer from the field) gives
// kTypeFlagNone, a code without a flag (bits among them) gives 0.
uint32_t typeFlagOf(uint32_t typeCode);

} // namespace ModelFramework
