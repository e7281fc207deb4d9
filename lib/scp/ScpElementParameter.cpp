/*
 * Carries one value that is either a number or a text, in a variant whose type decides the written
 * form. decode chooses by the token's first character: a quote leads to decodeText, anything else
 * is read as a decimal number. Text passes through an ScpString and a UTF-8 buffer into the
 * variant, and a failed conversion or store clears the element.
 */
#include "scp/ScpElementParameter.h"

#include "scp/ScpElementText.h"
#include "scp/ScpResult.h"

namespace SCP {
namespace {

// UTF-8 room of a parameter text, without its terminator.
constexpr uint32_t kTextBytes = 383;
constexpr uint32_t kDecimal = 10;

} // namespace

int32_t ScpElementParameter::clear()
{
    m_value.clear();
    markSet(false);
    return kScpOk;
}

int32_t ScpElementParameter::decode(const ScpTokenStore& tokens)
{
    const ScpSelectedToken token(tokens);
    if (token.lineIsEmpty()) {
        clear();
        return kScpBadArgument;
    }
    // The position and length tests come first, so at(0) is asked only of a token that has a
    // character.
    if (!token.startsPastLine() && token.length() > 0 && token.at(0) == '"')
        return decodeText(token);
    int32_t number = 0;
    // A parameter left out of a line that is not empty succeeds as the number 0, whereas
    // ScpElementInteger reports an error there.
    const int32_t result = token.startsPastLine() ? kScpOk : readTokenNumber(token, kDecimal, &number);
    // A parameter keeps the converted number even when text followed it.
    m_value.setInt32(number);
    // The element ends set even when the number was bad, so only the result tells a failed read
    // from a real 0.
    markSet(true);
    return result;
}

int32_t ScpElementParameter::decodeText(const ScpSelectedToken& token)
{
    ScpString text(ScpTextElement::kTextRoom, ScpTextElement::kTextTag);
    collectQuotedText(token, true, &text);
    char bytes[kTextBytes + 1];
    if (text.toUtf8(bytes, sizeof(bytes)) != 0) {
        clear();
        return kScpRingFull;
    }
    if (m_value.setString(bytes, kTextBytes) != KVariant::kStored) {
        clear();
        return kScpNoMemory;
    }
    markSet(true);
    return kScpOk;
}

int32_t ScpElementParameter::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    ScpRingWriter writer(ring);
    switch (m_value.getType()) {
    case KVariant::TypeInt32:
    case KVariant::TypeUInt32: {
        // Unsigned values from 2^31 on read as negative: peers expect "%d".
        writer.putDecimal(m_value.getInteger());
        return writer.result();
    }
    case KVariant::TypeString: {
        const char* bytes = m_value.getString();
        writer.putByte('"');
        // A null string is written as an empty pair of quotes.
        for (; bytes != nullptr && *bytes != '\0'; ++bytes)
            writer.putEscapedByte(static_cast<uint8_t>(*bytes));
        writer.putByte('"');
        return writer.result();
    }
    default:
        // Any other type is refused before a byte reaches the ring.
        return kScpRefused;
    }
}

int32_t ScpElementParameter::setValue(const KVariant& value)
{
    switch (value.getType()) {
    case KVariant::TypeInt32:
    case KVariant::TypeUInt32:
    case KVariant::TypeString:
        m_value = value;
        markSet(true);
        return kScpOk;
    default:
        // An unsupported type still returns 0; the caller sees the loss only through isSet.
        clear();
        return kScpOk;
    }
}

} // namespace SCP
