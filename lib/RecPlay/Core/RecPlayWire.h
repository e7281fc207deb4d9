#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RecPlay {

constexpr int32_t kRecPlayFailure = static_cast<int32_t>(0x80000000);
constexpr uint32_t kRecPlayHeaderSize = 8;
constexpr uint32_t kRecPlayMaxPayload = 2040;
constexpr uint32_t kRecPlayMaxFrame = 2048;

// One request argument: bytes and their count (numbers in host order).
struct SendParameter {
    const void* data;
    uint32_t size;
};
using SendParameterList = std::vector<SendParameter>;

// Writes big-endian numbers and byte runs into a request payload; every write needs room and
// fails (0x80000000) without it.
class PayloadWriter
{
public:
    PayloadWriter(uint8_t* buffer, uint32_t capacity, uint32_t& written)
        : m_buffer(buffer), m_capacity(capacity), m_written(written)
    {
    }
    int32_t putByte(uint8_t value);
    int32_t put16(uint16_t value);
    int32_t put32(uint32_t value);
    int32_t putBytes(const void* bytes, uint32_t count);
    // A length byte and the text; texts longer than 255 bytes fail.
    int32_t putText(const void* bytes, uint32_t count);
    uint32_t room() const { return m_buffer == nullptr ? 0 : m_capacity - m_written; }

private:
    uint8_t* m_buffer;
    uint32_t m_capacity;
    uint32_t& m_written;
};

// Reads big-endian numbers and byte runs from a reply payload, never past its length.
class PayloadReader
{
public:
    PayloadReader(const uint8_t* payload, uint32_t length)
        : m_payload(payload), m_remaining(payload == nullptr ? 0 : length)
    {
    }
    int32_t getByte(uint8_t& out);
    int32_t get16(uint16_t& out);
    int32_t get32(uint32_t& out);
    int32_t getBytes(uint8_t* out, uint32_t count);
    int32_t skip(uint32_t count);
    // A length byte and that many bytes.
    int32_t getText(std::string& out);
    uint32_t remaining() const { return m_remaining; }

private:
    const uint8_t* m_payload;
    uint32_t m_remaining;
};

// The 8-byte request header: "RP", 1, 1, the command id, 0, the payload length big-endian.
void buildRecPlayHeader(uint8_t* out, uint8_t commandId, uint16_t payloadLength);
// Frames a block between 0xC0 and 0xC1, escaping 0xC0, 0xC1 and 0xDB; 0x80000000 when the framed
// block would not fit the capacity (nothing usable is left in the output then).
int32_t frameRecPlayBlock(const uint8_t* block, uint32_t length, uint8_t* out, uint32_t capacity, uint32_t& framed);
// The block inside one frame; 0x80000000 for a frame without its start and end bytes or with a
// bad escape.
int32_t unframeRecPlayBlock(const uint8_t* frame, uint32_t length, std::vector<uint8_t>& block);

} // namespace RecPlay
