#pragma once

#include "klib/KVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KOSC {

// Longest text a reply value can hold whole.
constexpr uint32_t kWholeText = KVariant::kMaxStringSize - 1;

inline bool isText(const KVariant& value)
{
    return value.getType() == KVariant::TypeString;
}

// A signed or unsigned integer; other kinds read as 0 where the type is not checked.
inline bool isInteger(const KVariant& value)
{
    return value.getType() == KVariant::TypeInt32 || value.getType() == KVariant::TypeUInt32;
}

// The text of a text argument, empty for any other kind.
std::string textOf(const KVariant& value);

// A reply text of at most maxLength characters.
KVariant replyText(const std::string& text, uint32_t maxLength = kWholeText);

// An element index text: empty for 0, else decimal digits only, within 32 bits. 0, or
// 0x80000004 with the value untouched.
int32_t readIndexText(const std::string& text, uint32_t& value);

} // namespace KOSC
