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
