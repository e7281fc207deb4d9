/*
 * Converts numbers between tokens and text, with variants for a two-digit hexadecimal value and an
 * index that may be "all". The decode methods share decodeNumber, which either stores the value
 * and marks the element set, or clears it and returns the error.
 */
#include "scp/ScpElementInteger.h"

#include "klib/Format.h"
#include "scp/ScpResult.h"

namespace SCP {
namespace {

constexpr uint32_t kDecimal = 10;
constexpr uint32_t kHexadecimal = 16;

} // namespace

int32_t ScpElementInteger::clear()
{
    m_value = 0;
    markSet(false);
    return kScpOk;
}

int32_t ScpElementInteger::decode(const ScpTokenStore& tokens)
{
    return decodeNumber(ScpSelectedToken(tokens), kDecimal);
}

int32_t ScpElementInteger::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    ScpRingWriter writer(ring);
    writer.putDecimal(m_value);
    return writer.result();
}

int32_t ScpElementInteger::setValue(int32_t value)
{
    m_value = value;
    markSet(true);
    return kScpOk;
}

int32_t ScpElementInteger::decodeNumber(const ScpSelectedToken& token, uint32_t base)
{
    if (token.startsPastLine()) {
        // clear is virtual, so a sub-address drops its "all" flag here too.
        clear();
        return kScpNoSuchItem;
    }
    int32_t value = 0;
    const int32_t result = readTokenNumber(token, base, &value);
    // Error codes have the top bit set and are negative as int32_t; any other result keeps the
    // value and is passed on unchanged.
    if (result < 0) {
        clear();
        return result;
    }
    setValue(value);
    return result;
}

int32_t ScpElementMeter::decode(const ScpTokenStore& tokens)
{
    return decodeNumber(ScpSelectedToken(tokens), kHexadecimal);
}

int32_t ScpElementMeter::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    // "%02x" cut to its first two characters.
    char text[3];
    uint32_t length = 0;
    // 5 gives "05" and 0x1ab gives "1a". The cast makes -1 print as "ffffffff", cut to "ff".
    formatText(text, sizeof(text), &length, "%02x", static_cast<uint32_t>(getValue()));
    ScpRingWriter writer(ring);
    writer.putWhole(text, length);
    return writer.result();
}

int32_t ScpElementSubAddress::clear()
{
    m_all = false;
    return ScpElementInteger::clear();
}

int32_t ScpElementSubAddress::decode(const ScpTokenStore& tokens)
{
    const ScpSelectedToken token(tokens);
    if (token.length() == 3 && token.isWordIgnoringCase("all")) {  // mostly a number: compared only when it can be
        // The stored 0 equals that of a plain index 0, so callers must ask isAll before using the
        // value.
        setValue(0);
        m_all = true;
        return kScpOk;
    }
    // setValue leaves the flag alone, so without this a number decoded after "all" would still be
    // written as "all".
    m_all = false;
    return decodeNumber(token, kDecimal);
}

int32_t ScpElementSubAddress::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    if (!m_all)
        return ScpElementInteger::encode(json, utf8, ring);
    ScpRingWriter writer(ring);
    if (json != 0)
        writer.putText("\"all\"");
    else
        writer.putWhole("all", 3);
    return writer.result();
}

} // namespace SCP
