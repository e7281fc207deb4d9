/*
 * Decodes UTF-8 byte by byte, keeping the open sequence in members so that it can span calls. A
 * lead byte sets the count of bytes to come, the first bits and the smallest value allowed; each
 * continuation byte adds six bits.
 */
#include "scp/ScpUtf8Reader.h"

namespace SCP {

int32_t ScpUtf8Reader::take(uint8_t byte, bool* retry)
{
    *retry = false;
    if (m_pending == 0) {
        if (byte < 0x80)
            return byte;
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_pending = 1;
            m_codePoint = byte & 0x1Fu;
            m_minimum = 0x80;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_pending = 2;
            m_codePoint = byte & 0x0Fu;
            m_minimum = 0x800;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_pending = 3;
            m_codePoint = byte & 0x07u;
            m_minimum = 0x10000;
        } else {
            return kInvalid;
        }
        return kNeedMore;
    }
    if ((byte & 0xC0u) != 0x80u) {
        m_pending = 0;
        *retry = true;
        return kInvalid;
    }
    m_codePoint = (m_codePoint << 6) | (byte & 0x3Fu);
    if (--m_pending > 0)
        return kNeedMore;
    const bool surrogate = m_codePoint >= 0xD800 && m_codePoint <= 0xDFFF;
    // Overlong forms show only now: E0 80 AF adds up to 0x2F, below the 0x800 its lead byte
    // demands.
    if (m_codePoint < m_minimum || surrogate || m_codePoint > 0x10FFFF)
        return kInvalid;
    return static_cast<int32_t>(m_codePoint);
}

int32_t ScpUtf8Reader::nextInSequence(uint8_t byte, bool* invalid)
{
    bool retry = false;
    int32_t codePoint = take(byte, &retry);
    if (codePoint == kInvalid) {
        *invalid = true;
        // One retry is enough: the failed take() closed the sequence, and a byte taken with none
        // open never asks for another.
        codePoint = retry ? take(byte, &retry) : kNeedMore;
        if (codePoint == kInvalid)
            codePoint = kNeedMore;
    }
    return codePoint;
}

} // namespace SCP
