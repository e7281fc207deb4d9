/*
 * Turns the text tokens of a command line into stored values and writes them back into a reply.
 * Two storages stand behind this: a text of code points, shared by the quoted string and the plain
 * word, and a UTF-8 byte buffer for words that are used as bytes. A decode collects the selected
 * token under its quote rule and then marks the element set, while a clear empties the value and
 * unsets it. An encode sends everything through one ring writer and returns that writer's result,
 * so a character that found no room shows up in the return code.
 */
#include "scp/ScpElementText.h"

#include "scp/ScpResult.h"

#include <array>
#include <cstring>

namespace SCP {
namespace {

// One code point of a word: a control character must not end the reply line or its JSON text.
void putWordCharacter(ScpRingWriter& writer, KLIB::KUnicode character, int32_t json, int32_t utf8)
{
    // JSON keeps a character by escaping it, whereas RAW has no escapes for a word and shows a
    // question mark instead: a line feed (0x0A) becomes '?'. 0x7F needs its own test because it
    // lies above the 0x20 limit.
    if (json != 0)
        writer.putEscaped(character, utf8 != 0);
    else if (character.getCodePoint() < 0x20 || character.getCodePoint() == 0x7F)
        writer.putByte('?');
    else
        writer.putCodePoint(character, utf8 != 0);
}

// A word: between double quotes in JSON, bare in RAW.
template <typename PutCharacters>
int32_t putWord(ScpOutputRing& ring, int32_t json, PutCharacters putCharacters)
{
    // One writer spans both quotes and the characters, so its result covers a loss in any of them.
    ScpRingWriter writer(ring);
    if (json != 0)
        writer.putByte('"');
    putCharacters(writer);
    if (json != 0)
        writer.putByte('"');
    return writer.result();
}

// The bytes that every form writes as they are: printable ASCII but quote and backslash.
constexpr std::array<bool, 256> plainInEveryForm()
{
    // All entries start false. The loop begins at 0x21, so a space ends a run as well, and bytes
    // from 0x80 on stay false so that a run stops before a multi-byte sequence.
    std::array<bool, 256> plain{};
    for (uint32_t c = 0x21; c < 0x7F; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}

constexpr std::array<bool, 256> kPlainInEveryForm = plainInEveryForm();

// The bytes of the UTF-8 sequence that starts with lead (a stray byte stands alone).
uint32_t sequenceLength(uint8_t lead)
{
    // Only the lead byte is looked at: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4.
    // The following bytes are not checked.
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

} // namespace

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
    // The null test must come first, as the conversion reads the text. The count 0xFFFFFFFF leaves
    // the NUL as the end, and a failed conversion is followed by a clear so that no partial text
    // remains.
    if (text == nullptr || m_text.assignWide(text, 0xFFFFFFFFu) != 0) {
        clear();
        return kScpBadArgument;
    }
    markSet(true);
    return kScpOk;
}

int32_t ScpElementAlNum::decode(const ScpTokenStore& tokens)
{
    // The false selects the rule without escapes. An empty word still counts as set, since the
    // code refuses no token here.
    collectQuotedText(ScpSelectedToken(tokens), false, &m_text);
    markSet(true);
    return kScpOk;
}

int32_t ScpElementAlNum::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    return putWord(ring, json, [&](ScpRingWriter& writer) {
        for (const KLIB::KUnicode& character : m_text)
            putWordCharacter(writer, character, json, utf8);
    });
}

int32_t ScpElementAlNum::setText(const char* text)
{
    if (text == nullptr) {
        clear();
        return kScpBadArgument;
    }
    // The text is emptied first because appending would otherwise join the new word to the old
    // one.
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

int32_t ScpElementUtf8Word::clear()
{
    // The terminator is reset along with the length, because utf8() hands the buffer out without
    // its length.
    m_length = 0;
    m_bytes[0] = '\0';
    markSet(false);
    return kScpOk;
}

int32_t ScpElementUtf8Word::decode(const ScpTokenStore& tokens)
{
    // Receives the code points from collectQuoted. The length is a reference to m_length, so the
    // member grows while collecting; the count is separate because the limit is 64 code points,
    // not bytes.
    struct IntoBytes
    {
        char* bytes;
        uint32_t& length;
        uint32_t count = 0;
        void restart()
        {
            length = 0;
            count = 0;
        }
        void add(uint32_t codePoint)
        {
            // Further code points are ignored and the first 64 stay.
            if (count == kRoom)
                return;
            ++count;
            if (codePoint < 0x80) {
                bytes[length++] = static_cast<char>(codePoint);  // the room holds 4 bytes a code point
                return;
            }
            uint32_t written = 0;
            // The result can be ignored for lack of room: 64 code points of at most 4 bytes make
            // 256, which is kByteRoom, and the terminator has a byte of its own beyond that.
            static_cast<void>(KLIB::KUnicode(codePoint).encodeUtf8(bytes + length, kByteRoom - length, &written));
            length += written;
        }
    } collector{m_bytes, m_length};
    const ScpSelectedToken token(tokens);
    // The cheap copy is tried first; a token it declines goes through the full quote rule.
    if (!takePlainAscii(token))
        collectQuoted(token, false, collector);
    // Neither path writes the terminator itself, so it is added here for both.
    m_bytes[m_length] = '\0';
    markSet(true);
    return kScpOk;
}

bool ScpElementUtf8Word::takePlainAscii(const ScpSelectedToken& token)
{
    const uint32_t length = token.length();
    // A longer token is left to the collector, which cuts it at the room.
    if (length > kRoom)
        return false;
    const KLIB::KUnicode* characters = token.line().begin() + token.begin();
    for (uint32_t i = 0; i < length; ++i) {
        const uint32_t c = characters[i].getCodePoint();
        // A quote has to go through the quote rule, and a code point from 0x80 on needs more than
        // one byte.
        if (c >= 0x80 || c == '"')
            return false;
        m_bytes[i] = static_cast<char>(c);
    }
    // The length changes only on success, after the whole token has been copied.
    m_length = length;
    return true;
}

int32_t ScpElementUtf8Word::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    return putWord(ring, json, [&](ScpRingWriter& writer) {
        // The header has no increment because the body moves i. For "a b", the run "a" is written,
        // the space goes through putWordCharacter, and the run "b" reaches the end and leaves the
        // loop.
        for (uint32_t i = 0; i < m_length;) {
            // A run of characters that every form writes as they are goes at once.
            uint32_t plain = i;
            while (plain < m_length && kPlainInEveryForm[static_cast<uint8_t>(m_bytes[plain])])
                ++plain;
            // The run may be empty, which writes nothing. It may also be cut in a full ring, since
            // each byte is a character of its own.
            writer.putBytes(m_bytes + i, plain - i);
            if (plain == m_length)
                break;
            i = plain;
            const uint8_t lead = static_cast<uint8_t>(m_bytes[i]);
            const uint32_t length = sequenceLength(lead);
            // Single bytes that ended a run, such as a space, quote, backslash or control
            // character, follow the same rule as in ScpElementAlNum.
            if (length == 1)
                putWordCharacter(writer, KLIB::KUnicode(lead), json, utf8);
            else if (utf8 != 0)
                writer.putWhole(m_bytes + i, length);
            else
                writer.putByte('?');
            // Stepping over the whole sequence gives one question mark per character when UTF-8 is
            // off: C3 A9 becomes a single '?'.
            i += length;
        }
    });
}

void ScpElementUtf8Word::setUtf8(const char* bytes, uint32_t length)
{
    // No more bytes than the room's code points: nothing to cut.
    m_length = length <= kRoom ? length : 0;
    // Runs only for more than 64 bytes and steps by whole sequences: 70 ASCII bytes are cut to 64,
    // while 40 two-byte characters keep all 80.
    for (uint32_t count = 0; count < kRoom && m_length < length; ++count) {
        const uint32_t next = m_length + sequenceLength(static_cast<uint8_t>(bytes[m_length]));
        if (next > length)
            break;  // a sequence cut short
        m_length = next;
    }
    std::memcpy(m_bytes, bytes, m_length);
    m_bytes[m_length] = '\0';
    markSet(true);
}

int32_t ScpElementString::decode(const ScpTokenStore& tokens)
{
    const ScpSelectedToken token(tokens);
    // Unlike the two word kinds, a string refuses an empty line and drops its earlier value.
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
    // The quotes do not depend on json, so RAW and JSON get the same text.
    writer.putByte('"');
    for (const KLIB::KUnicode& character : m_text)
        writer.putEscaped(character, utf8 != 0);
    writer.putByte('"');
    return writer.result();
}

} // namespace SCP
