/*
 * Turns attribute texts into fixed-size names and versions or into plain numbers. The name and
 * version readers clear their whole output before looking at the text, so a refused text leaves it
 * empty. The number readers share one parser and differ only in the value they fall back to.
 */
#include "mms/DefinitionText.h"

#include <cstring>

#include "klib/KVariant.h"
#include "klib/NumberText.h"
#include "mms/ImageLayout.h"

namespace MMS {
namespace Definition {

namespace {

// One byte of the field stays free, so a name of full length still ends in a NUL.
constexpr uint32_t kMaxNameLength = Image::kNameSize - 1;
constexpr uint32_t kShortVersionLength = 8;   // "01.02.03"
constexpr uint32_t kLongVersionLength = 10;   // "01.02.03 a"

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "dd.dd.dd" at text.
bool hasVersionGroups(const char* text)
{
    // Reads eight characters without looking for the end, so the caller checks the length first.
    // Positions 2 and 5 must be dots, the others digits.
    for (uint32_t i = 0; i < kShortVersionLength; ++i) {
        const bool separator = i == 2 || i == 5;
        if (separator ? text[i] != '.' : !isDigit(text[i]))
            return false;
    }
    return true;
}

bool readUnsigned(const char* text, uint32_t* value)
{
    if (text == nullptr)
        return false;
    uint32_t length = static_cast<uint32_t>(std::strlen(text));
    // Moves only the local pointer and length; a text of nothing but blanks ends with length 0 and
    // is refused below.
    trimNumberText(&text, &length);
    if (length == 0)
        return false;
    KVariant number;
    uint32_t kind = 0;
    if (parseNumberText(&number, &kind, text, length) < 0 || kind != NumberKindUnsigned)
        return false;
    *value = static_cast<uint32_t>(number.getInteger());
    return true;
}

} // namespace

bool readName(char* name, const char* text)
{
    std::memset(name, 0, Image::kNameSize);
    if (text == nullptr)
        return false;
    while (isBlank(*text))
        ++text;
    size_t length = std::strlen(text);
    while (length > 0 && isBlank(text[length - 1]))
        --length;
    if (length == 0 || length > kMaxNameLength)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (isBlank(text[i]) || text[i] == '/')
            return false;
    }
    std::memcpy(name, text, length);
    return true;
}

uint32_t readCount(const char* text)
{
    uint32_t value = 0;
    return readUnsigned(text, &value) ? value : 0;
}

uint32_t readArraySize(const char* text)
{
    uint32_t value = 0;
    return readUnsigned(text, &value) && value > 0 ? value : 1;
}

bool readVersion(char* version, const char* text)
{
    std::memset(version, 0, Image::kVersionSize);
    if (text == nullptr)
        return false;
    while (isBlank(*text))
        ++text;
    if (std::strlen(text) < kShortVersionLength || !hasVersionGroups(text))
        return false;
    const char next = text[kShortVersionLength];
    if (next != '\0' && next != ' ')
        return false;
    // Reading one character past the blank is in bounds, as it is the terminating NUL at worst.
    // "01.02.03 a" copies 10 characters; "01.02.03 7" copies 8 and is still accepted.
    const bool withLetter = next == ' ' && isAsciiLetter(text[kShortVersionLength + 1]);
    std::memcpy(version, text, withLetter ? kLongVersionLength : kShortVersionLength);
    return true;
}

void trimNumberText(const char** text, uint32_t* length)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (*length > 0 && isSpace(**text)) {
        ++*text;
        --*length;
    }
    // The front is cut first, so the last character is found from the moved start: " 12\n" goes
    // from length 4 to 3, then to 2.
    while (*length > 0 && isSpace((*text)[*length - 1]))
        --*length;
}

} // namespace Definition
} // namespace MMS
