/*
 * Reads a console argument as text or as a number without copying it. Null is an ordinary value
 * here: its length is 0, it equals nothing and it fails to parse.
 */
#include "dbgc/dbgc_StringElement.h"

#include "klib/IntegerParse.h"

#include <cstring>

namespace DBGC {

namespace {

    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    constexpr uint32_t kUnbounded = 0xFFFFFFFF;

    // Independent of the locale; bytes above 0x7F pass unchanged.
    char upper(char c)
    {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }

} // namespace

uint32_t StringElement::length() const
{
    return m_text != nullptr ? static_cast<uint32_t>(std::strlen(m_text)) : 0;
}

bool StringElement::equals(const char* name) const
{
    if (m_text == nullptr || name == nullptr)
        return false;
    const char* a = m_text;
    const char* b = name;
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (upper(*a) != upper(*b))
            return false;
    }
    // At least one text has ended here, so they match only if both have: "init" does not equal
    // "initialize".
    return *a == *b;
}

uint32_t StringElement::toUInt() const
{
    uint32_t value = 0;
    toUInt(10, value);
    return value;
}

int32_t StringElement::toUInt(uint32_t base, uint32_t& value) const
{
    value = 0;
    if (m_text == nullptr)
        return kFailure;
    const char* end = nullptr;
    const int32_t result = parseUnsignedInteger(&value, m_text, &end, base, kUnbounded);
    // An end still at the start means that no digit was read.
    if (result != 0 || end == m_text) {
        value = 0;
        return kFailure;
    }
    return 0;
}

} // namespace DBGC
