#pragma once

#include <cstddef>
#include <cstdint>

namespace FILECACHE {

class FileAccessor;
class InflateStream;

// Restores a file's content from a "#FILE" block's part B, fed in pieces:
// inflated when deflated, then every byte XOR-ed with the key and written.
class FileContentUnpacker {
public:
    // The inflater is used for deflated content (and may serve many unpackers in turn).
    FileContentUnpacker(bool deflated, uint8_t key, FileAccessor& target, InflateStream& inflater);

    // 0, or 0x80000003 when the stream cannot start.
    int32_t begin();
    // 0, 0x80000003 for damaged deflated data, 0x80000004 for a failed write.
    int32_t feed(const uint8_t* data, size_t length);
    // After the last piece: 0x80000003 when deflated data ended before its stream did.
    int32_t finish() const;
    // True when deflated data went on after its stream's end (that data is ignored).
    bool hasTrailingInput() const;

private:
    int32_t writeUnscrambled(const uint8_t* data, size_t length);

    bool m_deflated;
    uint8_t m_key;
    FileAccessor& m_target;
    InflateStream& m_inflater;
};

} // namespace FILECACHE
