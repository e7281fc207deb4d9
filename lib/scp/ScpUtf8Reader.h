#pragma once

#include <cstdint>

namespace SCP {

// Strict UTF-8 from a byte stream that may split characters across reads: overlong forms,
// surrogates, code points past U+10FFFF and stray continuation bytes are invalid.
class ScpUtf8Reader
{
public:
    static constexpr int32_t kNeedMore = -1;
    static constexpr int32_t kInvalid = -2;

    // A code point, kNeedMore, or kInvalid. After kInvalid, set retry: the byte was not part of
    // the broken sequence and starts afresh (take it again).
    int32_t take(uint8_t byte, bool* retry);
    // take with the retry done: a code point or kNeedMore; a broken sequence sets invalid (never
    // cleared here) and yields what the retried byte gives.
    // No sequence is open: an ASCII byte now is its own code point.
    bool isBetweenSequences() const { return m_pending == 0; }
    int32_t next(uint8_t byte, bool* invalid)
    {
        // Command lines are mostly ASCII: such a byte between sequences is its own code point.
        if (m_pending == 0 && byte < 0x80)
            return byte;
        return nextInSequence(byte, invalid);
    }

private:
    int32_t nextInSequence(uint8_t byte, bool* invalid);

    uint32_t m_codePoint = 0;
    uint32_t m_minimum = 0;
    uint32_t m_pending = 0;
};

} // namespace SCP
