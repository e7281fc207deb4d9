#include "scp/ScpAbstractDecoder.h"

namespace SCP {

ScpAbstractDecoder::ScpAbstractDecoder() : m_tokens(kTextRoom, kTextTag, kOffsetSlots, kOffsetTag)
{
}

void ScpAbstractDecoder::resetLine()
{
    m_tokens.reset();
    m_keys.clear();
    m_overflow = false;
}

void ScpAbstractDecoder::appendToToken(uint32_t codePoint)
{
    if (!canStore())
        return;
    if (m_tokens.appendChar(KLIB::KUnicode(codePoint)) != 0)
        markOverflow();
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
