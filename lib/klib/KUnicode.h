#pragma once

#include <cstdint>

namespace KLIB {

// One Unicode code point, always below 0x110000; invalid values become U+FFFD.
// Conversions answer result codes and never read beyond the counts given.
class KUnicode
{
public:
    static constexpr uint32_t kReplacement = 0xFFFD;
    static constexpr uint32_t kLimit = 0x110000;

    // Result codes of the conversions.
    static constexpr int32_t kResultTwoUnits = 6;  // success: a surrogate pair was used
    static constexpr int32_t kMissingBuffer = static_cast<int32_t>(0x80000001);
    static constexpr int32_t kBufferTooSmall = static_cast<int32_t>(0x80000002);
    static constexpr int32_t kNotAscii = static_cast<int32_t>(0x80000003);
    static constexpr int32_t kInputTooShort = static_cast<int32_t>(0x80000004);
    static constexpr int32_t kMalformed = static_cast<int32_t>(0x80000005);
    static constexpr int32_t kOutOfRange = static_cast<int32_t>(0x80000007);

    constexpr KUnicode() = default;
    explicit constexpr KUnicode(uint32_t codePoint) : m_codePoint(codePoint < kLimit ? codePoint : kReplacement) {}

    constexpr uint32_t getCodePoint() const { return m_codePoint; }
    // 0x110000 and above store U+FFFD and answer 0x80000007.
    int32_t setCodePoint(uint32_t codePoint);

    constexpr bool operator==(const KUnicode& other) const { return m_codePoint == other.m_codePoint; }
    constexpr bool operator!=(const KUnicode& other) const { return m_codePoint != other.m_codePoint; }

    // A byte with bit 7 set gives U+FFFD with 0x80000007 (fromAscii) or 0x80000003 (fromAsciiChecked).
    int32_t fromAscii(uint8_t byte);
    int32_t fromAsciiChecked(uint8_t byte);
    // Writes the code point below 128, else the replacement byte with 0x80000003.
    int32_t toAscii(char* out, char replacement) const;

    KUnicode toLower() const;  // ASCII letters only
    void makeLower();

    // Decode one character from the start of the bytes; consumed (optional) gets the bytes used.
    // decodeUtf8 is lenient (overlong forms and surrogates pass): it serves display.
    int32_t decodeUtf8(const void* bytes, uint32_t byteCount, uint32_t* consumed);
    int32_t decodeWideBE(const void* bytes, uint32_t byteCount, uint32_t* consumed);
    int32_t decodeWideLE(const void* bytes, uint32_t byteCount, uint32_t* consumed);

    int32_t fromWideUnit(uint16_t unit);
    // A high surrogate followed by a low one gives one code point (units used 2, result 6);
    // anything else takes the first unit as it stands (units used 1, result 0).
    int32_t fromWidePair(uint16_t first, uint16_t second, uint32_t* unitsUsed);
    int32_t fromUtf16Pair(uint16_t first, uint16_t second, uint32_t* unitsUsed)
    {
        return fromWidePair(first, second, unitsUsed);
    }

    // Standard UTF-8 (1 to 4 bytes); 0x80000002 with nothing written when the buffer is too small.
    int32_t encodeUtf8(void* buffer, uint32_t bufferSize, uint32_t* written) const;
    // One unit (result 0, second unit 0) or a surrogate pair (result 6).
    int32_t encodeWide(uint16_t* first, uint16_t* second, uint32_t* written) const;

private:
    int32_t decodeWide(const uint8_t* bytes, uint32_t byteCount, uint32_t* consumed, bool bigEndian);

    uint32_t m_codePoint = 0;
};

} // namespace KLIB
