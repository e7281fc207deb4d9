/*
 * Converts between a fixed-capacity vector of code points and ASCII, UTF-8 or 16-bit text, and
 * compares from a chosen start. The copyFrom and assign functions empty the string before filling
 * it, while appendAscii adds to what is there. Output functions reserve room for a closing NUL and
 * report text that was cut. The comparisons share matchesFrom, each supplying a small reader for
 * its kind of text.
 */
#include "klib/KString.h"

#include "klib/TextUtils.h"

namespace KLIB {
namespace {

constexpr int32_t kMissingText = static_cast<int32_t>(0x80000003);
constexpr int32_t kTooLong = KUnicode::kBufferTooSmall;
constexpr int32_t kNothingToCopy = KUnicode::kMalformed;

// The cast to uint8_t keeps a byte such as 0xE9 from turning into a negative value where char is
// signed.
KUnicode fromByte(char byte)
{
    KUnicode character;
    // Bytes from 0x80 on become U+FFFD; the result only says so.
    static_cast<void>(character.fromAscii(static_cast<uint8_t>(byte)));
    return character;
}

bool sameCharacter(KUnicode first, KUnicode second, int32_t mode)
{
    if (mode == KString<KUnicode>::kCompareIgnoreCase)
        return first.toLower() == second.toLower();
    return first == second;
}

// Compares the string from start with another text read one code point at a time by next,
// which answers false where the other text ends.
template <typename NextCharacter>
bool matchesFrom(const KString<KUnicode>& string, uint32_t start, int32_t mode, NextCharacter next)
{
    // A start equal to the size is allowed: an empty text matches there.
    if (start > string.size())
        return false;
    uint32_t position = start;
    KUnicode other;
    while (next(&other)) {
        if (position >= string.size() || !sameCharacter(string[position], other, mode))
            return false;
        ++position;
    }
    return position == string.size() || string[position].getCodePoint() == 0;
}

} // namespace

KString<KUnicode>::KString(uint32_t capacity, const char* tag, uint32_t heapId)
    : KVector<KUnicode>(capacity, tag, heapId)
{
}

// What exceeds this string's capacity is dropped, and the result is still 0.
int32_t KString<KUnicode>::copyFrom(const KString& other)
{
    // Truncating first would otherwise empty the source as well.
    if (&other == this)
        return 0;
    truncate(0);
    for (uint32_t i = 0; i < other.size() && !isFull(); ++i)
        static_cast<void>(append(other[i]));  // room checked by the loop
    return 0;
}

int32_t KString<KUnicode>::copyFromAscii(const char* text)
{
    truncate(0);
    if (text == nullptr)
        return kMissingText;
    for (; *text != '\0' && !isFull(); ++text)
        static_cast<void>(append(fromByte(*text)));  // room checked by the loop
    return 0;
}

// Stops at the first append that fails and returns its result; the characters added before it
// stay.
int32_t KString<KUnicode>::appendAscii(const char* text)
{
    if (text == nullptr)
        return kMissingText;
    for (; *text != '\0'; ++text) {
        const int32_t result = append(fromByte(*text));
        if (result != 0)
            return result;
    }
    return 0;
}

int32_t KString<KUnicode>::assignUtf8(const char* bytes, uint32_t byteCount)
{
    truncate(0);
    if (bytes == nullptr)
        return kMissingText;
    const uint32_t length = stringLength(bytes, byteCount);
    uint32_t position = 0;
    while (position < length) {
        const uint8_t lead = static_cast<uint8_t>(bytes[position]);
        KUnicode character(lead);
        if (lead < 0x80) {
            ++position;  // ASCII is its own code point
        } else {
            uint32_t consumed = 0;
            // Malformed bytes decode as U+FFFD; the display keeps going.
            static_cast<void>(character.decodeUtf8(bytes + position, length - position, &consumed));
            // Advancing by at least one byte guarantees that the loop ends even when the decoder
            // reports nothing consumed.
            position += consumed > 0 ? consumed : 1;
        }
        const int32_t result = append(character);
        if (result != 0)
            return result;
    }
    return 0;
}

int32_t KString<KUnicode>::assignWide(const uint16_t* units, uint32_t unitCount)
{
    truncate(0);
    if (units == nullptr)
        return kMissingText;
    uint32_t position = 0;
    while (position < unitCount && units[position] != 0) {
        // A 0 stands for the second unit at the end of the input, so nothing past unitCount is
        // read.
        const uint16_t second = position + 1 < unitCount ? units[position + 1] : 0;
        KUnicode character;
        uint32_t used = 1;
        static_cast<void>(character.fromWidePair(units[position], second, &used));  // 6 marks a pair
        position += used;
        const int32_t result = append(character);
        if (result != 0)
            return result;
    }
    return 0;
}

int32_t KString<KUnicode>::toAscii(char* buffer, uint32_t size, char replacement, uint32_t* written) const
{
    if (written != nullptr)
        *written = 0;
    if (buffer == nullptr || size == 0)
        return kMissingText;
    // One byte is kept for the NUL. With size 4 and a length of 5, three characters are written
    // and kTooLong is returned.
    const uint32_t count = length() < size - 1 ? length() : size - 1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t codePoint = (*this)[i].getCodePoint();
        buffer[i] = codePoint < 0x80 ? static_cast<char>(codePoint) : replacement;
    }
    buffer[count] = '\0';
    if (written != nullptr)
        *written = count;
    return count < length() ? kTooLong : 0;
}

