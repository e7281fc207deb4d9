#pragma once

#include <cstdint>

namespace MMS {

// Type codes of parameters; the low byte of a numeric code is its element size.
constexpr uint32_t kTypeInt8 = 0x001;
constexpr uint32_t kTypeInt16 = 0x002;
constexpr uint32_t kTypeInt32 = 0x004;
constexpr uint32_t kTypeBit = 0x100;
constexpr uint32_t kTypeUInt8 = 0x101;
constexpr uint32_t kTypeUInt16 = 0x102;
constexpr uint32_t kTypeUInt32 = 0x104;
constexpr uint32_t kTypeString = 0x201;
constexpr uint32_t kTypeFloat = 0x304;

// The form in which a parameter's values and attribute words are compared.
enum class ValueForm : uint8_t { Signed, Unsigned, Float, Text, Unknown };

// Inline: every stored and read element asks it.
inline ValueForm valueFormOf(uint32_t type)
{
    switch (type) {
    case kTypeInt8:
    case kTypeInt16:
    case kTypeInt32:
        return ValueForm::Signed;
    case kTypeBit:
    case kTypeUInt8:
    case kTypeUInt16:
    case kTypeUInt32:
        return ValueForm::Unsigned;
    case kTypeFloat:
        return ValueForm::Float;
    case kTypeString:
        return ValueForm::Text;
    default:
        return ValueForm::Unknown;
    }
}
bool isKnownType(uint32_t type);
// Value class of the type's "PR" record: 0 text, 1 signed, 2 unsigned or bit, 3 float;
// 0 for an unknown code.
uint8_t valueClassOf(uint32_t type);
// Bytes of one element in the data image: 0 for bit, the maximum length for text.
uint32_t elementSizeOf(uint32_t type, uint32_t textMaximum);

} // namespace MMS
