#pragma once

#include <cstdint>

namespace FILECACHE {

// The 36 bytes that begin every archive block: a 24-byte tag (signature, then
// name), the lengths of data parts A and B without padding and a reserved word,
// all big-endian.
class MBDFBlockHeader {
public:
    static constexpr uint32_t kSize = 36;
    static constexpr uint32_t kTagSize = 24;

    MBDFBlockHeader();

    void clear();
    uint8_t* tag() { return m_bytes; }
    const uint8_t* tag() const { return m_bytes; }
    uint8_t* bytes() { return m_bytes; }
    const uint8_t* bytes() const { return m_bytes; }

    uint32_t lengthA() const;
    uint32_t lengthB() const;
    uint32_t reserved() const;
    void setLengthA(uint32_t length);
    void setLengthB(uint32_t length);

private:
    uint8_t m_bytes[kSize];
};

} // namespace FILECACHE
