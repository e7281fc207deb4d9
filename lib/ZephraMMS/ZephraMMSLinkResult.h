#pragma once

#include <cstdint>

namespace ZEPHRA {

// Result words of the parameter links: nodes answer a count of link writes or a word with the
// top bit set; callers test only the sign.
constexpr int32_t kLinkOk = 0;
constexpr int32_t kLinkFailed = static_cast<int32_t>(0x80000000u);
// A right of the current user refused the operation.
constexpr int32_t kLinkRefused = static_cast<int32_t>(0x8000000Eu);

} // namespace ZEPHRA

namespace ZEPHRA {

// Sums node answers: the non-negative counts, with the top bit ORed in for every failure.
class LinkTally {
public:
    void add(int32_t answer)
    {
        if (answer < 0)
            m_failed = true;
        else
            m_count += answer;
    }
    int32_t result() const { return m_failed ? (m_count | kLinkFailed) : m_count; }

private:
    int32_t m_count = 0;
    bool m_failed = false;
};

} // namespace ZEPHRA
