#include "scp/ScpDecoderRAW.h"

#include <array>

namespace SCP {
namespace {

// The ASCII bytes that only add to the token: all but line ends and NUL, quotes, and outside
// quotes blanks, inside them backslashes.
constexpr std::array<bool, 128> plainBytes(bool quoted)
{
    std::array<bool, 128> plain{};
    for (uint32_t c = 1; c < 128; ++c)
        plain[c] = c != '\n' && c != '\r' && c != '"' && (quoted ? c != '\\' : c != ' ' && c != '\t');
    return plain;
}

constexpr std::array<bool, 128> kPlainOutside = plainBytes(false);
constexpr std::array<bool, 128> kPlainQuoted = plainBytes(true);

} // namespace

void ScpDecoderRAW::reset()
{
    resetLine();
    restartCommand();
}

void ScpDecoderRAW::restartCommand()
{
    m_state = Outside;
}

int32_t ScpDecoderRAW::step(uint32_t c)
{
    if (c == '\n' || c == '\r' || c == 0) {
        // A token still inside open quotes is lost.
        if (m_state == Outside && hasOpenToken())
            endToken();
        restartCommand();
        return kCommandComplete;
    }
    switch (m_state) {
    case Outside:
        if (c == ' ' || c == '\t') {
            if (hasOpenToken())
                endToken();
            return kContinue;
        }
        if (c == '"')
            m_state = Quoted;
        break;
    case Quoted:
        if (c == '\\')
            m_state = Escape;
        else if (c == '"')
            m_state = Outside;
        break;
    default:
        m_state = Quoted;
        break;
    }
    appendToToken(c);
    return kContinue;
}

int32_t ScpDecoderRAW::feed(int32_t codePoint)
{
    return step(static_cast<uint32_t>(codePoint));
}

int32_t ScpDecoderRAW::feedAscii(const uint8_t* bytes, uint32_t count, uint32_t* used)
{
    uint32_t i = 0;
    while (i < count && bytes[i] < 0x80) {
        // The characters of a word go into the token as a run.
        const uint32_t run = plainRun(bytes + i, count - i);
        if (run > 0) {
            appendRunToToken(bytes + i, run);
            i += run;
            continue;
        }
        const int32_t fed = step(bytes[i++]);
        if (fed != kContinue) {
            *used = i;
            return fed;
        }
    }
    *used = i;
    return kContinue;
}

uint32_t ScpDecoderRAW::plainRun(const uint8_t* bytes, uint32_t count) const
{
    if (m_state == Escape)
        return 0;
    const std::array<bool, 128>& plain = m_state == Outside ? kPlainOutside : kPlainQuoted;
    uint32_t run = 0;
    while (run < count && bytes[run] < 0x80 && plain[bytes[run]])
        ++run;
    return run;
}

} // namespace SCP
