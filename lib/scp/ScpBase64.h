#pragma once

#include "scp/ScpOutputRing.h"
#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

// Where the codec reads bytes from.
class Base64DataSource
{
public:
    virtual ~Base64DataSource() = default;
    // 0 and the next byte, or an error at the end.
    virtual int32_t getNext(uint8_t* byte) = 0;
    virtual uint32_t size() const = 0;
    virtual uint32_t position() const = 0;
};

// Where the codec writes bytes to.
class Base64DataSink
{
public:
    virtual ~Base64DataSink() = default;
    virtual int32_t put(uint8_t byte) = 0;
    virtual int32_t finish() = 0;
};

// The whole line from the start of the selected token: code points as ASCII bytes (from 128 on a
// blank); 0x80000002 at the end of the line.
class Base64DecodeSrc : public Base64DataSource
{
public:
    explicit Base64DecodeSrc(const ScpTokenStore& tokens);
    int32_t getNext(uint8_t* byte) override;
    uint32_t size() const override;
    // Code points read from the start of the selected token.
    uint32_t position() const override;

private:
    const ScpTokenStore* m_tokens;
    uint32_t m_start = 0;
    uint32_t m_read = 0;
};

// Into a byte block: 0x80000001 without a block, 0x80000002 once it is full.
class Base64DecodeSink : public Base64DataSink
{
public:
    Base64DecodeSink(uint8_t* block, uint32_t size) : m_block(block), m_size(size) {}
    int32_t put(uint8_t byte) override;
    int32_t finish() override { return static_cast<int32_t>(m_written); }

private:
    uint8_t* m_block;
    uint32_t m_size;
    uint32_t m_written = 0;
};

// Out of a byte block: 0x80000001 without a block, 0x80000002 at its end.
class Base64EncodeSrc : public Base64DataSource
{
public:
    Base64EncodeSrc(const uint8_t* block, uint32_t size) : m_block(block), m_size(size) {}
    int32_t getNext(uint8_t* byte) override;
    uint32_t size() const override { return m_size; }
    uint32_t position() const override { return m_read; }

private:
    const uint8_t* m_block;
    uint32_t m_size;
    uint32_t m_read = 0;
};

// Into an output ring: a character that does not fit is dropped (2).
class Base64EncodeSink : public Base64DataSink
{
public:
    explicit Base64EncodeSink(ScpOutputRing& ring) : m_ring(ring) {}
    int32_t put(uint8_t byte) override;
    // The ring's count.
    int32_t finish() override { return static_cast<int32_t>(m_ring.count()); }

private:
    ScpOutputRing& m_ring;
};

// The RFC 4648 codec ("A"-"Z", "a"-"z", "0"-"9", "+", "/", "=" padding).
class Base64Encoder
{
public:
    // Four characters per three bytes, padded with "=" to a multiple of four.
    void encode(Base64DataSource& source, Base64DataSink& sink) const;
    // Skips every character outside the alphabet; a final group of two or three characters gives
    // one or two bytes, a single leftover character nothing. Bytes the sink refuses are dropped.
    void decode(Base64DataSource& source, Base64DataSink& sink) const;
};

} // namespace SCP
