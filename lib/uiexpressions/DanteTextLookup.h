#pragma once

#include <cstdint>

class KVariant;

namespace UIExpressions {

struct EnumDescriptor;

// Text look-ups shared by the two Dante enumerations, whose values map to items through a
// table of their own.
namespace DanteText {

    // getTextSize: the fixed size for plain flags, 0x80000007 for others.
    int32_t textSize(uint32_t& size, uint32_t fixedSize, uint32_t flags);
    // valueToText of a resolved text (null: no text for the value).
    int32_t write(char* buffer, uint32_t size, uint32_t fixedSize, uint32_t flags, const char* text);
    // The item whose text the typed text is, or -1; 12 for no text is the caller's.
    int32_t itemOfText(const EnumDescriptor& descriptor, const char* text, uint32_t length);

} // namespace DanteText

} // namespace UIExpressions
