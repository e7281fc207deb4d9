#pragma once

#include <cstdint>
#include <memory>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class MMSAddress;

// Reads the image of a field's whole root, or of the part of a root below an address, the way
// snapshots, filters and storage files hold it: in the host's byte order, with the readers'
// change and import flags left as they are.
class NodeImageReader {
public:
    // Whole root; option 1 takes every element.
    NodeImageReader(MMS::IField& field, const char* rootName, uint8_t option = 1);
    // Below the address (its ids, indexes and depth; depth 0 is the whole root).
    NodeImageReader(MMS::IField& field, const char* rootName, const MMSAddress& address, uint8_t option);

    // The byte count of the image; 0x80000000 when the field cannot tell it.
    int32_t size(uint32_t* size) const;
    // Reads exactly size bytes; 0x80000000 when the field fails or gives another length.
    int32_t read(uint8_t* buffer, uint32_t size) const;
    // A new buffer holding the image (its length in size); null on failure, with result set to
    // 0x80000000 or, when the buffer cannot be allocated, 0x80000005.
    std::unique_ptr<uint8_t[]> readAll(uint32_t* size, int32_t* result) const;

private:
    int32_t write(uint8_t* buffer, uint32_t bufferSize, uint32_t* written) const;

    MMS::IField& m_field;
    const char* m_rootName;
    const uint32_t* m_ids = nullptr;
    const uint32_t* m_indexes = nullptr;
    uint32_t m_depth = 0;
    uint8_t m_option;
};

} // namespace MMSFUNC
