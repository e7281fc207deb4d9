#include "scp/ScpElementText.h"

#include "scp/ScpResult.h"

namespace SCP {

ScpTextElement::ScpTextElement() : m_text(kTextRoom, kTextTag)
{
}

ScpTextElement::ScpTextElement(const char* name, const ScpString& text) : ScpElement(name, true), m_text(text)
{
}

int32_t ScpTextElement::clear()
{
    m_text.truncate(0);
    markSet(false);
    return kScpOk;
}

int32_t ScpTextElement::setString(const ScpString& text)
{
    m_text.copyFrom(text);
    markSet(true);
    return kScpOk;
}

int32_t ScpTextElement::setWideText(const uint16_t* text)
{
    if (text == nullptr || m_text.assignWide(text, 0xFFFFFFFFu) != 0) {
        clear();
        return kScpBadArgument;
    }
    markSet(true);
    return kScpOk;
}

int32_t ScpElementAlNum::decode(const ScpTokenStore& tokens)
{
    collectQuotedText(ScpSelectedToken(tokens), false, &m_text);
    markSet(true);
    return kScpOk;
}

int32_t ScpElementAlNum::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    ScpRingWriter writer(ring);
    if (json != 0)
        writer.putByte('"');
    for (const KLIB::KUnicode& character : m_text) {
        // A word from a peer or a service must not end the reply line or its JSON text early.
        if (json != 0)
            writer.putEscaped(character, utf8 != 0);
        else if (character.getCodePoint() < 0x20 || character.getCodePoint() == 0x7F)
            writer.putByte('?');
        else
            writer.putCodePoint(character, utf8 != 0);
    }
    if (json != 0)
        writer.putByte('"');
    return writer.result();
}

int32_t ScpElementAlNum::setText(const char* text)
{
    if (text == nullptr) {
        clear();
        return kScpBadArgument;
    }
    m_text.truncate(0);
    if (m_text.appendAscii(text) != 0) {
        clear();
        return kScpBadArgument;
    }
    markSet(true);
    return kScpOk;
}

int32_t ScpTextElement::toLower()
{
    for (KLIB::KUnicode& character : m_text)
        character.makeLower();
    return kScpOk;
}

int32_t ScpElementString::decode(const ScpTokenStore& tokens)
{
    const ScpSelectedToken token(tokens);
    if (token.lineIsEmpty()) {
        clear();
        return kScpBadArgument;
    }
    collectQuotedText(token, true, &m_text);
    markSet(true);
    return kScpOk;
}

int32_t ScpElementString::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    ScpRingWriter writer(ring);
    writer.putByte('"');
    for (const KLIB::KUnicode& character : m_text)
        writer.putEscaped(character, utf8 != 0);
    writer.putByte('"');
    return writer.result();
}

} // namespace SCP
