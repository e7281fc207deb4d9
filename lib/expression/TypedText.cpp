/*
 * Keeps a bounded copy of a text and lets the C number readers run on that copy. Cutting changes
 * the copy, so later reads see only what is left.
 */
#include "expression/TypedText.h"

#include "expression/CLocaleText.h"
#include "expression/NumberConversion.h"
#include "expression/TextScan.h"

#include <cstdlib>
#include <cstring>

namespace Expression {

TypedText::TypedText(const char* text, uint32_t length)
{
    if (text != nullptr)
        m_text.assign(text, strnlen(text, length));
}

const char* TypedText::afterSpaces() const
{
    const char* first = skipSpaces(m_text.c_str(), static_cast<uint32_t>(m_text.size()));
    // The pointer leads into m_text, so cutAt makes it stale.
    return first == nullptr ? "" : first;
}

void TypedText::cutAt(char character)
{
    const std::string::size_type found = m_text.find(character);
    if (found != std::string::npos)
        m_text.erase(found);
}

int32_t TypedText::leadingInteger() const
{
    int32_t value = 0;
    readInteger(m_text.c_str(), value);
    return value;
}

double TypedText::leadingNumber() const
{
    return readDoubleC(m_text.c_str(), nullptr);
}

bool TypedText::readInteger(const char* from, int32_t& value)
{
    char* end = nullptr;
    // strtoll stops at its own 64-bit limits and saturate then narrows, so "3000000000" gives
    // 2147483647.
    const long long number = std::strtoll(from, &end, 10);
    value = saturate<int32_t>(static_cast<int64_t>(number));
    // strtoll leaves end at from when it found no digits.
    return end != from;
}

} // namespace Expression
