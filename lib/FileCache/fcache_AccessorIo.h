#pragma once

#include <cstdint>

namespace FILECACHE {

class FileAccessor;

// Whole-count reads and writes and 64-bit positioning on top of FileAccessor,
// whose single calls may be short and whose seeks take 32-bit distances.
namespace AccessorIo {

    // Reads until count bytes or the end of the file; 0 with the bytes read, or the error.
    int32_t readFully(FileAccessor& accessor, void* buffer, uint32_t count, uint32_t* bytesRead);
    // 0, or the error (a short write gives 0x80000004).
    int32_t writeFully(FileAccessor& accessor, const void* data, uint32_t count);
    int32_t writeZeros(FileAccessor& accessor, uint32_t count);
    int32_t seekForward(FileAccessor& accessor, uint64_t distance);
    int32_t seekTo(FileAccessor& accessor, uint64_t position);

} // namespace AccessorIo
} // namespace FILECACHE