int32_t KString<KUnicode>::toUtf8(char* buffer, uint32_t size, uint32_t* written) const
{
    if (written != nullptr)
        *written = 0;
    if (buffer == nullptr || size == 0)
        return kMissingText;
    uint32_t position = 0;
    int32_t result = 0;
    for (const KUnicode& character : *this) {
        const uint32_t codePoint = character.getCodePoint();
        // Position stays at or below size - 1, which keeps a byte for the NUL. An ASCII character
        // that no longer fits goes on to encodeUtf8 with a room of 0.
        if (codePoint < 0x80 && position + 1 < size) {
            buffer[position++] = static_cast<char>(codePoint);  // ASCII is its own byte
            continue;
        }
        uint32_t bytes = 0;
        // The character that failed is left out whole: position has not moved, so the NUL is
        // written right after the last complete one.
        if (character.encodeUtf8(buffer + position, size - 1 - position, &bytes) != 0) {
            result = kTooLong;
            break;
        }
        position += bytes;
    }
    buffer[position] = '\0';
    if (written != nullptr)
        *written = position;
    return result;
}

bool KString<KUnicode>::equalsWide(uint32_t start, const uint16_t* text, int32_t mode) const
{
    if (text == nullptr)
        return false;
    // The reader captures text by reference, so each call continues where the previous one
    // stopped.
    return matchesFrom(*this, start, mode, [&text](KUnicode* character) {
        if (*text == 0)
            return false;
        uint32_t used = 1;
        static_cast<void>(character->fromWidePair(text[0], text[1], &used));  // text[1] exists: text[0] is no NUL
        text += used;
        return true;
    });
}

bool KString<KUnicode>::equalsAscii(uint32_t start, const char* text, int32_t mode) const
{
    if (text == nullptr)
        return false;
    return matchesFrom(*this, start, mode, [&text](KUnicode* character) {
        if (*text == '\0')
            return false;
        *character = fromByte(*text++);
        return true;
    });
}

// The other string counts as ended at its first NUL, so of several NUL-separated texts only the
// first is compared.
bool KString<KUnicode>::equalsString(uint32_t start, const KString& other, int32_t mode) const
{
    uint32_t position = 0;
    return matchesFrom(*this, start, mode, [&other, &position](KUnicode* character) {
        if (position >= other.size() || other[position].getCodePoint() == 0)
            return false;
        *character = other[position++];
        return true;
    });
}

bool KString<KUnicode>::equalsText(const KString& string, uint32_t start, const char* text, bool ignoreCase)
{
    return string.equalsAscii(start, text, ignoreCase ? kCompareIgnoreCase : kCompareExact);
}

int32_t KString<KUnicode>::copyToWide(const KString& string, uint16_t* buffer, uint32_t room, uint32_t* count)
{
    if (count != nullptr)
        *count = 0;
    // In these cases the buffer is left untouched, without even a NUL.
    if (buffer == nullptr || room == 0 || string.isEmpty())
        return kNothingToCopy;
    const uint32_t textRoom = room - 1;  // the NUL unit always fits
    uint32_t position = 0;
    int32_t result = 0;
    for (const KUnicode& character : string) {
        uint16_t first = 0;
        uint16_t second = 0;
        uint32_t units = 0;
        static_cast<void>(character.encodeWide(&first, &second, &units));  // 6 marks a pair
        // A pair is written whole or not at all. With room 3 and one unit already stored, textRoom
        // is 2, so a pair needs 2 units where 1 is left, and the NUL goes to index 1. Position
        // never exceeds textRoom, so the subtraction cannot wrap.
        if (units > textRoom - position) {
            result = kTooLong;
            break;
        }
        buffer[position++] = first;
        if (units == 2)
            buffer[position++] = second;
    }
    buffer[position] = 0;
    if (count != nullptr)
        *count = position;
    return result;
}

} // namespace KLIB
