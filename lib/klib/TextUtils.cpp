/*
 * Copies, measures, searches and compares NUL-terminated byte texts under a limit given by the
 * caller, so a missing terminator cannot carry a loop past that limit. The length functions share
 * one scan, terminatorIndex, and lengthWithin turns its result into a length and an answer.
 * Nothing is kept between calls, and null pointers are refused before a text is read.
 */
#include "klib/TextUtils.h"

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000003);
constexpr int32_t kNoTerminator = static_cast<int32_t>(0x80000004);
constexpr int32_t kCopyCut = static_cast<int32_t>(0x80000005);

// Index of the terminator within the first limit bytes (64-bit so that "maximum + 1" of an
// unbounded maximum does not wrap), or limit when there is none.
uint64_t terminatorIndex(const char* text, uint64_t limit)
{
    uint64_t i = 0;
    while (i < limit && text[i] != '\0')
        ++i;
    return i;
}

// An index equal to limit means the scan ran out, which also covers a limit of 0; the caller's
// fallback then becomes the length. With limit 11 and fallback 10, a text of 10 characters answers
// 0 with length 10, and one of 11 answers kNoTerminator, also with length 10.
int32_t lengthWithin(const char* text, uint64_t limit, uint32_t fallback, uint32_t* length)
{
    if (length == nullptr)
        return kBadArgument;
    if (text == nullptr) {
        *length = 0;
        return kBadArgument;
    }
    const uint64_t index = terminatorIndex(text, limit);
    if (index == limit) {
        *length = fallback;
        return kNoTerminator;
    }
    *length = static_cast<uint32_t>(index);
    return 0;
}

} // namespace

int32_t stringCopy(char* destination, uint32_t destinationSize, const char* source)
{
    if (destination == nullptr || source == nullptr || destinationSize == 0)
        return kBadArgument;
    uint32_t i = 0;
    // i + 1 keeps one byte free for the terminator: size 4 and "abcde" store "abc", and the 'd'
    // left at source[3] then gives kCopyCut.
    for (; i + 1 < destinationSize && source[i] != '\0'; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
    return source[i] == '\0' ? 0 : kCopyCut;
}

int32_t stringCopyN(char* destination, const char* source, uint32_t count)
{
    if (destination == nullptr || source == nullptr || count == 0)
        return kBadArgument;
    uint32_t i = 0;
    for (; i < count && source[i] != '\0'; ++i)
        destination[i] = source[i];
    destination[i] = '\0';
    // A source of exactly count characters answers kTextCut too, since the byte after them is not
    // read.
    return i == count ? kTextCut : 0;
}

uint32_t stringLength(const char* text, uint32_t maximum)
{
    if (text == nullptr)
        return 0;
    return static_cast<uint32_t>(terminatorIndex(text, maximum));
}

int32_t getStringLength(const char* text, uint32_t maximum, uint32_t* length)
{
    return lengthWithin(text, uint64_t{maximum} + 1, maximum, length);
}

int32_t getStringLengthInBuffer(const char* text, uint32_t bufferSize, uint32_t* length)
{
    return lengthWithin(text, bufferSize, bufferSize, length);
}

int32_t findChar(const char* text, char character, uint32_t count, const char** position)
{
    if (position == nullptr)
        return kBadArgument;
    *position = nullptr;
    if (text == nullptr || count == 0)
        return kBadArgument;
    for (uint32_t i = 0; i < count; ++i) {
        // Tested before the terminator check, so that a search for NUL itself can succeed.
        if (text[i] == character) {
            *position = text + i;
            return 0;
        }
        if (text[i] == '\0')
            break;
    }
    return kNoTerminator;
}

int32_t compareString(const char* first, const char* second, uint32_t count)
{
    if (first == nullptr || second == nullptr || count == 0)
        return kBadArgument;
    for (uint32_t i = 0; i < count; ++i) {
        // Bytes from 0x80 up count as negative, so 0xC3 (-61) sorts below 'A' (65). A shorter text
        // meets its terminator first: "ab" against "abc" compares 0 with 99 and answers 2.
        const auto a = static_cast<signed char>(first[i]);
        const auto b = static_cast<signed char>(second[i]);
        if (a != b)
            return a > b ? 1 : 2;
        if (a == '\0')
            break;
    }
    return 0;
}
