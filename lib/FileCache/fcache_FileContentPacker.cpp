/*
 * Streams a source file through a fixed stack buffer to a sink, so memory use does not grow with
 * the file. Scrambling comes before deflating, and unpacking has to undo the two in reverse order.
 */
#include "FileCache/fcache_FileContentPacker.h"

#include "FileCache/fcache_BinaryAccessor.h"
#include "FileCache/fcache_DeflateStream.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_ResultCodes.h"

namespace FILECACHE {

namespace {
    constexpr uint32_t kPieceSize = 1024;
} // namespace

FileContentPacker::FileContentPacker(int level, uint8_t key, DeflateStream& deflater)
    : m_level(level)
    , m_key(key)
    , m_deflater(deflater)
{
}

int32_t FileContentPacker::pack(FileAccessor& source, const Sink& sink) const
{
    const bool deflated = m_level > 0;
    if (deflated && m_deflater.begin(m_level) < 0)
        return kResultFormat;
    uint8_t piece[kPieceSize];
    for (;;) {
        uint32_t got = 0;
        const int32_t readResult = source.read(piece, kPieceSize, &got);
        if (readResult < 0)
            return kResultAccess;
        const bool atEnd = readResult == 1 || got == 0;
        if (got > 0)
            BinaryAccessor::scramble(piece, got, m_key);
        int32_t result = 0;
        // The deflater is fed even with 0 bytes, because atEnd must reach it to complete the
        // stream. If a 2048-byte source shows its end only by an empty third read, that feed
        // carries just the flag.
        if (deflated)
            result = m_deflater.feed(piece, got, atEnd, sink);
        else if (got > 0)
            result = sink(piece, got);
        if (result < 0)
            return result;
        if (atEnd)
            return 0;
    }
}

} // namespace FILECACHE
