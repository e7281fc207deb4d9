/*
 * Decodes UTF-8 one character at a time, choosing length and allowed second byte from the lead
 * byte. Counting repeats this up to the terminator and gives up at the first invalid sequence.
 */
#include "fsw/StrictUtf8.h"

namespace FSW {

namespace {

    bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
    {
        return byte >= low && byte <= high;
    }

} // namespace

uint32_t StrictUtf8::decode(const char* text, uint32_t* codePoint)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    }
    // The second byte's range excludes overlong forms, surrogates and values
    // above U+10FFFF; a terminator is never a continuation, so nothing is read
    // past the end of the text.
    uint32_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would encode a value under U+0800, which fits in two
        // bytes; after 0xED one above 0x9F would give a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (!isContinuation(bytes[1], low, high))
        return 0;
    // The mask strips the length bits: for three bytes 0xFF >> 4 is 0x0F. E2 82 AC starts with 2,
    // becomes 0x82 and ends as 0x20AC.
    uint32_t value = lead & (0xFFu >> (length + 1));
    for (uint32_t i = 1; i < length; ++i) {
        if (!isContinuation(bytes[i]))
            return 0;
        value = (value << 6) | (bytes[i] & 0x3Fu);
    }
    *codePoint = value;
    return length;
}

bool StrictUtf8::countCharacters(const char* text, size_t* count)
{
    size_t characters = 0;
    while (*text != '\0') {
        uint32_t codePoint = 0;
        const uint32_t used = decode(text, &codePoint);
        // count is left unwritten on this path.
        if (used == 0)
            return false;
        text += used;
        ++characters;
    }
    *count = characters;
    return true;
}

} // namespace FSW
