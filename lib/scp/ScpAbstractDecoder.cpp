/*
 * Holds the storage steps that concrete decoders share: feeding ASCII runs, emptying a line and
 * ending a token, where a token that does not fit sets the overflow flag.
 */
#include "scp/ScpAbstractDecoder.h"

namespace SCP {

ScpAbstractDecoder::ScpAbstractDecoder() : m_tokens(kTextRoom, kTextTag, kOffsetSlots, kOffsetTag)
{
}

int32_t ScpAbstractDecoder::feedAscii(const uint8_t* bytes, uint32_t count, uint32_t* used)
{
    uint32_t i = 0;
    while (i < count && bytes[i] < 0x80) {
        // The index moves on before the result is tested, so the byte that completes a command
        // counts as used.
        const int32_t fed = feed(bytes[i++]);
        if (fed != kContinue) {
            *used = i;
            return fed;
        }
    }
    *used = i;
    return kContinue;
}

void ScpAbstractDecoder::resetLine()
{
    m_tokens.reset();
    m_keys.clear();
    m_overflow = false;
}

bool ScpAbstractDecoder::endToken()
{
    if (!canStore())
        return false;
    if (m_tokens.endToken() != 0) {
        markOverflow();
        return false;
    }
    return true;
}

} // namespace SCP
