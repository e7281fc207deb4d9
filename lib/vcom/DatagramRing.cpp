/*
 * Stores datagrams as entries in a circular array of words. append checks the room for a whole
 * entry, then writes sender record, length and payload through putBytes, which moves the write
 * position. take reads at offsets from the read position and moves that position only once
 * everything is copied out. Nothing here locks, so callers must keep the two from overlapping.
 */
#include "vcom/DatagramRing.h"

#include "vcom/vsock.h"

#include <cstring>

namespace VCOM {
namespace {

    constexpr uint32_t wordsFor(uint32_t bytes)
    {
        return (bytes + 3) / 4;
    }

    // The sender record as stored: port, family, 16 address bytes, scope id.
    struct SenderWords {
        uint32_t port;
        int32_t family;
        uint8_t address[16];
        uint32_t scopeId;
    };
    static_assert(sizeof(SenderWords) == 7 * 4, "the sender record takes 7 words");

} // namespace

void DatagramRing::clear()
{
    m_read = 0;
    m_write = 0;
}

bool DatagramRing::append(const VSockAddress& sender, const uint8_t* data, uint32_t length)
{
    // Checked before the first putBytes, so a refused datagram leaves no partial entry. An empty
    // ring has 2047 free words; less the 8 of the header, 2039 remain, or 8156 payload bytes.
    if (freeWords() < kHeaderWords + wordsFor(length))
        return false;
    SenderWords record {};
    record.port = sender.port;
    record.family = sender.host.family;
    std::memcpy(record.address, sender.host.address, sizeof(record.address));
    record.scopeId = sender.host.scopeId;
    putBytes(&record, sizeof(record));
    putBytes(&length, sizeof(length));
    putBytes(data, length);
    return true;
}

int32_t DatagramRing::take(uint8_t* buffer, uint32_t size, VSockAddress* sender)
{
    if (isEmpty())
        return VSOCK_E_NODATA;
    const uint32_t length = wordAt(kHeaderWords - 1);
    if (length > size)
        return VSOCK_E_BUFFER;
    getBytes(kHeaderWords, buffer, length);
    if (sender != nullptr) {
        SenderWords record;
        getBytes(0, &record, sizeof(record));
        sender->port = static_cast<uint16_t>(record.port);
        sender->host.family = record.family;
        std::memcpy(sender->host.address, record.address, sizeof(record.address));
        sender->host.scopeId = record.scopeId;
    }
    // Must match what append wrote: a 10-byte datagram moves the position by 8 + 3 = 11 words,
    // wrapping at 2048.
    m_read = (m_read + kHeaderWords + wordsFor(length)) % kWords;
    return static_cast<int32_t>(length);
}

void DatagramRing::putBytes(const void* bytes, uint32_t count)
{
    const auto* source = static_cast<const uint8_t*>(bytes);
    for (uint32_t done = 0; done < count; done += 4) {
        uint32_t word = 0;
        // The last word may get only 1 to 3 bytes; the rest stays zero.
        std::memcpy(&word, source + done, count - done < 4 ? count - done : 4);
        m_words[m_write] = word;
        m_write = (m_write + 1) % kWords;
    }
}

void DatagramRing::getBytes(uint32_t offset, void* bytes, uint32_t count) const
{
    auto* target = static_cast<uint8_t*>(bytes);
    for (uint32_t done = 0; done < count; done += 4, ++offset) {
        const uint32_t word = wordAt(offset);
        std::memcpy(target + done, &word, count - done < 4 ? count - done : 4);
    }
}

} // namespace VCOM
