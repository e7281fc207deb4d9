#pragma once

#include "klib/KUnicode.h"
#include "klib/KVector.h"

#include <cstdint>

namespace KLIB {

template <typename Char>
class KString;

// A text of code points with a fixed capacity: the KVector of KUnicode used as text.
// Copies into it keep at most the capacity and drop the rest without an error; conversions
// that must not lose characters answer 0x80000002 when the text does not fit.
template <>
class KString<KUnicode> : public KVector<KUnicode>
{
public:
    // Comparison modes: 1 compares both sides in ASCII lower case, any other value exactly.
    static constexpr int32_t kCompareExact = 0;
    static constexpr int32_t kCompareIgnoreCase = 1;
    // A maximum count that means "up to the terminator".
    static constexpr uint32_t kUntilNul = 0xFFFFFFFF;

    KString(uint32_t capacity, const char* tag, uint32_t heapId = 0);
    KString(const KString& other) = default;  // keeps the other's capacity
    KString(KString&& other) noexcept = default;
    KString& operator=(const KString&) = delete;
    KString& operator=(KString&&) noexcept = default;

    uint32_t capacity() const { return room(); }
    uint32_t length() const { return size(); }

    // Copies keep at most the capacity and drop the rest; 0.
    int32_t copyFrom(const KString& other);
    // One code point per byte (bytes from 0x80 on become U+FFFD); a null text gives the empty
    // string and 0x80000003.
    int32_t copyFromAscii(const char* text);

    // Appends one code point per byte; 0x80000002 when the capacity ran out (what fits stays).
    int32_t appendAscii(const char* text);

    // Replace the text with decoded UTF-8 bytes or UTF-16 units (a surrogate pair gives one code
    // point), read up to a NUL or the count. 0x80000002 when the text exceeds the capacity (the
    // string then holds what fitted); 0x80000003 for a null text (the string is then empty).
    int32_t assignUtf8(const char* bytes, uint32_t byteCount);
    int32_t assignWide(const uint16_t* units, uint32_t unitCount);

    // At most size - 1 characters and a terminator, code points from 128 on as the replacement
    // byte; 0x80000002 when the string was longer, 0x80000003 for a null buffer or size 0.
    int32_t toAscii(char* buffer, uint32_t size, char replacement, uint32_t* written = nullptr) const;
    // UTF-8 bytes and a terminator; a code point that no longer fits ends the copy with
    // 0x80000002; 0x80000003 for a null buffer or size 0.
    int32_t toUtf8(char* buffer, uint32_t size, uint32_t* written = nullptr) const;

    // True when the string from start matches the other text and, where the other text ends,
    // ends too or continues with a NUL code point; false when they differ, when the string ends
    // first, when start lies beyond the string or the text is null.
    bool equalsWide(uint32_t start, const uint16_t* text, int32_t mode) const;
    bool equalsAscii(uint32_t start, const char* text, int32_t mode) const;
    bool equalsString(uint32_t start, const KString& other, int32_t mode) const;

    // The byte-text comparison as the token list uses it.
    static bool equalsText(const KString& string, uint32_t start, const char* text, bool ignoreCase);

    // The string as UTF-16 with a NUL unit in a buffer of room units; count (optional) receives
    // the units written before the NUL. 0 when all fitted; 0x80000002 when it was cut (a code
    // point that no longer fits ends the copy); 0x80000005 for a null buffer, a room of 0 or an
    // empty string (nothing written).
    static int32_t copyToWide(const KString& string, uint16_t* buffer, uint32_t room, uint32_t* count);
};

} // namespace KLIB
