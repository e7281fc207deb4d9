/*
 * Implements the text steps that expressions apply to a caller's buffer, mostly after a writer has
 * filled it. The appending steps find the end of the visible text themselves instead of relying on
 * the length passed in.
 */
#include "expression/ExpressionText.h"

#include "expression/CLocaleText.h"
#include "expression/ExpressionResult.h"
#include "expression/ValueInfo.h"

#include <cctype>
#include <cstring>

namespace Expression {

uint32_t writeText(char* buffer, uint32_t capacity, const char* text)
{
    return formatCut(buffer, capacity, "%s", text);
}

int32_t textResult(uint32_t length)
{
    return length != 0 ? kResultOk : kResultNoRoom;
}

int32_t appendText(char* buffer, uint32_t& length, uint32_t capacity, const char* suffix, uint32_t count)
{
    const size_t visible = strnlen(buffer, capacity);
    // One byte stays reserved for the terminator: "2.50" plus one character needs a capacity of 6.
    if (visible + count >= capacity)
        return kResultNoRoom;
    std::memcpy(buffer + visible, suffix, count);
    buffer[visible + count] = '\0';
    length += count;
    return kResultOk;
}

int32_t markSeconds(char* buffer, uint32_t& length, uint32_t capacity)
{
    const size_t visible = strnlen(buffer, capacity);
    // A last character other than a digit is taken as a prefix, so nothing is added.
    if (visible == 0 || std::isdigit(static_cast<unsigned char>(buffer[visible - 1])) == 0)
        return kResultOk;
    return appendText(buffer, length, capacity, "s", 1);
}

uint32_t unitLength(const ValueInfo& info)
{
    // Caps the stated length first, so strnlen cannot run past the unit array.
    const uint32_t stated = info.unitLength < ValueInfo::kUnitCapacity ? info.unitLength : ValueInfo::kUnitCapacity;
    return static_cast<uint32_t>(strnlen(info.unit, stated));
}

void blankTrailingZeros(char* text, bool withPoint)
{
    if (std::strchr(text, '.') == nullptr)
        return;
    const size_t length = std::strlen(text);
    const auto endsWith = [&](const char* tail) {
        const size_t tailLength = std::strlen(tail);
        return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
    };
    // The longest ending is tested first. "1.00" loses three characters with the point and two
    // without; "1.50" loses one.
    size_t blanks = 0;
    if (withPoint && endsWith(".00"))
        blanks = 3;
    else if (endsWith("00"))
        blanks = 2;
    else if (endsWith("0"))
        blanks = 1;
    std::memset(text + length - blanks, ' ', blanks);
}

} // namespace Expression
