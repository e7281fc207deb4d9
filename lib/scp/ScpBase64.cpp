/*
 * Encodes and decodes Base64 between a byte source and a byte sink, so the loops need not know
 * whether token text, a memory block or a ring is behind them. Any source result but kScpOk ends
 * the input. Sink results are ignored, so bytes that do not fit are dropped while the source is
 * still read to its end, and finish follows the last byte.
 */
#include "scp/ScpBase64.h"

#include "scp/ScpResult.h"

namespace SCP {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int32_t kDropped = 2;

// The six bits of an alphabet character, or -1.
int32_t sextetOf(uint8_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

Base64DecodeSrc::Base64DecodeSrc(const ScpTokenStore& tokens) : m_tokens(&tokens)
{
    const int32_t offset = tokens.tokenOffset(tokens.currentIndex());
    const bool stored = tokens.currentIndex() < tokens.tokenCount() && offset >= 0;
    // Without a stored token the start is the end of the text, so the first getNext already
    // reports the end.
    m_start = stored ? static_cast<uint32_t>(offset) : tokens.text().size();
}

int32_t Base64DecodeSrc::getNext(uint8_t* byte)
{
    const ScpString& line = m_tokens->text();
    const uint32_t index = m_start + m_read;
    if (index >= line.size())
        return kScpBadText;
    // A code point from 0x80 on becomes a blank, which decode skips; cutting it to a byte could
    // yield an alphabet character.
    const uint32_t codePoint = line[index].getCodePoint();
    *byte = codePoint < 0x80 ? static_cast<uint8_t>(codePoint) : static_cast<uint8_t>(' ');
    ++m_read;
    return kScpOk;
}

uint32_t Base64DecodeSrc::size() const
{
    return m_tokens->text().size();
}

uint32_t Base64DecodeSrc::position() const
{
    return m_read;
}

int32_t Base64DecodeSink::put(uint8_t byte)
{
    if (m_block == nullptr)
        return kScpNoRoom;
    if (m_written >= m_size)
        return kScpBadText;
    m_block[m_written++] = byte;
    return kScpOk;
}

int32_t Base64EncodeSrc::getNext(uint8_t* byte)
{
    if (m_block == nullptr)
        return kScpNoRoom;
    if (m_read >= m_size)
        return kScpBadText;
    *byte = m_block[m_read++];
    return kScpOk;
}

int32_t Base64EncodeSink::put(uint8_t byte)
{
    return m_ring.append(byte) == 0 ? kScpOk : kDropped;
}

void Base64Encoder::encode(Base64DataSource& source, Base64DataSink& sink) const
{
    for (;;) {
        uint8_t bytes[3] = {0, 0, 0};
        uint32_t count = 0;
        while (count < 3 && source.getNext(&bytes[count]) == kScpOk)
            ++count;
        if (count == 0)
            break;
        const uint32_t group = (uint32_t(bytes[0]) << 16) | (uint32_t(bytes[1]) << 8) | bytes[2];
        for (uint32_t i = 0; i < 4; ++i) {
            // A group of count bytes gives count + 1 characters, then padding: the single byte
            // 0x4D makes the group 0x4D0000 and the text "TQ==".
            const char c = i <= count ? kAlphabet[(group >> (18 - 6 * i)) & 0x3F] : '=';
            sink.put(static_cast<uint8_t>(c));  // a full ring drops it
        }
        if (count < 3)
            break;
    }
    sink.finish();
}

void Base64Encoder::decode(Base64DataSource& source, Base64DataSink& sink) const
{
    uint32_t group = 0;
    uint32_t count = 0;
    uint8_t c = 0;
    while (source.getNext(&c) == kScpOk) {
        const int32_t sextet = sextetOf(c);
        // The padding character is skipped like a blank and does not end the input; the count left
        // after the loop tells how many bytes remain.
        if (sextet < 0)
            continue;
        group = (group << 6) | static_cast<uint32_t>(sextet);
        if (++count == 4) {
            sink.put(static_cast<uint8_t>(group >> 16));  // bytes past the block are dropped
            sink.put(static_cast<uint8_t>(group >> 8));
            sink.put(static_cast<uint8_t>(group));
            group = 0;
            count = 0;
        }
    }
    // Two leftover characters hold one byte and three hold two; a single one has only six bits and
    // is dropped. "TWE" gives 19, 22 and 4, aligned to 0x4D6100, so 0x4D and 0x61 are written.
    if (count >= 2) {
        group <<= 6 * (4 - count);
        sink.put(static_cast<uint8_t>(group >> 16));
        if (count == 3)
            sink.put(static_cast<uint8_t>(group >> 8));
    }
    sink.finish();
}

} // namespace SCP
