#pragma once

#include <cstdint>

struct VSockAddress;

namespace VCOM {

// The received datagrams of one UDP slot, in 32-bit words: each entry holds the
// sender's address record (7 words), the length (1 word) and the datagram padded
// to whole words. One word always stays free, so read == write means empty.
class DatagramRing {
public:
    static constexpr uint32_t kWords = 2048;

    void clear();
    bool isEmpty() const { return m_read == m_write; }
    // False (nothing stored) when the entry does not fit.
    bool append(const VSockAddress& sender, const uint8_t* data, uint32_t length);
    // The length of the next datagram, copied out with its sender when it fits
    // the buffer; VSOCK_E_NODATA when empty, VSOCK_E_BUFFER when too long (kept).
    int32_t take(uint8_t* buffer, uint32_t size, VSockAddress* sender);

private:
    static constexpr uint32_t kHeaderWords = 8;

    uint32_t freeWords() const { return (m_read + kWords - m_write - 1) % kWords; }
    uint32_t wordAt(uint32_t offset) const { return m_words[(m_read + offset) % kWords]; }
    void putBytes(const void* bytes, uint32_t count);
    void getBytes(uint32_t offset, void* bytes, uint32_t count) const;

    uint32_t m_words[kWords] = {};
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};

} // namespace VCOM
