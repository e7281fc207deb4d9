/*
 * Writes and reads event text, one KEY:VALUE item per call. The put functions lay down the key and
 * colon, then the escaped value, and store the length only on success. To walk a whole text, the
 * caller feeds next from eventParse back in as text until kResultNoRoom says that nothing is left.
 * eventParse only marks out the raw value, so eventGetArgument must follow to take the escapes
 * off.
 */
#include "comctrl/Core/comctrl_EventText.h"

#include "comctrl/Core/comctrl_Result.h"

#include <cstring>

namespace ComControl {

namespace {

    bool isKeyCharacter(char c)
    {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }

    bool isBlank(char c)
    {
        return c == ' ' || c == '\t';
    }

    // The escape letter of a character (itself for colon, blank, backslash), 0 when plain.
    char escapeOf(char c)
    {
        switch (c) {
        case ':':
        case ' ':
        case '\\':
            return c;
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\r':
            return 'r';
        default:
            return 0;
        }
    }

    char unescape(char letter)
    {
        switch (letter) {
        case 't':
            return '\t';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        // Colon, blank and backslash stand for themselves, and so does any letter without a
        // meaning of its own.
        default:
            return letter;
        }
    }

} // namespace

int32_t eventPutName(char* buffer, uint32_t capacity, const char* key, uint32_t* length)
{
    if (buffer == nullptr || key == nullptr || length == nullptr || capacity == 0)
        return kResultBadArgument;
    const size_t keyLength = std::strlen(key);
    // The whole key is checked before the first byte is written, so a refused key leaves the
    // buffer as it was.
    for (size_t i = 0; i < keyLength; ++i) {
        if (!isKeyCharacter(key[i]))
            return kResultMalformed;
    }
    // Key, colon and terminator must fit: the key "ab" needs a capacity of 4. Capacity is at least
    // 1 here, so the subtraction cannot wrap.
    if (keyLength + 1 > capacity - 1)
        return kResultNoRoom;
    std::memcpy(buffer, key, keyLength);
    buffer[keyLength] = ':';
    buffer[keyLength + 1] = 0;
    *length = static_cast<uint32_t>(keyLength + 1);
    return kResultOk;
}

int32_t eventPutArgumentEx(
    char* buffer, uint32_t capacity, const char* key, const char* value, uint32_t valueLength, uint32_t* length)
{
    if (value == nullptr)
        return kResultBadArgument;
    uint32_t used = 0;
    const int32_t result = eventPutName(buffer, capacity, key, &used);
    if (result < 0)
        return result;
    const size_t count = valueLength != 0 ? valueLength : std::strlen(value);
    for (size_t i = 0; i < count; ++i) {
        const char letter = escapeOf(value[i]);
        const uint32_t width = letter != 0 ? 2 : 1;
        if (uint64_t { used } + width > capacity - 1)
            return kResultNoRoom;
        if (letter != 0) {
            buffer[used++] = '\\';
            buffer[used++] = letter;
        } else {
            buffer[used++] = value[i];
        }
    }
    buffer[used] = 0;
    *length = used;
    return kResultOk;
}

int32_t eventPutArgument(char* buffer, uint32_t capacity, const char* key, const char* value, uint32_t* length)
{
    return eventPutArgumentEx(buffer, capacity, key, value, 0, length);
}

int32_t eventParse(const char* text, const char* end, const char** key, uint32_t* keyLength, const char** value,
    uint32_t* valueLength, const char** next)
{
    if (text == nullptr || key == nullptr || keyLength == nullptr || value == nullptr || valueLength == nullptr
        || next == nullptr)
        return kResultBadArgument;
    if (end == nullptr)
        end = text + std::strlen(text);
    const char* p = text;
    while (p < end && isBlank(*p))
        ++p;
    *next = p;
    if (p >= end)
        return kResultNoRoom;
    const char* keyStart = p;
    while (p < end && *p != ':') {
        // A word without a colon is refused with next on the blank behind it, so the following
        // call can go on: in "foo a:b" the second call finds a:b.
        if (isBlank(*p)) {
            *next = p;
            return kResultRange;
        }
        ++p;
    }
    if (p >= end) {
        *next = p;
        return kResultRange;
    }
    *key = keyStart;
    *keyLength = static_cast<uint32_t>(p - keyStart);
    ++p;
    const char* valueStart = p;
    bool escaped = false;
    while (p < end && (escaped || !isBlank(*p))) {
        escaped = !escaped && *p == '\\';
        ++p;
    }
    if (escaped) {
        *next = p;
        return kResultMalformed;
    }
    *value = valueStart;
    *valueLength = static_cast<uint32_t>(p - valueStart);
    while (p < end && isBlank(*p))
        ++p;
    *next = p;
    return kResultOk;
}

int32_t eventGetArgument(char* buffer, uint32_t capacity, const char* value, uint32_t valueLength, uint32_t* length)
{
    if (buffer == nullptr || value == nullptr || length == nullptr || capacity == 0)
        return kResultBadArgument;
    const size_t count = valueLength != 0 ? valueLength : std::strlen(value);
    uint32_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = value[i];
        if (c == '\\') {
            if (i + 1 >= count)
                break; // a backslash at the very end is dropped
            c = unescape(value[++i]);
        }
        // A value that is too long is cut but still terminated: with capacity 4, "abcd" leaves
        // "abc", length 3 and kResultNoRoom.
        if (used + 1 >= capacity) {
            buffer[used] = 0;
            *length = used;
            return kResultNoRoom;
        }
        buffer[used++] = c;
    }
    buffer[used] = 0;
    *length = used;
    return kResultOk;
}

} // namespace ComControl
