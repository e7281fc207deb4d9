#pragma once

#include "klib/KRingBuffer.h"
#include "klib/KUnicode.h"

#include <cstdint>

namespace SCP {

// The byte ring that encoding appends to; only the reply writer reads it.
using ScpOutputRing = KLIB::KRingBuffer<uint8_t>;

// Appends to an output ring only while it has room (a full ring is never overwritten) and
// remembers whether anything had to be dropped.
class ScpRingWriter
{
public:
    explicit ScpRingWriter(ScpOutputRing& ring) : m_ring(ring) {}

    uint32_t freeBytes() const;
    // False (and the byte dropped) when the ring is full.
    bool putByte(uint8_t byte)
    {
        if (m_ring.append(byte) == 0)
            return true;
        markDropped();
        return false;
    }
    // Every byte that fits.
    void putText(const char* text);
    void putBytes(const char* bytes, uint32_t count);
    // All the bytes or none.
    void putWhole(const char* text, uint32_t length);
    // What "%d" writes, whole or not at all.
    void putDecimal(int32_t value);
    // ASCII writes "?" for code points from 128 on; a UTF-8 form that does not fit whole is skipped.
    void putCodePoint(KLIB::KUnicode character, bool utf8)
    {
        const uint32_t codePoint = character.getCodePoint();
        if (codePoint < 0x80)
            putByte(static_cast<uint8_t>(codePoint));  // one byte in both encodings
        else
            putBeyondAscii(character, utf8);
    }
    // As putCodePoint, with a backslash before backslash and double quote and the control
    // characters of the escape table written as escapes, so a text never breaks its line.
    void putEscaped(KLIB::KUnicode character, bool utf8)
    {
        const uint32_t codePoint = character.getCodePoint();
        if (codePoint >= 0x20 && codePoint < 0x7F && codePoint != '"' && codePoint != '\\')
            putByte(static_cast<uint8_t>(codePoint));  // nothing to escape
        else
            putEscapedSlowly(character, utf8);
    }
    // A stored byte as it is, escaped the same way.
    void putEscapedByte(uint8_t byte);

    // 0, or 0x80000006 once anything was dropped.
    int32_t result() const;

private:
    void putBeyondAscii(KLIB::KUnicode character, bool utf8);
    void putEscapedSlowly(KLIB::KUnicode character, bool utf8);
    void markDropped() { m_dropped = true; }

    ScpOutputRing& m_ring;
    bool m_dropped = false;
};

} // namespace SCP
