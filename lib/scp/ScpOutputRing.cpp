/*
 * Writes reply text into the output ring and remembers whether anything was lost. Callers put one
 * piece after another without checking each call and ask result() once at the end. A loss does not
 * stop later pieces from being tried.
 */
#include "scp/ScpOutputRing.h"

#include "klib/Format.h"
#include "scp/ScpResult.h"

#include <cstring>

namespace SCP {
namespace {

// The escape letter written for a control character, or 0 when it is written as it is.
char escapeLetter(uint32_t codePoint)
{
    switch (codePoint) {
    case '\\': return '\\';
    case '"': return '"';
    case 0x08: return 'b';
    case 0x0C: return 'f';
    case 0x0A: return 'n';
    case 0x0D: return 'r';
    case 0x09: return 't';
    default: return 0;
    }
}

} // namespace

uint32_t ScpRingWriter::freeBytes() const
{
    // A ring without storage counts as full, so putBytes marks a loss instead of writing.
    if (!m_ring.isAllocated())
        return 0;
    return m_ring.capacity() - m_ring.count();
}

void ScpRingWriter::putText(const char* text)
{
    putBytes(text, static_cast<uint32_t>(std::strlen(text)));
}

void ScpRingWriter::putBytes(const char* bytes, uint32_t count)
{
    const uint32_t room = freeBytes();
    if (count > room)
        markDropped();
    // Writes the part that fits: with 4 bytes free, a text of 10 leaves its first 4 in the ring
    // and is marked as dropped.
    putWhole(bytes, count < room ? count : room);
}

void ScpRingWriter::putWhole(const char* text, uint32_t length)
{
    // An empty piece is no loss, even in a full ring.
    if (length > 0 && m_ring.appendAll(reinterpret_cast<const uint8_t*>(text), length) != 0)
        markDropped();
}

void ScpRingWriter::putDecimal(int32_t value)
{
    char text[kDecimalTextRoom];
    putWhole(text, writeDecimal(text, value));
}

void ScpRingWriter::putBeyondAscii(KLIB::KUnicode character, bool utf8)
{
    if (!utf8) {
        putByte('?');
        return;
    }
    char bytes[8];
    uint32_t length = 0;
    if (character.encodeUtf8(bytes, sizeof(bytes), &length) != 0) {
        markDropped();
        return;
    }
    putWhole(bytes, length);
}

void ScpRingWriter::putEscapedSlowly(KLIB::KUnicode character, bool utf8)
{
    const char letter = escapeLetter(character.getCodePoint());
    if (letter == 0) {
        putCodePoint(character, utf8);
        return;
    }
    const char escape[2] = {'\\', letter};
    // Backslash and letter go in one call, so that a lone backslash does not end the text.
    putWhole(escape, 2);
}

void ScpRingWriter::putEscapedByte(uint8_t byte)
{
    const char letter = escapeLetter(byte);
    if (letter == 0) {
        putByte(byte);
        return;
    }
    const char escape[2] = {'\\', letter};
    putWhole(escape, 2);
}

int32_t ScpRingWriter::result() const
{
    return m_dropped ? kScpRingFull : kScpOk;
}

} // namespace SCP
