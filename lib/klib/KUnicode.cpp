/*
 * Converts one character at a time between a stored code point and its ASCII, UTF-8 and UTF-16
 * forms. Decoders read from the front of the input, store the character and report through an
 * optional count how far to advance; a caller walks a text by adding that count and must stop or
 * supply more input when it is 0. The setters and decoders keep the stored value below 0x110000,
 * and the encoders rely on this when they choose at most four bytes or two units. Failures come
 * back as negative result codes, and several of them still store U+FFFD.
 */
#include "klib/KUnicode.h"

#include "klib/CharClass.h"

namespace KLIB {

namespace {

// Sequence length from a UTF-8 lead byte (2 to 6), 0 for a byte that cannot lead.
uint32_t utf8SequenceLength(uint8_t lead)
{
    // 0xC0 and 0xC1 are left out because they could only start two-byte forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    // Leads for five and six bytes get a length too, so that decodeUtf8 steps over the whole
    // sequence at once instead of byte by byte.
    if (lead >= 0xF8 && lead <= 0xFB)
        return 5;
    if (lead == 0xFC || lead == 0xFD)
        return 6;
    return 0;
}

void storeCount(uint32_t* consumed, uint32_t count)
{
    if (consumed != nullptr)
        *consumed = count;
}

bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

uint32_t combineSurrogates(uint32_t high, uint32_t low)
{
    // Each half carries ten bits. 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
    // highest result is 0x10FFFF, so callers store it without a range test.
    return 0x10000 + ((high & 0x3FF) << 10) + (low & 0x3FF);
}

} // namespace

int32_t KUnicode::setCodePoint(uint32_t codePoint)
{
    if (codePoint >= kLimit) {
        m_codePoint = kReplacement;
        return kOutOfRange;
    }
    m_codePoint = codePoint;
    return 0;
}

int32_t KUnicode::fromAscii(uint8_t byte)
{
    if (byte >= 0x80) {
        m_codePoint = kReplacement;
        return kOutOfRange;
    }
    m_codePoint = byte;
    return 0;
}

int32_t KUnicode::fromAsciiChecked(uint8_t byte)
{
    return fromAscii(byte) == 0 ? 0 : kNotAscii;
}

int32_t KUnicode::toAscii(char* out, char replacement) const
{
    if (out == nullptr)
        return kMissingBuffer;
    if (m_codePoint >= 0x80) {
        *out = replacement;
        return kNotAscii;
    }
    *out = static_cast<char>(m_codePoint);
    return 0;
}

KUnicode KUnicode::toLower() const
{
    // The leading :: selects the free function; without it the name would resolve to this member,
    // which takes no argument.
    return KUnicode(::toLower(m_codePoint));
}

void KUnicode::makeLower()
{
    m_codePoint = ::toLower(m_codePoint);
}

int32_t KUnicode::decodeUtf8(const void* bytes, uint32_t byteCount, uint32_t* consumed)
{
    if (bytes == nullptr) {
        storeCount(consumed, 0);
        return kMissingBuffer;
    }
    // Set before the input is examined, so each failure below leaves U+FFFD; only a null pointer
    // keeps the old character.
    m_codePoint = kReplacement;
    if (byteCount == 0) {
        storeCount(consumed, 0);
        return kInputTooShort;
    }
    const auto* in = static_cast<const uint8_t*>(bytes);
    if (in[0] < 0x80) {
        m_codePoint = in[0];
        storeCount(consumed, 1);
        return 0;
    }
    const uint32_t length = utf8SequenceLength(in[0]);
    if (length == 0) {
        storeCount(consumed, 1);
        return kMalformed;
    }
    // Consumed 0 tells a cut-off sequence from a malformed one: the caller may retry with more
    // bytes but cannot advance.
    if (length > byteCount) {
        storeCount(consumed, 0);
        return kInputTooShort;
    }
    // Lead-byte payload: 5, 4, 3, 2 or 1 bits for lengths 2 to 6.
    uint32_t value = in[0] & (0x7Fu >> length);
    // Each following byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
    for (uint32_t i = 1; i < length; ++i) {
        // A NUL inside a sequence ends it. Only the lead byte counts as used, so the caller still
        // meets the terminator.
        if (in[i] == 0) {
            storeCount(consumed, 1);
            return kMalformed;
        }
        value = (value << 6) | (in[i] & 0x3Fu);
    }
    // Stored before the range test, so an out-of-range sequence is skipped whole: F5 80 80 80
    // gives 0x140000, four bytes used and one U+FFFD.
    storeCount(consumed, length);
    if (value >= kLimit)
        return kOutOfRange;
    m_codePoint = value;
    return 0;
}

int32_t KUnicode::decodeWideBE(const void* bytes, uint32_t byteCount, uint32_t* consumed)
{
    return decodeWide(static_cast<const uint8_t*>(bytes), byteCount, consumed, true);
}

int32_t KUnicode::decodeWideLE(const void* bytes, uint32_t byteCount, uint32_t* consumed)
{
    return decodeWide(static_cast<const uint8_t*>(bytes), byteCount, consumed, false);
}

int32_t KUnicode::decodeWide(const uint8_t* bytes, uint32_t byteCount, uint32_t* consumed, bool bigEndian)
{
    // Cleared first, so the early returns below report 0. Unlike decodeUtf8, those returns leave
    // the stored character unchanged.
    storeCount(consumed, 0);
    if (bytes == nullptr)
        return kMissingBuffer;
    if (byteCount < 2)
        return kInputTooShort;
    // Units are built from single bytes, so the input needs no alignment and the host's byte order
    // does not matter.
    auto unitAt = [bytes, bigEndian](uint32_t offset) {
        const uint32_t a = bytes[offset];
        const uint32_t b = bytes[offset + 1];
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    const uint32_t first = unitAt(0);
    if (!isHighSurrogate(first) && !isLowSurrogate(first)) {
        m_codePoint = first;
        storeCount(consumed, 2);
        return 0;
    }
    if (isLowSurrogate(first)) {
        m_codePoint = kReplacement;
        storeCount(consumed, 1);
        return kMalformed;
    }
    if (byteCount < 4)
        return kInputTooShort;
    m_codePoint = combineSurrogates(first, unitAt(2));
    // A pair answers 0 here with four bytes used, while fromWidePair answers 6 and counts units.
    storeCount(consumed, 4);
    return 0;
}

int32_t KUnicode::fromWideUnit(uint16_t unit)
{
    m_codePoint = unit;
    return 0;
}

int32_t KUnicode::fromWidePair(uint16_t first, uint16_t second, uint32_t* unitsUsed)
{
    // Both halves must match before two units are taken. At the end of a text a caller can pass 0
    // as the second unit, which never pairs.
    if (isHighSurrogate(first) && isLowSurrogate(second)) {
        m_codePoint = combineSurrogates(first, second);
        storeCount(unitsUsed, 2);
        return kResultTwoUnits;
    }
    m_codePoint = first;
    storeCount(unitsUsed, 1);
    return 0;
}

int32_t KUnicode::encodeUtf8(void* buffer, uint32_t bufferSize, uint32_t* written) const
{
    storeCount(written, 0);
    if (buffer == nullptr)
        return kMissingBuffer;
    const uint32_t cp = m_codePoint;
    const uint32_t length = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp <= 0xFFFF ? 3 : 4;
    if (bufferSize < length)
        return kBufferTooSmall;
    auto* out = static_cast<uint8_t*>(buffer);
    static constexpr uint8_t kLeadMarks[] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};
    uint32_t rest = cp;
    // Filled from the last byte back, six bits at a time; what remains belongs to the lead byte.
    // 0x20AC writes AC, then 82, and the remaining 2 joins 0xE0 to give E2. No terminator is
    // added.
    for (uint32_t i = length - 1; i > 0; --i) {
        out[i] = static_cast<uint8_t>(0x80 | (rest & 0x3F));
        rest >>= 6;
    }
    out[0] = static_cast<uint8_t>(kLeadMarks[length] | rest);
    storeCount(written, length);
    return 0;
}

int32_t KUnicode::encodeWide(uint16_t* first, uint16_t* second, uint32_t* written) const
{
    storeCount(written, 0);
    if (first == nullptr || second == nullptr)
        return kMissingBuffer;
    if (m_codePoint < 0x10000) {
        *first = static_cast<uint16_t>(m_codePoint);
        *second = 0;
        storeCount(written, 1);
        return 0;
    }
    // The high half needs the offset, but the low half can use the code point itself, because
    // subtracting 0x10000 leaves the low ten bits unchanged.
    const uint32_t offset = m_codePoint - 0x10000;
    *first = static_cast<uint16_t>(0xD800 + ((offset >> 10) & 0x3FF));
    *second = static_cast<uint16_t>(0xDC00 + (m_codePoint & 0x3FF));
    storeCount(written, 2);
    return kResultTwoUnits;
}

} // namespace KLIB
