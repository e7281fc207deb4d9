#pragma once

#include "scp/ScpAbstractDecoder.h"

namespace SCP {

// Lines of words separated by blanks or tabs; a line feed, carriage return or NUL ends the
// command. Quoted tokens keep their quotes and escapes for the elements to translate.
class ScpDecoderRAW final : public ScpAbstractDecoder
{
public:
    ScpDecoderRAW() = default;

    void reset() override;
    void restartCommand() override;
    int32_t feed(int32_t codePoint) override;
    int32_t feedAscii(const uint8_t* bytes, uint32_t count, uint32_t* used) override;

private:
    enum State { Outside = 0, Quoted = 1, Escape = 2 };

    int32_t step(uint32_t c);
    // How many of the bytes in front only add to the token in the present state.
    uint32_t plainRun(const uint8_t* bytes, uint32_t count) const;

    int32_t m_state = Outside;
};

} // namespace SCP
