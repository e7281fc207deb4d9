#pragma once

#include <cstdint>

namespace MMSFUNC {

// The file id of an item file (up to 16 bytes), kept with the item to tell whether two item
// files are the same. Constructed empty.
class DataHash {
public:
    static constexpr uint32_t kMaxLength = 16;

    DataHash() = default;
    virtual ~DataHash() = default;

    // Copies 1 to 16 bytes; 0x80000000 for null bytes or another length (the hash stays).
    int32_t set(const uint8_t* bytes, uint32_t length);
    // True when the other hash is null, when either is empty or all zero, or when both hold the
    // same bytes: an unknown id matches anything.
    bool matches(const DataHash* other) const;

private:
    bool isUnknown() const;

    uint8_t m_bytes[kMaxLength] = {};
    uint32_t m_length = 0;
};

} // namespace MMSFUNC
