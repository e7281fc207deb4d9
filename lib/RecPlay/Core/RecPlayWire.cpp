/*
 * Packs request payloads, parses reply payloads and wraps blocks for a byte stream in which 0xC0
 * and 0xC1 mark the frame ends. Numbers are split and joined with shifts, so their order does not
 * depend on the host. The writer's puts all end in putBytes, which advances a counter owned by the
 * caller; the reader moves its pointer and shrinks its remaining count together.
 */
#include "RecPlay/Core/RecPlayWire.h"

#include <cstring>

namespace RecPlay {
namespace {

constexpr uint8_t kFrameStart = 0xC0;
constexpr uint8_t kFrameEnd = 0xC1;
constexpr uint8_t kEscape = 0xDB;
constexpr uint8_t kEscapedStart = 0xDC;
constexpr uint8_t kEscapedEnd = 0xDD;
constexpr uint8_t kEscapedEscape = 0xDE;

} // namespace

int32_t PayloadWriter::putBytes(const void* bytes, uint32_t count)
{
    // A null buffer is refused even for zero bytes. The checks come before the copy, so a failed
    // call leaves m_written as it was.
    if (m_buffer == nullptr || (bytes == nullptr && count != 0) || room() < count)
        return kRecPlayFailure;
    // memcpy must not get a null pointer even for zero bytes, and bytes may be null here when
    // count is 0.
    if (count != 0)
        std::memcpy(m_buffer + m_written, bytes, count);
    m_written += count;
    return 0;
}

int32_t PayloadWriter::putByte(uint8_t value)
{
    return putBytes(&value, 1);
}

int32_t PayloadWriter::put16(uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value >> 8), uint8_t(value)};
    return putBytes(bytes, 2);
}

int32_t PayloadWriter::put32(uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    return putBytes(bytes, 4);
}

int32_t PayloadWriter::putText(const void* bytes, uint32_t count)
{
    if (count > 255)
        return kRecPlayFailure;
    const int32_t result = putByte(static_cast<uint8_t>(count));
    return result != 0 ? result : putBytes(bytes, count);
}

int32_t PayloadReader::getBytes(uint8_t* out, uint32_t count)
{
    if (m_remaining < count)
        return kRecPlayFailure;
    if (count != 0)
        std::memcpy(out, m_payload, count);
    m_payload += count;
    m_remaining -= count;
    return 0;
}

int32_t PayloadReader::skip(uint32_t count)
{
    if (m_remaining < count)
        return kRecPlayFailure;
    m_payload += count;
    m_remaining -= count;
    return 0;
}

int32_t PayloadReader::getByte(uint8_t& out)
{
    out = 0;
    return getBytes(&out, 1);
}

int32_t PayloadReader::get16(uint16_t& out)
{
    uint8_t bytes[2] = {};
    out = 0;
    if (getBytes(bytes, 2) != 0)
        return kRecPlayFailure;
    out = uint16_t(bytes[0] << 8 | bytes[1]);
    return 0;
}

int32_t PayloadReader::get32(uint32_t& out)
{
    uint8_t bytes[4] = {};
    out = 0;
    if (getBytes(bytes, 4) != 0)
        return kRecPlayFailure;
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
    // 24 would reach the sign bit.
    out = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return 0;
}

int32_t PayloadReader::getText(std::string& out)
{
    out.clear();
    uint8_t length = 0;
    // A length of 5 with 4 bytes remaining fails, with out empty and the length byte already
    // consumed.
    if (getByte(length) != 0 || m_remaining < length)
        return kRecPlayFailure;
    out.assign(reinterpret_cast<const char*>(m_payload), length);
    return skip(length);
}

void buildRecPlayHeader(uint8_t* out, uint8_t commandId, uint16_t payloadLength)
{
    const uint8_t header[kRecPlayHeaderSize] = {0x52, 0x50, 0x01, 0x01, commandId, 0x00, uint8_t(payloadLength >> 8),
                                                uint8_t(payloadLength)};
    std::memcpy(out, header, sizeof header);
}

int32_t frameRecPlayBlock(const uint8_t* block, uint32_t length, uint8_t* out, uint32_t capacity, uint32_t& framed)
{
    framed = 0;
    if ((block == nullptr && length != 0) || out == nullptr || capacity < 2)
        return kRecPlayFailure;
    uint32_t position = 0;
    out[position++] = kFrameStart;
    for (uint32_t index = 0; index < length; ++index) {
        const uint8_t byte = block[index];
        const bool escaped = byte == kFrameStart || byte == kFrameEnd || byte == kEscape;
        // One byte stays reserved for the end mark. With capacity 4 a lone 0xC0 fits as C0 DB DC
        // C1; with capacity 3 the pair would end at 3, beyond the limit of 2, and the call fails.
        if (position + (escaped ? 2 : 1) > capacity - 1)
            return kRecPlayFailure;
        if (!escaped) {
            out[position++] = byte;
            continue;
        }
        out[position++] = kEscape;
        out[position++] = byte == kFrameStart ? kEscapedStart : byte == kFrameEnd ? kEscapedEnd : kEscapedEscape;
    }
    out[position++] = kFrameEnd;
    framed = position;
    return 0;
}

int32_t unframeRecPlayBlock(const uint8_t* frame, uint32_t length, std::vector<uint8_t>& block)
{
    block.clear();
    if (frame == nullptr || length < 2 || frame[0] != kFrameStart || frame[length - 1] != kFrameEnd)
        return kRecPlayFailure;
    for (uint32_t index = 1; index + 1 < length; ++index) {
        uint8_t byte = frame[index];
        // frameRecPlayBlock escapes these two values, so a raw one between the ends marks a
        // damaged frame.
        if (byte == kFrameStart || byte == kFrameEnd)
            return kRecPlayFailure;
        if (byte == kEscape) {
            // The code byte must lie before the end mark: in C0 DB C1 the escape at index 1 is
            // followed only by that mark, 1 + 2 reaches the length 3, and the frame is refused.
            if (index + 2 >= length)
                return kRecPlayFailure;
            const uint8_t code = frame[++index];
            if (code == kEscapedStart)
                byte = kFrameStart;
            else if (code == kEscapedEnd)
                byte = kFrameEnd;
            else if (code == kEscapedEscape)
                byte = kEscape;
            else
                return kRecPlayFailure;
        }
        block.push_back(byte);
    }
    return 0;
}

} // namespace RecPlay
