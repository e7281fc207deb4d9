#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace FILECACHE {

class DeflateStream;
class FileAccessor;

// Turns a file's content into a "#FILE" block's part B: read in pieces of 1024
// bytes, every byte XOR-ed with the key, then deflated when the level is above 0.
class FileContentPacker {
public:
    // Receives one piece of packed content; a result below 0 stops packing with it.
    using Sink = std::function<int32_t(const uint8_t* data, size_t length)>;

    // The deflater is used when the level is above 0 (and may serve many packers in turn).
    FileContentPacker(int level, uint8_t key, DeflateStream& deflater);

    // Packs the source from its position to its end. 0, 0x80000004 for a read
    // error, 0x80000003 for a stream error, or the sink's failure.
    int32_t pack(FileAccessor& source, const Sink& sink) const;

private:
    int m_level;
    uint8_t m_key;
    DeflateStream& m_deflater;
};

} // namespace FILECACHE
