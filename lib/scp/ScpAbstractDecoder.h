#pragma once

#include "scp/ScpTokenText.h"
#include "scp/ScpUnicodeStringTable.h"

#include <cstdint>

namespace SCP {

// Turns a client's code points into decoded command lines: the tokens in a token store and, for
// JSON, the member names in a key table. Every room is reserved when the decoder is built; what
// exceeds them is dropped and marks the command as overflowed, so a caller can refuse it.
class ScpAbstractDecoder
{
public:
    // feed results: keep feeding, or the command is complete.
    static constexpr int32_t kContinue = 0;
    static constexpr int32_t kCommandComplete = 3;

    static constexpr uint32_t kTextRoom = 1564;
    static constexpr uint32_t kOffsetSlots = 64;  // so 63 tokens
    static constexpr const char* kTextTag = "UnicodeJointString";
    static constexpr const char* kOffsetTag = "KJointString::m_pTopOffset";

    ScpAbstractDecoder(const ScpAbstractDecoder&) = delete;
    ScpAbstractDecoder& operator=(const ScpAbstractDecoder&) = delete;
    virtual ~ScpAbstractDecoder() = default;

    // Empties the tokens and keys, clears the overflow flag and restarts the scan.
    virtual void reset() = 0;
    // Restarts the scan and keeps the tokens.
    virtual void restartCommand() = 0;
    // One code point: 0, 3 when the command is complete, 0x80000002 on a structure error.
    virtual int32_t feed(int32_t codePoint) = 0;
    // Bytes fed in order while they are ASCII (each its own code point) until one gives
    // something but 0: that result, 0 when the bytes ended or the next is from 0x80 on; used
    // counts the bytes taken. One call for a run of a line instead of one a character.
    virtual int32_t feedAscii(const uint8_t* bytes, uint32_t count, uint32_t* used);

    ScpUnicodeStringTable& keyTable() { return m_keys; }
    const ScpUnicodeStringTable& keyTable() const { return m_keys; }
    ScpTokenStore& tokens() { return m_tokens; }
    const ScpTokenStore& tokens() const { return m_tokens; }
    // Something of the current command had to be dropped (text, token, value, key).
    bool hasOverflow() const { return m_overflow; }

protected:
    ScpAbstractDecoder();

    // Whether the tables this decoder needs exist; without them nothing is stored.
    virtual bool canStore() const { return m_tokens.hasOffsetTable(); }
    // Empties tokens, keys and the overflow flag.
    void resetLine();
    void appendToToken(uint32_t codePoint)
    {
        if (canStore() && m_tokens.appendChar(KLIB::KUnicode(codePoint)) != 0)
            markOverflow();
    }
    // appendToToken for each of a run of ASCII bytes.
    void appendRunToToken(const uint8_t* bytes, uint32_t count)
    {
        if (canStore() && m_tokens.appendAscii(bytes, count) != 0)
            markOverflow();
    }
    bool hasOpenToken() const { return m_tokens.hasOpenToken(); }
    // Ends the open token; false when the table was full (the token is not counted).
    bool endToken();
    void markOverflow() { m_overflow = true; }

    ScpUnicodeStringTable m_keys;
    ScpTokenStore m_tokens;

private:
    bool m_overflow = false;
};

} // namespace SCP
