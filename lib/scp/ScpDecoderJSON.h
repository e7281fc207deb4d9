#pragma once

#include "scp/ScpAbstractDecoder.h"

namespace SCP {

// One JSON object per command: the plain values of the outermost object's members become the
// tokens (as written, strings with their quotes), the member names the keys. Values nested in
// arrays or objects are not stored; their member keeps the token index -1.
class ScpDecoderJSON : public ScpAbstractDecoder
{
public:
    static constexpr uint32_t kValueRoom = 684;
    static constexpr uint32_t kKeySlots = 64;
    static constexpr uint32_t kKeyRoom = 20;

    ScpDecoderJSON();

    void reset() override;
    void restartCommand() override;
    int32_t feed(int32_t codePoint) override;

protected:
    bool canStore() const override;

private:
    enum State { Outside = 0, Quoted = 1, Escape = 2 };

    void appendToValue(uint32_t codePoint);
    bool atMemberLevel() const { return m_objectDepth == 0 && m_arrayDepth < 0; }
    void storeKey();
    void storeValue();
    int32_t feedOutside(uint32_t c);

    int32_t m_state = Outside;
    int32_t m_objectDepth = -1;
    int32_t m_arrayDepth = -1;
    ScpString m_value;
    // The key of the member being read, until its value is stored or the member ends.
    int32_t m_pendingKey = -1;
};

} // namespace SCP
