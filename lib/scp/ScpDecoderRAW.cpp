#include "scp/ScpDecoderRAW.h"

namespace SCP {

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
    return feedEach(bytes, count, used, [this](uint32_t c) { return step(c); });
}

} // namespace SCP
