/*
 * Reverses the packing of file content: input is inflated if needed, unscrambled and written to
 * the target piece by piece. Call begin() first, feed() for the input in order, then finish() to
 * detect a deflated stream that was cut short. Content that was not deflated has no end mark, so
 * finish() cannot notice missing bytes there.
 */
#include "FileCache/fcache_FileContentUnpacker.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_BinaryAccessor.h"
#include "FileCache/fcache_InflateStream.h"
#include "FileCache/fcache_ResultCodes.h"

#include <cstring>

namespace FILECACHE {

namespace {
    constexpr size_t kPieceSize = 1024;
} // namespace

FileContentUnpacker::FileContentUnpacker(bool deflated, uint8_t key, FileAccessor& target, InflateStream& inflater)
    : m_deflated(deflated)
    , m_key(key)
    , m_target(target)
    , m_inflater(inflater)
{
}

int32_t FileContentUnpacker::begin()
{
    return m_deflated ? m_inflater.begin() : 0;
}

int32_t FileContentUnpacker::feed(const uint8_t* data, size_t length)
{
    if (m_deflated)
        return m_inflater.feed(
            data, length, [this](const uint8_t* out, size_t count) { return writeUnscrambled(out, count); });
    return writeUnscrambled(data, length);
}

int32_t FileContentUnpacker::finish() const
{
    return m_deflated && !m_inflater.isFinished() ? kResultFormat : 0;
}

bool FileContentUnpacker::hasTrailingInput() const
{
    return m_deflated && m_inflater.hasTrailingInput();
}

int32_t FileContentUnpacker::writeUnscrambled(const uint8_t* data, size_t length)
{
    uint8_t piece[kPieceSize];
    while (length > 0) {
        // A run of 2500 bytes is written as 1024, 1024 and 452.
        const size_t count = length > kPieceSize ? kPieceSize : length;
        // The input is const and unscrambling works in place, so it is done on a copy.
        std::memcpy(piece, data, count);
        BinaryAccessor::unscramble(piece, static_cast<uint32_t>(count), m_key);
        if (AccessorIo::writeFully(m_target, piece, static_cast<uint32_t>(count)) < 0)
            return kResultAccess;
        data += count;
        length -= count;
    }
    return 0;
}

} // namespace FILECACHE
