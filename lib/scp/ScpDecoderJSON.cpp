/*
 * Reads JSON one character at a time and collects the members of the outermost object as keys and
 * tokens. Text gathers in m_value until a structural character decides its use: a colon makes it a
 * key, while a comma or closing bracket makes it a value. Two depth counters, -1 when outside,
 * tell whether the reader stands directly in the outermost object, the one place where anything is
 * stored.
 */
#include "scp/ScpDecoderJSON.h"

#include "scp/ScpElementText.h"
#include "scp/ScpResult.h"

namespace SCP {

ScpDecoderJSON::ScpDecoderJSON() : m_value(kValueRoom, ScpTextElement::kTextTag)
{
    // Without its key table the decoder stores nothing (canStore).
    static_cast<void>(m_keys.allocate(kKeySlots, kKeyRoom));
}

bool ScpDecoderJSON::canStore() const
{
    return ScpAbstractDecoder::canStore() && m_keys.slotCount() == kKeySlots;
}

void ScpDecoderJSON::reset()
{
    resetLine();
    restartCommand();
}

// Leaves the stored keys alone: feedOutside calls this before it returns kCommandComplete, when
// the caller has yet to read them.
void ScpDecoderJSON::restartCommand()
{
    m_state = Outside;
    m_objectDepth = -1;
    m_arrayDepth = -1;
    m_value.truncate(0);
    m_pendingKey = -1;
}

void ScpDecoderJSON::appendToValue(uint32_t codePoint)
{
    if (m_value.append(KLIB::KUnicode(codePoint)) != 0)
        markOverflow();
}

void ScpDecoderJSON::storeKey()
{
    if (!atMemberLevel() || m_value.isEmpty() || !canStore())
        return;
    if (m_value.size() > kKeyRoom)
        markOverflow();  // kept cut at the key room
    if (m_keys.add(m_value) != kScpOk) {
        markOverflow();
        m_pendingKey = -1;
        return;
    }
    m_pendingKey = static_cast<int32_t>(m_keys.count()) - 1;
}

void ScpDecoderJSON::storeValue()
{
    if (!atMemberLevel() || m_value.isEmpty() || !canStore())
        return;
    for (const KLIB::KUnicode& character : m_value)
        appendToToken(character.getCodePoint());
    // Taken before endToken, because the new token's index equals the count so far: with two
    // tokens stored, this one gets index 2.
    const uint32_t tokenIndex = m_tokens.tokenCount();
    if (endToken() && m_pendingKey >= 0)
        m_keys.setTokenIndex(static_cast<uint32_t>(m_pendingKey), static_cast<int32_t>(tokenIndex));
    m_pendingKey = -1;
}

int32_t ScpDecoderJSON::feed(int32_t codePoint)
{
    const uint32_t c = static_cast<uint32_t>(codePoint);
    switch (m_state) {
    // Whatever follows a backslash is taken as plain text, so an escaped quote does not end the
    // string.
    case Escape:
        appendToValue(c);
        m_state = Quoted;
        return kContinue;
    case Quoted:
        if (c == '\\')
            m_state = Escape;
        else if (c == '"')
            m_state = Outside;
        appendToValue(c);
        return kContinue;
    default:
        return feedOutside(c);
    }
}

// In {"a":{"b":1},"c":2} the inner object stores nothing, the comma drops the pending key a, and c
// is paired with token 0.
int32_t ScpDecoderJSON::feedOutside(uint32_t c)
{
    switch (c) {
    case '"':
        m_value.truncate(0);
        appendToValue(c);
        m_state = Quoted;
        return kContinue;
    case ':':
        storeKey();
        m_value.truncate(0);
        return kContinue;
    case ',':
        storeValue();
        if (atMemberLevel())
            m_pendingKey = -1;  // the member ended without a plain value
        m_value.truncate(0);
        return kContinue;
    case '[':
        ++m_arrayDepth;
        m_value.truncate(0);
        return kContinue;
    case ']': {
        storeValue();
        int32_t result = kContinue;
        if (m_arrayDepth < 0) {
            result = kScpBadText;
            // Set to 0 so that the decrement below returns it to -1, the value for no open array.
            m_arrayDepth = 0;
        }
        m_value.truncate(0);
        --m_arrayDepth;
        return result;
    }
    case '{':
        ++m_objectDepth;
        m_value.truncate(0);
        return kContinue;
    case '}':
        storeValue();
        if (m_objectDepth == 0) {
            restartCommand();
            return kCommandComplete;
        }
        if (m_objectDepth < 0) {
            restartCommand();
            return kScpBadText;
        }
        m_value.truncate(0);
        --m_objectDepth;
        return kContinue;
    case ' ':
    case '\t':
        return kContinue;
    default:
        appendToValue(c);
        return kContinue;
    }
}

} // namespace SCP
